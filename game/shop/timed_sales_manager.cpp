/*
 * Runs the rotating sale from its start to the delivery of bought goods. startIfDue calls reset,
 * which stores the type, end time, shown flag and start count; the other queries read those
 * settings afresh instead of caching them. A purchase comes in through deliverOffer, which maps
 * the slot back to the type.
 */
#include "game/shop/timed_sales_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/purchase_delivery.h"
#include "game/puzzle/level_store.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/shop/layer_purchase_complete.h"

namespace {

// Grants the goods at once and returns the text the delivery helpers give for them. A slot outside
// 13 to 17 grants nothing and returns an empty string.
std::string grantOffer(int slot) {
    switch (slot) {
        case 17:
            return delivery::joined(
                delivery::grantItems({{kItemRocket, 2}, {kItemShuffle, 2}, {kItemHint, 2}, {kItemLightning, 2},
                                      {kItemPreLevel5, 2}, {kItemPreLevel4, 2}, {kItemPreLevel6, 2}}),
                delivery::grantCoins(70000));
        case 16:
            return delivery::joined(
                delivery::grantItems({{kItemLightning, 2}, {kItemPreLevel5, 2}, {kItemPreLevel4, 2}, {kItemPreLevel6, 2}}),
                delivery::grantCoins(92000));
        case 15:
            return delivery::joined(
                delivery::grantItems({{kItemRocket, 2}, {kItemShuffle, 2}, {kItemHint, 2}, {kItemLightning, 2},
                                      {kItemPreLevel5, 2}, {kItemPreLevel4, 2}, {kItemPreLevel6, 2}}),
                delivery::grantCoins(12000));
        case 14: return delivery::joined(delivery::grantItems({{kItemShuffle, 11}}), delivery::grantCoins(96000));
        case 13: return delivery::grantCoins(135000);
        default: return "";
    }
}

std::string deliverOffer(engine::Scene& scene, int slot) {
    // The offer's screen goes first, so it cannot be pressed again with the goods already granted.
    const bool offerOpen = delivery::openScreen(scene, TimedSalesManager::sellingNameId(slot)) != nullptr;
    // offerOpen had to be read before this removal; it decides below whether the thanks carries
    // the popup chain on.
    delivery::removeScreen(scene, TimedSalesManager::sellingNameId(slot));
    // Granted before any popup work, so both return paths have delivered the goods.
    const std::string granted = grantOffer(slot);
    // The thanks takes the offer's place, so its close lets a chain that opened the offer go on.
    auto* open = dynamic_cast<LayerPurchaseComplete*>(scene.getChildByName(LayerPurchaseComplete::kNodeName));
    // A thanks popup that is already closing does not count, and a new one is made.
    if (open && !open->isClosing()) {
        TC_INFO("purchase: slot %d: a purchase-complete popup shows already; the goods are granted", slot);
        if (offerOpen) open->goOnWithChainOnClose();
        return granted;
    }
    // Set before create, which takes no argument that could carry the type.
    LayerPurchaseComplete::type = TimedSalesManager::typeOfSlot(slot);
    LayerPurchaseComplete* popup = LayerPurchaseComplete::create();
    if (popup && offerOpen) popup->goOnWithChainOnClose();
    delivery::showPopup(scene, popup, LayerPurchaseComplete::kZ, LayerPurchaseComplete::kNodeName, slot,
                        "timed sale purchase-complete popup");
    return granted;
}

std::string showTimesKey(int type) { return TimedSalesManager::kShowTimesKeyPrefix + std::to_string(type); }

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

}  // namespace

// Slot 15 is type 2 and gives 2800; slot 12 has no type and gives 0.
int TimedSalesManager::sellingNameId(int slot) {
    const int type = typeOfSlot(slot);
    return type >= 0 ? popupNameId(type) : 0;
}

// The limit of 1801 agrees with startIfDue: an end 1800 s ahead is a running sale, one 1801 s
// ahead is not.
int TimedSalesManager::secondsLeft() { return secondsLeftBefore(readStoredEndTime(kEndTimeKey), kSaleSeconds + 1); }

// A missing flag reads as 0, meaning not shown yet.
bool TimedSalesManager::shouldShow() { return secondsLeft() > 0 && store().getInt(kCanShowKey, 0) == 0; }

void TimedSalesManager::show() {
    markShown();
    openCurrentLayer();
}

void TimedSalesManager::markShown() { store().setInt(kCanShowKey, 1); }

bool TimedSalesManager::startIfDue() {
    if (LevelStore::currentLevel() < kFirstLevel) return false;
    // With a stored end of 100000, a sale is not due at 186399, when exactly 86399 s have passed,
    // but is due at 186400. An end of 0 means no sale has been stored.
    const int64_t end = readStoredEndTime(kEndTimeKey);
    const int64_t now = secondsNow();
    // An end further ahead than one sale is left by a clock set back: it is replaced.
    const bool due = end == 0 || now - end > kRestSeconds || (now < end && end - now >= kSaleSeconds + 1);
    if (due) reset();
    return due;
}

void TimedSalesManager::reset() {
    int chosen = 0;
    int fewest = std::min(showCount(0), 10000000);
    // The strict comparison lets the lower type win a tie: counts 2, 1, 1, 3, 1 choose type 1.
    for (int t = 1; t < kTypeCount; ++t) {
        const int c = showCount(t);
        if (c < fewest) {
            fewest = c;
            chosen = t;
        }
    }
    // Clearing the flag lets the chain show the new sale once.
    store().setInt(kCanShowKey, 0);
    store().setInt(kTypeKey, chosen);
    addShowCount(chosen);
    // Widened to 64 bits before the addition so the sum cannot overflow; the result is then capped
    // at INT32_MAX, which a double holds exactly.
    const int64_t end = static_cast<int64_t>(secondsNow()) + kSaleSeconds;
    store().setDouble(kEndTimeKey, static_cast<double>(std::min<int64_t>(end, INT32_MAX)));
    TC_INFO("timed sale: a sale of type %d starts for %d s", chosen, kSaleSeconds);
}

int TimedSalesManager::showCount(int type) {
    if (type < 0 || type >= kTypeCount) return 0;
    return store().getIntInRange(showTimesKey(type), 0, 0, INT_MAX);
}

void TimedSalesManager::addShowCount(int type) {
    if (type < 0 || type >= kTypeCount) return;
    const int c = showCount(type);
    // The count stops at INT_MAX, since one more would overflow.
    if (c < INT_MAX) store().setInt(showTimesKey(type), c + 1);
}

// Looks for the popup of the type stored now, so an open popup of another type does not count.
bool TimedSalesManager::currentLayerOpen(const engine::Node& map) {
    return map.getChildByName(getNameTableString(popupNameId(currentType()))) != nullptr;
}

void TimedSalesManager::openCurrentLayer() { MainMapScene::showLayer(kFirstLayer + currentType()); }

// The range keeps the type within 0 to 4, so the layer numbers and name ids derived from it stay
// among the five offers.
int TimedSalesManager::currentType() { return store().getIntInRange(kTypeKey, 0, 0, kTypeCount - 1); }

void registerSaleOfferDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::SaleOffers;
    // Keep these in step with the cases of grantOffer and the range of typeOfSlot: a slot listed
    // here without a case would grant nothing.
    entry.slots = {17, 16, 15, 14, 13};
    entry.deliver = deliverOffer;
    addPurchaseDelivery(entry);
}
