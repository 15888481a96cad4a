#pragma once
// The popup of a stage reached on the dream dash's board: 1500 gold stars, 1 or 2 dice and one random
// item. The rewards wait in the store from the moment the stage is reached; the claim stores the gold
// stars and claims the dice and the item in its own frame, then they fly to their counters.
#include <array>
#include <functional>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_board_popup.h"
#include "game/dice_events/dream_dash_board_rewards.h"
#include "game/services/reward_journal.h"

class DreamDashStageReward : public DreamDashBoardPopup {
public:
    static constexpr const char* kNodeName = "DreamDashStageReward";
    static constexpr int kLayoutId = 340;
    static constexpr int kBurstLayoutId = 338;
    static constexpr int kTag = 5;
    static constexpr int kOpenTo = 36;
    static constexpr float kLoopDelay = 0.6f;
    static constexpr int kLoopTo = 335;
    static constexpr int kCloseFrom = 343;
    static constexpr int kCloseTo = 365;
    static constexpr float kFlightGap = 0.3f;
    static constexpr float kRewardScale = 0.85f;
    static constexpr int kBurstFrames = 70;
    static constexpr float kBurstSeconds = 1.25f;
    static constexpr engine::Vec2 kBurstAt{380, 560};
    // Where the rewards fly, in the board's space: gold stars, dice, the item.
    static constexpr engine::Vec2 kTargets[3] = {{552, 1212.59f}, {600, 170}, {50, 1230}};
    static constexpr float kTallScreenRise = 160;

    // The stage reward on the board: the one open, or a new one showing the rewards that wait; null
    // when no stage reward waits.
    static DreamDashStageReward* show(engine::Node* board);

    static DreamDashStageReward* create() { return engine::makeObject<DreamDashStageReward>(); }
    bool init() override;
    const char* typeName() const override { return "DreamDashStageReward"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // Runs when the popup has gone (the board shows its next stage mark then).
    std::function<void()> onClosed;

    engine::Button* claimButton() const { return claimButton_; }
    engine::Node* rewardNode(int i) const { return i >= 1 && i <= 3 ? nodes_[static_cast<std::size_t>(i - 1)] : nullptr; }
    const DreamDashBoardRewards::StageRewards& rewards() const { return rewards_; }
    int stage() const { return stage_; }

private:
    void claim();
    void finish();

    engine::Button* claimButton_ = nullptr;
    std::array<engine::Node*, 3> nodes_{};
    DreamDashBoardRewards::StageRewards rewards_{};
    std::array<engine::Ref<PendingRewardNode>, 3> claims_{};
    int stage_ = 1;
};
