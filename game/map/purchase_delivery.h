#pragma once
// The purchase delivery: once a second the running scene walks the store slots in their fixed order,
// lowers each pending slot it handles, grants that slot's goods, refreshes the screen that sold them
// when it is open, and shows the slot's completion popup.
//
// Every event that sells goods adds its entry from its own folder (game/app/event_hooks.cpp); the
// pass only walks the table. A slot that no entry takes is never lowered: its purchase stays pending
// until the code of its event can deliver it.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/services/game_item.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The places of the pass, in the order it visits them.
enum class DeliveryPlace : int {
    CoinPacks,          // 1..6, the first pending one only
    TicketPacks,        // 26, 27, 28, the first pending one only
    MergeShop,          // 23, 24, 25, the first pending one only
    SeasonPass,         // 29
    MonthlyCollection,  // 19
    PiggyBank,          // 18
    SaleOffers,         // 17, 16, 15, 14, 13
    TreasureWheel,      // 12
    TreasureExpress,    // 32, 33
    WishWheel,          // 31
    MagicalSale,        // 30
    DreamDash,          // 20, 21, 22, each in turn
    FlowerSale,         // 34, 35, 36, each in turn
    Jigsaw,             // 37, 38, 39, each in turn
    JourneyCoins,       // 40, 41, 42, each in turn
    JourneyDice,        // 43, 44, 45, each in turn
    WonderDeals,        // 46
};

struct PurchaseDelivery {
    DeliveryPlace place = DeliveryPlace::CoinPacks;
    // Tested in this order.
    std::vector<int> slots;
    // Only the first pending slot is handled in a pass; otherwise every pending one is, in turn.
    bool firstOnly = false;
    // Runs after the slot's flag was lowered, in the same frame: grants the goods, then refreshes or
    // removes the selling screens and shows the completion popup. Returns what was granted, for the log.
    std::string (*deliver)(engine::Scene& scene, int slot) = nullptr;
};

// Adds or replaces (by place) an entry; the table stays in the order of the places. An entry without
// a deliver function, or with a slot outside 1..46 or one that another entry already takes, is logged
// and refused.
bool addPurchaseDelivery(const PurchaseDelivery& entry);
const std::vector<PurchaseDelivery>& purchaseDeliveries();
void clearPurchaseDeliveries();
// Whether an entry takes the slot.
bool isDeliverable(int slot);

// One delivery pass on scene.
void runPurchaseDelivery(engine::Scene& scene);

// What the entries share.
namespace delivery {
// The scene's child under the node name of the name id, or null when that screen is not open.
engine::Node* openScreen(engine::Scene& scene, int nameId);
// Removes the screen of the name id when it is open.
void removeScreen(engine::Scene& scene, int nameId);
// Adds popup to the scene at z (under name when it is not empty); a popup that could not be made is
// logged and skipped, the goods being granted already. True when it was shown.
bool showPopup(engine::Scene& scene, engine::Node* popup, int z, const std::string& name, int slot,
               const char* what);
// The completion popup of a slot whose popup is not built yet: a log line, nothing shown.
void popupNotBuilt(int slot, const char* what);
// Grants each (item, count) through the inventory; the text of what was granted ("3 x item 1").
std::string grantItems(std::initializer_list<std::pair<GameItem, int>> items);
// Adds the coins to the balance; "n coins".
std::string grantCoins(int coins);
// Joins two parts of a description with ", ", leaving out an empty one.
std::string joined(const std::string& first, const std::string& second);
}  // namespace delivery
