#include "game/shop/timed_sales_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/purchase_delivery.h"
#include "game/services/event_clock.h"

namespace {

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
    delivery::removeScreen(scene, TimedSalesManager::sellingNameId(slot));
    const std::string granted = grantOffer(slot);
    delivery::popupNotBuilt(slot, "purchase-complete popup (PurchaseGlobeLayer)");
    return granted;
}

}  // namespace

int TimedSalesManager::sellingNameId(int slot) {
    return slot >= kFirstSlot && slot <= kLastSlot ? 2798 + (kLastSlot - slot) : 0;
}

int TimedSalesManager::secondsLeft() { return secondsLeftBefore(readStoredEndTime(kEndTimeKey), kSaleSeconds + 1); }

bool TimedSalesManager::shouldShow() {
    return secondsLeft() > 0 && engine::SettingsStore::instance().getInt(kCanShowKey, 0) == 0;
}

void TimedSalesManager::show() {
    engine::SettingsStore::instance().setInt(kCanShowKey, 1);
    openCurrentLayer();
}

void TimedSalesManager::openCurrentLayer() {
    const int type = currentType();
    if (type < 0 || type >= kTypeCount) {
        TC_WARN("timed sale: stored type %d is not a sale; nothing opens", type);
        return;
    }
    MainMapScene::showLayer(kFirstLayer + type);
}

int TimedSalesManager::currentType() { return engine::SettingsStore::instance().getInt(kTypeKey, 0); }

void registerSaleOfferDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::SaleOffers;
    entry.slots = {17, 16, 15, 14, 13};
    entry.deliver = deliverOffer;
    addPurchaseDelivery(entry);
}
