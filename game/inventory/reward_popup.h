#pragma once
// The timed sequence shared by the three reward popups (one, two or three won items): the popup opens
// with its animation, shows the items in their slots, flies each to its counter and removes itself.
// Nothing can close it early and it has no buttons. Each shown reward is claimed in the reward journal
// when it is added, and its flight settles that claim on landing: a popup removed before its fly-out
// (its screen replaced) credits what it holds when it goes, and a stopped app at the next start.
#include <array>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "game/services/game_item.h"
#include "game/services/reward_journal.h"

// Where won coins fly on screen: the world point (-84, 0) of the main map's coin counter when screen is
// the main map and has one, else CoinWallet::endPos (logged); in screen's own space.
engine::Vec2 coinCounterTarget(engine::Node* screen, const char* what);
// The coin counter of the main map that holds screen, or null. The map lies above the inventory, so
// the wiring hands this in; without it the coins fly to CoinWallet::endPos.
inline engine::Node* (*mapCoinCounterOf)(engine::Node* screen) = nullptr;

class RewardPopup : public engine::Layer {
public:
    static constexpr int kMaxRewards = 3;
    struct Reward {
        GameItem item = kItemShuffle;
        int count = 0;
    };

    // Seconds from creation of the steps of the sequence.
    static constexpr float kShowDelay = 2.0833333f;
    static constexpr float kRewardsDelay = 0.26666668f;
    static constexpr float kFlyDelay = 2.0f;
    static constexpr float kRemoveDelay = 0.33333334f;
    static constexpr float kIconScale = 0.6f;

    int getRewardCount() const { return rewardCount; }
    const Reward& getReward(int index) const;
    // How many of the stored rewards this member shows and flies.
    int shownCount() const { return style_.shown; }
    // The journal entry of a shown reward until its flight takes it; 0 when none.
    int claimEntry(int index) const;
    // The slot node a shown reward is shown in (null before init or for a reward not shown).
    engine::Node* slot(int index) const;
    engine::Node* root() const { return root_; }
    engine::Node* panel() const { return panel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Timeline* animatedTimeline() const { return animatedTimeline_.get(); }

protected:
    struct Style {
        const char* what;     // for log lines
        int layoutId;         // the layout and its main timeline
        int animatedId;       // the panel's animated child
        int animatedLayoutId; // the animated child's timeline
        int firstSlot;        // the slot number of the first shown reward
        int shown;            // rewards shown and flown
        bool threeCues;       // "aad_com_taste" three times, not once
    };

    // Builds the popup and starts the whole timed sequence.
    bool initPopup(const Style& style);
    // Stores (item, count) in the next slot while fewer than three are stored; a reward that will be
    // shown is claimed in the journal now. False when the slots are full.
    bool storeReward(GameItem item, int count);
    // The same for a reward its creator has already claimed: the popup takes the claim over, and one
    // it will not show is credited now.
    bool storeClaimedReward(GameItem item, int count, PendingRewardNode* claim);
    // The fly target of shown reward index, in the parent's space; worked out at the fly-out.
    virtual engine::Vec2 flyTarget(int index) = 0;

    int rewardCount = 0;
    std::array<Reward, kMaxRewards> rewards{};

private:
    void showRewards();
    void flyOut();

    Style style_{};
    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* effectHolder_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Ref<engine::Timeline> animatedTimeline_;
    std::array<engine::Node*, kMaxRewards> slots_{};
    std::array<engine::Ref<PendingRewardNode>, kMaxRewards> claims_{};
};
