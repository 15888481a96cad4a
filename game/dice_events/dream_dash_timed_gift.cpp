#include "game/dice_events/dream_dash_timed_gift.h"

#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_reward_popup.h"
#include "game/services/display_helpers.h"

namespace dream_dash {

namespace {

constexpr int kPopupZ = 20;
constexpr float kPulseSeconds = 5.3f;

}  // namespace

ItemRewardPopup* openTimedGift(engine::Node* parent, DreamDashReward* drawn) {
    const DreamDashReward gift = DreamDashBoardRewards::drawTimedGift();
    if (drawn) *drawn = gift;
    TC_INFO("dream dash: timed gift of %d of item %d", gift.count, static_cast<int>(gift.item));
    const bool stars = gift.item == kItemThousandsDisplay;
    if (stars) DreamDashBoardRewards::addGoldStars(gift.count);
    ItemRewardPopup* popup = parent ? ItemRewardPopup::create() : nullptr;
    if (!popup) {
        if (!stars) ItemInventory::changeCount(gift.item, gift.count);
        TC_WARN("dream dash: no reward popup for the timed gift; credited at once");
        return nullptr;
    }
    parent->addChild(popup, kPopupZ);
    popup->addMessage(gift.item, gift.count);
    if (stars)
        runAfterDelay(
            parent, [] { engine::NotificationCenter::instance().post("dream_gold_stars"); }, kPulseSeconds);
    return popup;
}

}  // namespace dream_dash
