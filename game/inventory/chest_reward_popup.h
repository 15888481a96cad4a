#pragma once
// The reward popup of two won items: it shows the first two rewards added, flies them to the main map's
// coin counter and credits each on landing (see RewardPopup).
#include "game/inventory/reward_popup.h"

class ChestRewardPopup : public RewardPopup {
public:
    static ChestRewardPopup* create() { return engine::makeObject<ChestRewardPopup>(); }
    bool init() override;
    const char* typeName() const override { return "ChestRewardPopup"; }
    void addMessage(GameItem item, int count) { storeReward(item, count); }
    // A reward already claimed in the journal by its creator; the popup flies and settles that claim.
    void addClaimedMessage(GameItem item, int count, PendingRewardNode* claim) { storeClaimedReward(item, count, claim); }

protected:
    engine::Vec2 flyTarget(int index) override;
};
