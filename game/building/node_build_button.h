#pragma once
// The island build button of the main map: the progress of the current island, its area number and a
// badge with the number of items the player can pay for now. Its widgets belong to the map's layout;
// this node binds them.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"

class NodeBuildButton : public engine::Node {
public:
    static constexpr const char* kNodeName = "NodeBuildButton";
    static constexpr int kButtonId = 10;
    static constexpr int kBarId = 134;
    static constexpr int kProgressLabelId = 208;
    static constexpr int kBadgeId = 210;
    static constexpr int kTitleTextId = 292;
    // Island 0 is area 6, after the five villas.
    static constexpr int kFirstArea = 6;

    static NodeBuildButton* create() { return engine::makeObject<NodeBuildButton>(); }
    ~NodeBuildButton() override;
    const char* typeName() const override { return "NodeBuildButton"; }

    // Binds the widgets under anchor and adds the node to the map under its name; false (with a log
    // line) when the anchor lacks them.
    bool attach(engine::Node* anchor, engine::Node* map);
    // Lets go of the button before another build button takes the anchor.
    void detach();
    // Redraws from the build record.
    void refresh();

    engine::Button* button() const { return button_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* title() const { return title_; }
    engine::Text* progressLabel() const { return progressLabel_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* button_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Ref<engine::Node> anchor_;
};
