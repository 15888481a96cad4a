#include "game/dice_events/dream_dash_board.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"

void DreamDashBoard::addDice(int n) {
    auto& store = engine::SettingsStore::instance();
    int held = std::max(0, store.getInt("dice_count", kStartDice));
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(held) + n, 0, INT_MAX);
    store.setInt("dice_count", static_cast<int>(next));
    engine::NotificationCenter::instance().post("add_dice_num");
}

namespace {

std::string deliverOffer(engine::Scene&, int slot) {
    std::string granted;
    switch (slot) {
        case 20:
            granted = delivery::grantItems({{kItemDreamDashDice, 6}, {kItemRocket, 5}, {kItemHint, 9}});
            break;
        case 21:
            granted = delivery::grantItems({{kItemDreamDashDice, 12}, {kItemLightning, 9}, {kItemShuffle, 9}});
            break;
        case 22:
            granted = delivery::grantItems(
                {{kItemDreamDashDice, 20}, {kItemPreLevel6, 15}, {kItemRocket, 11}, {kItemShuffle, 11}});
            break;
        default: break;
    }
    delivery::popupNotBuilt(slot, "dream-dash offer popup");
    return granted;
}

}  // namespace

void registerDreamDashDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::DreamDash;
    entry.slots = {20, 21, 22};
    entry.deliver = deliverOffer;
    addPurchaseDelivery(entry);
}
