#pragma once
// The treasure wheel's last-chance offer once two or more sectors are elite, opened by the first press
// of the wheel's close button under name id 2805. It sells a spin (store slot 12); the delivery of that
// slot closes it from outside with close(). It sits on the wheel and posts nothing when it closes.
#include "engine/object.h"
#include "game/minigames/event_popup.h"

class TreasureWheelSaleLayer : public EventPopup {
public:
    static TreasureWheelSaleLayer* create() { return engine::makeObject<TreasureWheelSaleLayer>(); }
    // For now an empty layer over the wheel.
    bool init() override {
        if (!Layer::init()) return false;
        postsCheckOnClose_ = false;
        return true;
    }
    const char* typeName() const override { return "TreasureWheelSaleLayer"; }
    // The close of the delivery: the closing frames, then the offer goes.
    void close() { closePopup(); }
};
