#pragma once
// The treasure wheel's help page, opened by the wheel's help button on the wheel's parent. It sits on
// the wheel and posts nothing when it closes.
#include "engine/object.h"
#include "game/minigames/event_popup.h"

class LayerSaleTreasureWheelHelp : public EventPopup {
public:
    static LayerSaleTreasureWheelHelp* create() { return engine::makeObject<LayerSaleTreasureWheelHelp>(); }
    // For now an empty layer over the wheel.
    bool init() override {
        if (!Layer::init()) return false;
        postsCheckOnClose_ = false;
        return true;
    }
    const char* typeName() const override { return "LayerSaleTreasureWheelHelp"; }
};
