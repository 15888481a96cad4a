/*
 * Draws the board's timed gift, makes its claim before anything is shown, and hands it to a reward
 * popup. claimTimedGift() runs first and its result goes to openTimedGift(), which either passes
 * the claim on to the popup or settles it on the spot.
 */
#include "game/dice_events/dream_dash_timed_gift.h"

#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_reward_popup.h"
#include "game/services/display_helpers.h"
#include "game/services/reward_journal.h"

namespace dream_dash {

namespace {

constexpr int kPopupZ = 20;
constexpr float kPulseSeconds = 5.3f;

// The reward popup that takes a reward claimed before it was made.
class ClaimedItemRewardPopup : public ItemRewardPopup {
public:
    static ClaimedItemRewardPopup* create() { return engine::makeObject<ClaimedItemRewardPopup>(); }
    using RewardPopup::storeClaimedReward;
};

}  // namespace

TimedGift claimTimedGift(engine::Node* owner) {
    TimedGift gift;
    gift.reward = DreamDashBoardRewards::drawTimedGift();
    TC_INFO("dream dash: timed gift of %d of item %d", gift.reward.count, static_cast<int>(gift.reward.item));
    gift.claim = DreamDashBoardRewards::claim(owner, gift.reward);
    return gift;
}

ItemRewardPopup* openTimedGift(engine::Node* parent, const TimedGift& gift) {
    ClaimedItemRewardPopup* popup = parent ? ClaimedItemRewardPopup::create() : nullptr;
    // Reached both for a null parent and for a popup that could not be made. A gift without a
    // claim needs no settling here, since it was added when it was drawn.
    if (!popup) {
        TC_WARN("dream dash: no reward popup for the timed gift; credited at once");
        if (gift.claim) {
            gift.claim->settle();
            gift.claim->removeFromParent();
        }
        return nullptr;
    }
    parent->addChild(popup, kPopupZ);
    if (gift.claim) popup->storeClaimedReward(gift.reward.item, gift.reward.count, gift.claim);
    else popup->addMessage(gift.reward.item, gift.reward.count);
    // The delay runs on parent rather than on the popup, so it does not depend on how long the
    // popup stays.
    if (gift.reward.item == kItemThousandsDisplay)
        runAfterDelay(
            parent, [parent] { DreamDashBoardRewards::pulseBoardGoldStars(parent); }, kPulseSeconds);
    return popup;
}

}  // namespace dream_dash
