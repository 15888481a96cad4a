#pragma once
// The reward after every building of the dice board: 2000 coins, one random booster (ids 0..5) and
// one die. The prizes are claimed in the reward journal when they are drawn (the board draws them at
// its build press), so a kill before the collect loses none; the collect flies them to their counters.
#include <array>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/dice_events/dice_board_popup.h"

class DiceBoardThreeItemReward : public DiceBoardPopup {
public:
    static constexpr const char* kNodeName = "DiceBoardThreeItemReward";
    static constexpr int kLayoutId = 2235;
    static constexpr uint8_t kBackdropAlpha = 200;
    static constexpr int kOpenTo = 35;
    static constexpr int kZOrder = 1;
    static constexpr int kCoins = 2000;
    static constexpr int kBoosterKinds = 6;
    static constexpr int kPrizeCount = 3;
    static constexpr float kIconScale = 1.3f;
    static constexpr float kRaysSecondsPerTurn = 3.0f;
    using Prizes = std::array<DiceBoardPrize, kPrizeCount>;

    // Draws the prizes (the booster by rand() mod 6) and claims them in the journal in this frame; the
    // claims are held by holder until a reward popup takes them.
    static Prizes claimPrizes(engine::Node* holder);

    // The popup for prizes claimed earlier.
    static DiceBoardThreeItemReward* create(Prizes prizes) {
        return engine::makeObject<DiceBoardThreeItemReward>(std::move(prizes));
    }
    // Claims new prizes now.
    static DiceBoardThreeItemReward* create() { return create(claimPrizes(nullptr)); }
    // Adds the popup to the board at z 1 under its name unless one is there; the one there, or null.
    static DiceBoardThreeItemReward* open(engine::Node* board, Prizes prizes);

    using Layer::init;
    bool init(Prizes prizes);
    const char* typeName() const override { return "DiceBoardThreeItemReward"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    const DiceBoardPrize& prize(int k) const { return prizes_[static_cast<std::size_t>(k)]; }
    engine::Node* slot(int k) const { return slots_[static_cast<std::size_t>(k)]; }
    engine::Button* collectButton() const { return collect_; }
    engine::Text* title() const { return title_; }

private:
    Prizes prizes_;
    std::array<engine::Node*, kPrizeCount> slots_{};
    engine::Button* collect_ = nullptr;
    engine::Text* title_ = nullptr;
};
