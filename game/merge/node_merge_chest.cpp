#include "game/merge/node_merge_chest.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/services/stored_settings.h"

namespace {

std::string deliverPack(engine::Scene&, int slot) {
    // Slot 23 is the small pack (a chest of type 1), 24 and 25 the large one (type 2).
    const int type = slot == 23 ? 1 : 2;
    NodeMergeChest::addChests(1, type);
    std::string granted = "1 merge chest of type ";
    granted += std::to_string(type);
    granted = delivery::joined(granted, delivery::grantCoins(slot == 23 ? 20000 : 50000));
    delivery::popupNotBuilt(slot, "merge store popup");
    return granted;
}

}  // namespace

std::string NodeMergeChest::countKey(int type) { return numberedKey(kCountKeyPrefix, type); }

int NodeMergeChest::chestCount(int type) {
    return engine::SettingsStore::instance().getIntInRange(countKey(type), 0, 0, INT_MAX);
}

void NodeMergeChest::addChests(int n, int type) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(chestCount(type)) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(countKey(type), static_cast<int>(next));
    engine::NotificationCenter::instance().post(kChangedNotification);
}

void registerMergeShopDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MergeShop;
    entry.slots = {23, 24, 25};
    entry.firstOnly = true;
    entry.deliver = deliverPack;
    addPurchaseDelivery(entry);
}
