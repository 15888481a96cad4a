#pragma once
// The map's counter of the villa stars the player owns. The villa screen redraws it after every change
// of the stars, and its flying stars start at the counter's star.
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"

class NodeVillaStars : public engine::Node {
public:
    static constexpr int kTimelineId = 203;
    static constexpr int kNodeNameId = 692;
    static constexpr int kHolderId = 95;
    static constexpr int kStarIconId = 74;

    static NodeVillaStars* create() { return engine::makeObject<NodeVillaStars>(); }
    const char* typeName() const override { return "NodeVillaStars"; }

    // Binds the counter's widgets under root, adds the node to parent under the name of name id 692
    // and shows the stars; false (logged) when root lacks them.
    bool attach(engine::Node* root, engine::Node* parent);
    void refresh();

    // Where flying stars start: the star icon's world x and the root's y.
    engine::Vec2 startPoint() const { return startPoint_; }
    engine::Text* label() const { return label_; }

private:
    engine::Text* label_ = nullptr;
    engine::Vec2 startPoint_;
};
