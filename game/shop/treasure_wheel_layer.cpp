#include "game/shop/treasure_wheel_layer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/services/event_clock.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string deliverSpin(engine::Scene& scene, int) {
    TreasureWheelLayer::setBought(true);
    delivery::removeScreen(scene, TreasureWheelLayer::kOfferNameId);
    return "one paid spin of the treasure wheel";
}

}  // namespace

void TreasureWheelLayer::setBought(bool bought) {
    const int spins = waitingSpins();
    if (bought) {
        store().setInt(kBoughtTimesKey, boughtTimes() < INT_MAX ? boughtTimes() + 1 : INT_MAX);
        store().setInt(kBoughtKey, spins < INT_MAX ? spins + 1 : INT_MAX);
    } else {
        store().setInt(kBoughtKey, std::max(0, spins - 1));
    }
}

int TreasureWheelLayer::waitingSpins() { return store().getIntInRange(kBoughtKey, 0, 0, INT_MAX); }

int32_t TreasureWheelLayer::endTime = -1;

int TreasureWheelLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

bool TreasureWheelLayer::shouldShow() {
    return secondsLeft() > 0 && store().getInt(kCanShowKey, 0) == 0;
}

void TreasureWheelLayer::markShown() { store().setInt(kCanShowKey, 1); }

void TreasureWheelLayer::reset() {
    openEventWindow(endTime, kEndTimeKey, kWindowSeconds);
    store().setString(kEliteKey, "");
    store().setInt(kBoughtTimesKey, 0);
}

int TreasureWheelLayer::boughtTimes() { return store().getIntInRange(kBoughtTimesKey, 0, 0, INT_MAX); }

void registerTreasureWheelDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::TreasureWheel;
    entry.slots = {TreasureWheelLayer::kStoreSlot};
    entry.deliver = deliverSpin;
    addPurchaseDelivery(entry);
}
