#include "game/shop/magical_sale_layer.h"

#include <string>

#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"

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

void MagicalSaleLayer::reset() { engine::SettingsStore::instance().setString(kConfigKey, "0*0*0*0"); }

void registerMagicalSaleDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MagicalSale;
    entry.slots = {MagicalSaleLayer::kStoreSlot};
    entry.deliver = deliverBundle;
    addPurchaseDelivery(entry);
}
