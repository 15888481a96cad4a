#pragma once
// The reward popup of three won items, each with a target of its own or the main map's coin counter:
// it shows them, flies them and credits each on landing (see RewardPopup).
#include <array>

#include "engine/geometry.h"
#include "game/inventory/reward_popup.h"

class PositionedRewardPopup : public RewardPopup {
public:
    // A target with either coordinate at this value asks for the default target.
    static constexpr float kDefaultTarget = -1000;

    static PositionedRewardPopup* create() { return engine::makeObject<PositionedRewardPopup>(); }
    bool init() override;
    const char* typeName() const override { return "PositionedRewardPopup"; }
    // target in the parent's space; (-1000, -1000) for the main map's coin counter.
    void addMessage(GameItem item, int count, engine::Vec2 target);
    // A reward already claimed in the journal by its creator; the popup flies and settles that claim.
    void addClaimedMessage(GameItem item, int count, engine::Vec2 target, PendingRewardNode* claim);
    engine::Vec2 getTarget(int index) const;

protected:
    engine::Vec2 flyTarget(int index) override;

    std::array<engine::Vec2, kMaxRewards> targets{};
};
