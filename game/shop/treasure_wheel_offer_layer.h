#pragma once
// The treasure wheel's last-chance offer while only sector 0 is elite, opened by the first press of the
// wheel's close button under name id 2804. It sells a spin (store slot 12); the delivery of that slot
// removes it at once. It sits on the wheel and posts nothing when it closes.
#include "engine/object.h"
#include "game/minigames/event_popup.h"

class TreasureWheelOfferLayer : public EventPopup {
public:
    static TreasureWheelOfferLayer* create() { return engine::makeObject<TreasureWheelOfferLayer>(); }
    // For now an empty layer over the wheel.
    bool init() override {
        if (!Layer::init()) return false;
        postsCheckOnClose_ = false;
        return true;
    }
    const char* typeName() const override { return "TreasureWheelOfferLayer"; }
};
