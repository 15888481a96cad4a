#include "game/shop/magical_sale_layer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/services/event_clock.h"
#include "game/services/stored_int_list.h"

namespace {

std::string deliverBundle(engine::Scene&, int slot) {
    std::string granted = delivery::grantItems({{kItemRocket, 3},
                                                {kItemShuffle, 3},
                                                {kItemPreLevel5, 3},
                                                {kItemPreLevel4, 3},
                                                {kItemPreLevel6, 3}});
    granted = delivery::joined(granted, delivery::grantCoins(170000));
    delivery::popupNotBuilt(slot, "magical sale popup");
    // The bought offer starts over from its first level.
    MagicalSaleLayer::reset();
    return granted;
}

}  // namespace

int32_t MagicalSaleLayer::endTime = -1;

namespace {

int& entry(int i) {
    if (MagicalSaleLayer::configs.empty()) MagicalSaleLayer::loadConfig();
    return MagicalSaleLayer::configs[static_cast<std::size_t>(i)];
}

}  // namespace

void MagicalSaleLayer::reset() {
    configs.assign(kEntryCount, 0);
    saveConfig();
}

void MagicalSaleLayer::loadConfig() { configs = loadStoredIntList(kConfigKey, kEntryCount); }

void MagicalSaleLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

int MagicalSaleLayer::level() { return std::clamp(entry(0), 0, kTopLevel); }

int MagicalSaleLayer::barStars() { return std::clamp(entry(1), 0, kBarSize); }

int MagicalSaleLayer::pendingStars() { return std::max(0, entry(2)); }

void MagicalSaleLayer::setPendingStars(int n) {
    entry(2) = n;
    saveConfig();
}

void MagicalSaleLayer::setLevel(int n) {
    entry(0) = n;
    saveConfig();
}

int MagicalSaleLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

bool MagicalSaleLayer::shouldShow() {
    if (static_cast<int64_t>(barStars()) + pendingStars() < kBarSize) return false;
    return entry(3) == level();
}

void MagicalSaleLayer::markShown() {
    entry(3) = entry(3) == INT_MAX ? INT_MAX : entry(3) + 1;
    saveConfig();
}

void registerMagicalSaleDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MagicalSale;
    entry.slots = {MagicalSaleLayer::kStoreSlot};
    entry.deliver = deliverBundle;
    addPurchaseDelivery(entry);
}
