/*
 * Keeps a fly target beside each reward that the base popup stores, under the same index, and
 * gives it back when the base asks at the fly-out.
 */
#include "game/inventory/positioned_reward_popup.h"

#include <algorithm>

bool PositionedRewardPopup::init() {
    return initPopup({"positioned reward popup", 1009, 803, 805, 1, 3, true});
}

void PositionedRewardPopup::addMessage(GameItem item, int count, engine::Vec2 target) {
    // Read before storing, because storing raises the count. A fourth reward is refused, so index
    // 3 is never written to the three targets.
    const int index = getRewardCount();
    if (storeReward(item, count)) targets[static_cast<std::size_t>(index)] = target;
}

void PositionedRewardPopup::addClaimedMessage(GameItem item, int count, engine::Vec2 target, PendingRewardNode* claim) {
    const int index = getRewardCount();
    if (storeClaimedReward(item, count, claim)) targets[static_cast<std::size_t>(index)] = target;
}

engine::Vec2 PositionedRewardPopup::getTarget(int index) const {
    return targets[static_cast<std::size_t>(std::clamp(index, 0, kMaxRewards - 1))];
}

// A given target of (-1000, 50) still goes to the coin counter, since one marked coordinate is
// enough.
engine::Vec2 PositionedRewardPopup::flyTarget(int index) {
    const engine::Vec2 given = getTarget(index);
    // Both coordinates must differ from the default mark.
    if (given.x != kDefaultTarget && given.y != kDefaultTarget) return given;
    return coinCounterTarget(getParent(), "positioned reward popup");
}
