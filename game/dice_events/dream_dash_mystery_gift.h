#pragma once
// The mystery gift of the dream dash's board (the landing on item 27): one random item, drawn and
// claimed when the roll lands there; the popup unwraps it and flies it to its counter.
#include "engine/node.h"
#include "engine/object.h"
#include "game/dice_events/dream_dash_board_rewards.h"
#include "game/dice_events/dream_dash_popup.h"
#include "game/services/reward_journal.h"

class DreamDashMysteryGift : public DreamDashPopup {
public:
    static constexpr const char* kNodeName = "DreamDashMysteryGift";
    static constexpr int kLayoutId = 387;
    static constexpr int kZOrder = 10;
    static constexpr int kOpenTo = 290;
    static constexpr float kFirstSparks = 1.58333f;
    static constexpr float kSecondSparks = 0.45f;
    static constexpr float kRevealDelay = 0.91667f;
    static constexpr float kRevealSeconds = 1.33333f;
    static constexpr float kFlyDelay = 1.33333f;
    static constexpr float kPulseDelay = 1.0f;
    static constexpr float kGoneDelay = 0.5f;
    // Where the gift flies, in the board's space: dice, gold stars, anything else.
    static constexpr engine::Vec2 kDiceTarget{600, 170};
    static constexpr engine::Vec2 kGoldTarget{552, 1212.59f};
    static constexpr engine::Vec2 kOtherTarget{50, 1230};
    static constexpr float kTallScreenRise = 160;

    struct Gift {
        DreamDashReward reward;
        engine::Ref<PendingRewardNode> claim;
    };
    // Draws the gift and claims it now under owner (gold stars are added at once).
    static Gift claimGift(engine::Node* owner);
    // The popup on the board: the one open, or a new one unwrapping the gift.
    static DreamDashMysteryGift* open(engine::Node* board, const Gift& gift);

    static DreamDashMysteryGift* create() { return engine::makeObject<DreamDashMysteryGift>(); }
    bool init() override;
    const char* typeName() const override { return "DreamDashMysteryGift"; }

    const DreamDashReward& reward() const { return gift_.reward; }
    engine::Node* rewardNode() const { return rewardNode_; }

private:
    void play(const Gift& gift);
    void sparks(int holderId, int first, int last);
    void fly();

    Gift gift_;
    engine::Node* rewardNode_ = nullptr;
    bool playing_ = false;
};
