#include "game/merge/layer_merge_store.h"

#include <string>

#include "game/map/purchase_delivery.h"
#include "game/merge/node_merge_chest.h"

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


// Placeholders until the store is built.
int LayerMergeStore::secondsLeft() { return 0; }
LayerMergeStore* LayerMergeStore::openOn(engine::Node*) { return nullptr; }
bool LayerMergeStore::init() { return engine::Layer::init(); }
void LayerMergeStore::refresh() {}
void LayerMergeStore::onButton(engine::Widget*, int) {}
engine::Widget* LayerMergeStore::button(int) const { return nullptr; }
bool LayerMergeStoreComplete::init() { return engine::Layer::init(); }

void registerMergeShopDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MergeShop;
    entry.slots = {23, 24, 25};
    entry.firstOnly = true;
    entry.deliver = deliverPack;
    addPurchaseDelivery(entry);
}
