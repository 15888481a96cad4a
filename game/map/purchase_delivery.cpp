/*
 * Holds a table of deliveries sorted by place and runs it against the store's bought flags.
 * Entries are checked when they are added, so a pass can rely on each one having a function, valid
 * slots and no slot shared with another place. The pass lowers a flag, calls the entry's function
 * and logs the text it returns; the helpers in the delivery namespace grant goods, handle popups
 * and build that text.
 */
#include "game/map/purchase_delivery.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/services/coin_store.h"
#include "game/services/text_service.h"

namespace {

std::vector<PurchaseDelivery>& table() {
    // Made on the first call, so an entry can be added during static initialization of another
    // source file, whatever the order.
    static std::vector<PurchaseDelivery> entries;
    return entries;
}

}  // namespace

bool addPurchaseDelivery(const PurchaseDelivery& entry) {
    const int place = static_cast<int>(entry.place);
    // All tests come before the table is touched, so a refused entry leaves an earlier one of the
    // same place standing.
    if (!entry.deliver || entry.slots.empty()) {
        TC_ERROR("purchase delivery: the entry of place %d delivers nothing; refused", place);
        return false;
    }
    auto& t = table();
    for (int slot : entry.slots) {
        if (!CoinStore::isValidSlot(slot)) {
            TC_ERROR("purchase delivery: the entry of place %d names store slot %d, which is not sold; refused", place,
                     slot);
            return false;
        }
        for (const PurchaseDelivery& other : t) {
            // The entry of the same place is about to be replaced, so its slots do not count as
            // taken.
            if (other.place == entry.place) continue;
            if (std::find(other.slots.begin(), other.slots.end(), slot) != other.slots.end()) {
                TC_ERROR("purchase delivery: store slot %d is taken by place %d already; the entry of place %d is "
                         "refused",
                         slot, static_cast<int>(other.place), place);
                return false;
            }
        }
    }
    t.erase(std::remove_if(t.begin(), t.end(), [&](const PurchaseDelivery& e) { return e.place == entry.place; }),
            t.end());
    // The old entry of this place is gone by now, so the search finds the one spot that keeps the
    // places ascending.
    t.insert(std::upper_bound(t.begin(), t.end(), entry,
                              [](const PurchaseDelivery& a, const PurchaseDelivery& b) { return a.place < b.place; }),
             entry);
    return true;
}

const std::vector<PurchaseDelivery>& purchaseDeliveries() { return table(); }

void clearPurchaseDeliveries() { table().clear(); }

bool isDeliverable(int slot) {
    for (const PurchaseDelivery& e : table())
        if (std::find(e.slots.begin(), e.slots.end(), slot) != e.slots.end()) return true;
    return false;
}

void runPurchaseDelivery(engine::Scene& scene) {
    // The scene stays alive for the pass even if a popup's making replaces it.
    engine::Ref<engine::Scene> keep(&scene);
    // Walks a copy, since a deliver function that adds or clears entries would otherwise
    // invalidate the loop's iterators.
    const std::vector<PurchaseDelivery> entries = table();
    for (const PurchaseDelivery& entry : entries) {
        for (int slot : entry.slots) {
            if (!CoinStore::isItemBought(slot)) continue;
            // Lowered and granted in one frame, so the store's commit holds both or neither.
            CoinStore::setItemBought(slot, false);
            const std::string what = entry.deliver(scene, slot);
            TC_INFO("purchase: slot %d delivered: %s", slot, what.c_str());
            // The other slots keep their flags for a later pass: with slots 1, 2, 3 and both 1 and
            // 3 pending, this pass delivers 1 and the next one 3.
            if (entry.firstOnly) break;
        }
    }
}

namespace delivery {

engine::Node* openScreen(engine::Scene& scene, int nameId) { return scene.getChildByName(getNameTableString(nameId)); }

void removeScreen(engine::Scene& scene, int nameId) {
    if (engine::Node* screen = openScreen(scene, nameId)) screen->removeFromParent();
}

bool showPopup(engine::Scene& scene, engine::Node* popup, int z, const std::string& name, int slot, const char* what) {
    if (!popup) {
        // Not treated as an error of the purchase: the flag is already lowered, so the slot will
        // not come round again for the popup's sake.
        TC_WARN("purchase: slot %d: the %s could not be made; the goods are granted", slot, what);
        return false;
    }
    if (name.empty())
        scene.addChild(popup, z);
    else
        scene.addChild(popup, z, name);
    return true;
}

void popupNotBuilt(int slot, const char* what) {
    TC_INFO("purchase: slot %d: the %s is not built yet; the goods are granted without it", slot, what);
}

// Grants and describes in one loop, so the log text matches what was passed to the inventory:
// (item 1, 3) and (item 4, 2) give "3 x item 1, 2 x item 4". An item listed twice is granted
// twice, and an empty list gives an empty text.
std::string grantItems(std::initializer_list<std::pair<GameItem, int>> items) {
    std::string text;
    for (const auto& item : items) {
        ItemInventory::changeCount(item.first, item.second);
        std::string part = std::to_string(item.second);
        part += " x item ";
        part += std::to_string(static_cast<int>(item.first));
        text = joined(text, part);
    }
    return text;
}

std::string grantCoins(int coins) {
    CoinWallet::add(coins);
    std::string text = std::to_string(coins);
    text += " coins";
    return text;
}

// An empty part brings no separator, which lets grantItems start from an empty string without a
// leading comma.
std::string joined(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    std::string text = first;
    text += ", ";
    text += second;
    return text;
}

}  // namespace delivery
