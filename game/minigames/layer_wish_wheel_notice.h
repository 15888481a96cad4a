#pragma once
// The wish wheel's notice popup: a text, a close button and a second button that only shows its
// press, with the wheel's lights. No screen opens it yet.
#include "game/minigames/event_popup.h"

class LayerWishWheelNotice : public EventPopup {
public:
    static constexpr int kLayoutId = 1687;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kSecondButtonId = 7;
    static constexpr int kTextId = 232;
    static constexpr int kTitleId = 221;

    static LayerWishWheelNotice* create() { return engine::makeObject<LayerWishWheelNotice>(); }
    bool init() override;
    const char* typeName() const override { return "LayerWishWheelNotice"; }

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* secondButton() const { return secondButton_; }

private:
    engine::Button* closeButton_ = nullptr;
    engine::Button* secondButton_ = nullptr;
};
