#pragma once
// The treasure wheel's prize popup, opened by the wheel one second after its left wheel stops. It
// shows the spin's prizes (TreasureWheelLayer::coinPrize and boosterPrize); the wheel stored them at
// the press and credits them as the popup opens, so the popup grants nothing and leaves the waiting
// spins alone. Its claim removes it, then posts "treasure_wheel_claimed". It sits on the wheel and
// posts nothing else when it closes.
#include "engine/object.h"
#include "game/minigames/event_popup.h"

class LayerSaleTreasureWheelComplete : public EventPopup {
public:
    static LayerSaleTreasureWheelComplete* create() { return engine::makeObject<LayerSaleTreasureWheelComplete>(); }
    // For now an empty layer over the wheel.
    bool init() override {
        if (!Layer::init()) return false;
        postsCheckOnClose_ = false;
        return true;
    }
    const char* typeName() const override { return "LayerSaleTreasureWheelComplete"; }
};
