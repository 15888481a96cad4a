// The event currencies that the inventory forwards, seen through their stored state.
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_state.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::PostRecorder;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Joins the list in its stored form, with a star between fields and none before the first: {9, 0}
// gives "9*0", and an empty list gives an empty string.
std::string joined(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text.append(i ? "*" : "").append(std::to_string(values[i]));
    return text;
}

class ForwardedItemsTest : public EngineTest {};

TEST_F(ForwardedItemsTest, JourneyDiceLoadTheStateAndSaveItWhole) {
    std::vector<int> zeros(32, 0);
    std::vector<int> forty(40, 7);
    // A longer list is cut to its 32 slots.
    std::vector<int> fortyAfter(32, 7);
    // The dice are in slot 1, so 7 less 3 leaves 4 there, while the other slots keep their 7.
    fortyAfter[1] = 4;
    struct Case {
        const char* what;
        std::string stored;
        int n;
        std::vector<int> saved;
    } cases[] = {
        {"nothing stored", "", 2, [&] { auto v = zeros; v[1] = 2; return v; }()},
        {"one field reads as none", "5", 1, [&] { auto v = zeros; v[1] = 1; return v; }()},
        {"a longer list is cut to 32", joined(forty), -3, fortyAfter},
        {"fields read as atoi reads them", "3x*-4*abc* 12", 1, [&] {
             // Slot 1 is stored as -4 and ends at 1, because it is raised to 0 before the one die
             // is added. Digits before a letter count, text without digits reads as 0, and a
             // leading space is skipped.
             auto v = zeros;
             v[0] = 3, v[1] = 1, v[3] = 12;
             return v;
         }()},
        {"dice never below 0", "9*3", -5, [&] { auto v = zeros; v[0] = 9; return v; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        // The loaded list outlives a change of store, so without this reset the second case would
        // still work on the list of the first.
        JourneyState::resetCache();
        store().setString("asiajourney_config", c.stored);
        PostRecorder recorder;
        ItemInventory::changeCount(kItemJourneyDice, c.n);
        EXPECT_EQ(store().getString("asiajourney_config", "?"), joined(c.saved));
        EXPECT_EQ(recorder.posts, std::vector<std::string>{"aisa_dice_changed"});
    }
}

TEST_F(ForwardedItemsTest, JourneyStateIsLoadedOnce) {
    ItemInventory::changeCount(kItemJourneyDice, 3);
    // A later write to the store is not read again: the loaded list is the truth.
    store().setString("asiajourney_config", "1*50");
    // Reading the store again would give 50 + 1 = 51 here; the list kept from the first change
    // gives 3 + 1 = 4.
    ItemInventory::changeCount(kItemJourneyDice, 1);
    EXPECT_EQ(JourneyState::configs.at(1), 4);
    EXPECT_EQ(JourneyState::configs.size(), 32u);
}

TEST_F(ForwardedItemsTest, StoredCountsAreClampedBeforeTheChange) {
    struct Case {
        GameItem id;
        const char* key;
        int stored;
        int n;
        // Clamping only after the sum would turn -10 + 2 into 0, while clamping first gives 0 + 2
        // = 2. The last row passes the largest int by 53 and must stop there instead of wrapping.
        int expected;
    } cases[] = {
        {kItemBoardDice, "monopoly_dice_count", -10, 2, 2},
        {kItemDreamDashDice, "dice_count", -10, 2, 2},
        {kItemJackpotFreeDrops, "dropFreeCount", -10, 2, 2},
        {kItemCoins, "goldCount", -10, 2, 2},
        {kItemBoardDice, "monopoly_dice_count", 2147483600, 100, 2147483647},
    };
    for (const Case& c : cases) {
        store().useMemory();
        store().setInt(c.key, c.stored);
        ItemInventory::changeCount(c.id, c.n);
        EXPECT_EQ(store().getInt(c.key, -1), c.expected) << c.key;
    }
}

}  // namespace
