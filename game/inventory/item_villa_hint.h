#pragma once
// The map's hint bubble of the villa: the auto-popup chain shows it once per map run while more than
// two furniture pieces can be paid for; a tap opens the villa.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"

class ItemVillaHint : public engine::Node {
public:
    static constexpr int kTimelineId = 211;
    static constexpr int kButtonId = 95;
    static constexpr int kOpenVillaTag = 0;
    static constexpr float kTallScreenDrop = 160;

    // Set once the hint was shown; cleared when a hint is attached (memory only).
    static inline bool selectHasShowed = false;
    static void resetStatics() { selectHasShowed = false; }
    // Not shown yet and more than two pieces affordable.
    static bool shouldShow();
    static void markShown() { selectHasShowed = true; }

    static ItemVillaHint* create() { return engine::makeObject<ItemVillaHint>(); }
    ~ItemVillaHint() override;
    const char* typeName() const override { return "ItemVillaHint"; }

    // Binds the bubble's button under root, adds the node to parent; false (logged) when root lacks it.
    bool attach(engine::Node* root, engine::Node* parent);

    engine::Button* button() const { return button_.get(); }
    engine::Text* label() const { return label_; }

private:
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Ref<engine::Button> button_;
    engine::Text* label_ = nullptr;
};
