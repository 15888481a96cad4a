#pragma once
// The order icon on the merge scene: locked until the first order tier is discovered, with a badge
// while some order can be delivered; it recounts on every board save and opens the orders screen.
#include "engine/node.h"
#include "engine/object.h"

#include "engine/widgets.h"

class ItemOrderIcon : public engine::Node {
public:
    static ItemOrderIcon* create() { return engine::makeObject<ItemOrderIcon>(); }
    const char* typeName() const override { return "ItemOrderIcon"; }
    ~ItemOrderIcon() override;
    static ItemOrderIcon* attach(engine::Node* iconNode, engine::Node* parent);
    // Recounts the held wanted items of every order; true when some order can be delivered.
    static bool updateHeldCounts();

    void refresh();
    void onBoardChanged() { refresh(); }
    engine::Widget* button() const { return button_; }
    engine::Node* badge() const { return badge_; }
    engine::Node* lock() const { return lock_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Node* node_ = nullptr;
    engine::Node* parent_ = nullptr;
    engine::Widget* button_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Node* lock_ = nullptr;
};
