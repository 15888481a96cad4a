/*
 * Chooses where the won item flies: the first flyTarget call with target still at (-1, -1) picks a
 * point by item and stores it, so later calls return the same one.
 */
#include "game/inventory/item_reward_popup.h"

#include "game/services/display_helpers.h"

bool ItemRewardPopup::init() {
    if (!initPopup({"item reward popup", 798, 803, 805, 2, 1, false})) return false;
    // A creator's own point has to be written after init, which clears it.
    target = {-1, -1};
    return true;
}

engine::Vec2 ItemRewardPopup::flyTarget(int index) {
    if (target.x == -1 && target.y == -1) {
        const float rise = isTallScreen() ? kTallScreenRise : 0.0f;
        switch (getReward(index).item) {
            case kItemDreamDashDice: target = kDreamDashDiceTarget; break;
            case kItemThousandsDisplay: target = {kThousandsTarget.x, kThousandsTarget.y + rise}; break;
            default: target = {kCornerTarget.x, kCornerTarget.y + rise}; break;
        }
    }
    return target;
}
