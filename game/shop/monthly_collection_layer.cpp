#include "game/shop/monthly_collection_layer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/puzzle/level_store.h"

namespace {

std::string deliverVip(engine::Scene& scene, int slot) {
    MonthlyCollectionLayer::setVip();
    delivery::removeScreen(scene, MonthlyCollectionLayer::kVipOfferNameId);
    delivery::popupNotBuilt(slot, "monthly purchase-complete popup");
    return "the paid track of the monthly collection";
}

}  // namespace

void MonthlyCollectionLayer::countFinishedLevel() {
    if (LevelStore::currentLevel() < kFirstLevel) return;
    const int f = finishedLevels();
    engine::SettingsStore::instance().setInt(kFinishedLevelKey, f == INT_MAX ? f : f + 1);
}

int MonthlyCollectionLayer::finishedLevels() {
    return engine::SettingsStore::instance().getIntInRange(kFinishedLevelKey, 0, 0, INT_MAX);
}

bool MonthlyCollectionLayer::isVip() { return engine::SettingsStore::instance().getInt(kVipKey, 0) == 1; }

void MonthlyCollectionLayer::setVip() { engine::SettingsStore::instance().setInt(kVipKey, 1); }

void registerMonthlyCollectionDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MonthlyCollection;
    entry.slots = {MonthlyCollectionLayer::kStoreSlot};
    entry.deliver = deliverVip;
    addPurchaseDelivery(entry);
}
