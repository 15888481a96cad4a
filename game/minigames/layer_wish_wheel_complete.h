#pragma once
// The wish wheel's completion popup after the bundle's purchase (store slot 31). It shows the bundle
// that the delivery granted; it grants nothing itself. Closing it opens the keep-spinning popup on the
// same parent.
#include "game/minigames/event_popup.h"
#include "game/minigames/layer_wish_wheel.h"

class LayerWishWheelComplete : public EventPopup {
public:
    static constexpr int kLayoutId = 1702;
    static constexpr const char* kNodeName = "LayerWishWheelComplete";
    static constexpr int kButtonId = 7;
    static constexpr int kTitleId = 8;
    static constexpr int kOtherTitleId = 221;
    static constexpr int kButtonTextId = 3;
    static constexpr int kOtherTitleTextId = 17;

    // The popup of the bundle granted at percent.
    static LayerWishWheelComplete* create(int percent) { return engine::makeObject<LayerWishWheelComplete>(percent); }
    bool init(int percent);
    const char* typeName() const override { return "LayerWishWheelComplete"; }

    int percent() const { return percent_; }
    engine::Button* button() const { return button_; }
    engine::Text* coinLabel() const { return bundleLabels_.coins; }
    engine::Text* itemLabel(int i) const { return bundleLabels_.item(i); }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    int percent_ = 0;
    engine::Button* button_ = nullptr;
    WishWheelBundleLabels bundleLabels_;
};

// The bundle's entry in the purchase delivery: grants the bundle at the percent on offer, shows the
// popup, resets the wheel and redraws an open one.
void registerWishWheelDelivery();
