#pragma once
// The storage button beside the merge board: items dragged onto it go into the storage.
#include "engine/node.h"

namespace engine {
class Timeline;
}

class ItemButtonStorage : public engine::Node {
public:
    static constexpr float kReach = 70.0f;
    static ItemButtonStorage* create() { return engine::makeObject<ItemButtonStorage>(); }
    const char* typeName() const override { return "ItemButtonStorage"; }
    static ItemButtonStorage* bind(engine::Node* buttonNode, engine::Node* parent);
    // Whether the world point lies within the button's square (|x| and |y| below 70 in its space).
    bool isOver(engine::Vec2 world) const;
    void onItemDragged(engine::Vec2 world);
    // True when the storage took the item.
    virtual bool onItemDropped(int type, int level, engine::Vec2 world);
    engine::Node* buttonNode() const { return node_; }
    engine::Timeline* timeline() const { return timeline_; }

protected:
    engine::Node* node_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
};
