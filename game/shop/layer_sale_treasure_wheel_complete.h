#pragma once
// The treasure wheel's prize popup: the coins of the left wheel and the boosters of the right one, and a
// claim button. The spin pays its prize in the frame it is pressed, so this popup only shows the amounts
// it is given. Claiming tells the wheel ("treasure_wheel_claimed"), which then marks the right sector.
// It sits on the wheel, so it posts nothing for the map's chain.
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerSaleTreasureWheelComplete : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerSaleTreasureWheelComplete";
    static constexpr int kLayoutId = 2333;
    static constexpr const char* kTextTable = "exciting_treasure_wheel.csv";
    static constexpr const char* kClaimedNotice = "treasure_wheel_claimed";
    enum ButtonTag { kClaimTag = 0 };

    // coins and boosters: the prize of the spin that opened it.
    static LayerSaleTreasureWheelComplete* create(int coins, int boosters) {
        return engine::makeObject<LayerSaleTreasureWheelComplete>(coins, boosters);
    }
    // Adds one to parent (z 0, under kNodeName) unless one is open there; the popup there, or null
    // when it cannot be made.
    static LayerSaleTreasureWheelComplete* open(engine::Node* parent, int coins, int boosters);

    bool init(int coins, int boosters);
    const char* typeName() const override { return "LayerSaleTreasureWheelComplete"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // The booster label's text for a count: "x" and the count.
    static std::string boosterText(int boosters) {
        std::string text = "x";
        text += std::to_string(boosters);
        return text;
    }

    engine::Button* claimButton() const { return claimButton_; }
    engine::TextBMFont* coinLabel() const { return coinLabel_; }
    engine::TextBMFont* boosterLabel() const { return boosterLabel_; }

private:
    engine::Button* claimButton_ = nullptr;
    engine::TextBMFont* coinLabel_ = nullptr;
    engine::TextBMFont* boosterLabel_ = nullptr;
};
