#pragma once
// The reward popup of one won item: it shows the first reward added, flies it to its counter and
// credits it on landing (see RewardPopup).
#include "engine/geometry.h"
#include "game/inventory/reward_popup.h"

class ItemRewardPopup : public RewardPopup {
public:
    // Where an item flies when the creator gives no target.
    static constexpr engine::Vec2 kDreamDashDiceTarget{600, 170};
    static constexpr engine::Vec2 kThousandsTarget{552, 1212.59f};
    static constexpr engine::Vec2 kCornerTarget{50, 1230};
    static constexpr float kTallScreenRise = 160;

    static ItemRewardPopup* create() { return engine::makeObject<ItemRewardPopup>(); }
    bool init() override;
    const char* typeName() const override { return "ItemRewardPopup"; }
    void addMessage(GameItem item, int count) { storeReward(item, count); }

    // (-1, -1) lets the item choose at the fly-out; a creator may write its own point (in the parent's
    // space) before then.
    engine::Vec2 target{-1, -1};

protected:
    engine::Vec2 flyTarget(int index) override;
};
