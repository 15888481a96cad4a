#pragma once
// The treasure wheel's help page, opened from the wheel's help button; it sits on the wheel and posts
// nothing for the map's chain when it closes.
#include <cstdint>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerSaleTreasureWheelHelp : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerSaleTreasureWheelHelp";
    static constexpr int kLayoutId = 2367;
    static constexpr const char* kTextTable = "exciting_treasure_wheel.csv";
    static constexpr int kOpenTo = 108;
    static constexpr int kHelpCloseFrom = 120;
    static constexpr int kHelpCloseTo = 140;
    static constexpr uint8_t kBackdropAlpha = 250;

    static LayerSaleTreasureWheelHelp* create() { return engine::makeObject<LayerSaleTreasureWheelHelp>(); }
    // Adds one to parent (z 0, under kNodeName) unless one is open there; the page there, or null when
    // it cannot be made.
    static LayerSaleTreasureWheelHelp* open(engine::Node* parent);

    bool init() override;
    const char* typeName() const override { return "LayerSaleTreasureWheelHelp"; }
    // Any button closes the page.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }

private:
    engine::Button* closeButton_ = nullptr;
};
