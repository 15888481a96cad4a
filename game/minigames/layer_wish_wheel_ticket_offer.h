#pragma once
// The wish wheel's keep-spinning popup, which follows the bundle's completion: a text and a close.
#include "game/minigames/event_popup.h"

class LayerWishWheelTicketOffer : public EventPopup {
public:
    static constexpr int kLayoutId = 1713;
    static constexpr const char* kNodeName = "LayerWishWheelKeepSpining";
    static constexpr int kCloseButtonId = 5;
    static constexpr int kTextId = 232;

    static LayerWishWheelTicketOffer* create() { return engine::makeObject<LayerWishWheelTicketOffer>(); }
    bool init() override;
    const char* typeName() const override { return "LayerWishWheelTicketOffer"; }

    engine::Button* closeButton() const { return closeButton_; }

private:
    engine::Button* closeButton_ = nullptr;
};
