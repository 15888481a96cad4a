/*
 * Checks how the activity schedule and the item inventory work with the hooks that events
 * register. The schedule tests set up the rows, pin the clock and the level, run the schedule's
 * init and read the types it left active, in order. They show that the order comes from the
 * schedule and that an event without a row is passed over. The last test does the same for an
 * event's own currency, with and without a hook to take it.
 */
#include "game/app/event_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/app/game_statics.h"
#include "game/dice_events/dice_activities.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_activity.h"
#include "game/minigames/minigame_activities.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/shop/shop_activities.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using A = EActivitiesType;

namespace {

// The order is kept as it stands, because the tests compare the order of starting and not just the
// set.
std::vector<int> activeTypes() {
    std::vector<int> out;
    for (const A t : ActivityScheduleLoader::actives) out.push_back(static_cast<int>(t));
    return out;
}

// Every event's row, added in the reverse of the hooks list's order.
void addRowsBackwards() {
    // Rows from an earlier registration would otherwise remain beside the ones added here, and the
    // reversed order would not be what is tested.
    clearActivities();
    registerWonderDealsActivity();
    registerJourneyActivity();
    registerJigsawActivity();
    registerFlowerSaleActivity();
    registerMagicalSaleActivity();
    registerTreasureExpressActivity();
    registerWishWheelActivity();
    registerTreasureWheelActivity();
    registerDreamDashActivity();
    registerJackpotDropActivity();
    registerDiceBoardActivity();
    registerShellEventActivity();
    registerMagicPairActivity();
    registerMonkeyRunActivity();
    registerTournamentActivity();
}

class EventHooksTest : public EngineTest {};

TEST_F(EventHooksTest, TheScheduleWalksItsRowsInItsOwnOrderWhateverOrderTheEventsAddThem) {
    struct Case {
        int second;
        std::vector<int> actives;
    };
    // The second alone differs between the cases and decides where the walk begins. It wraps
    // round: at second 14 type 14 comes first, then 0, 7, 2 as at second 0. Type 7 stands between
    // 0 and 2, so the slots do not follow the type numbers.
    const Case cases[] = {{0, {0, 7, 2, 3}}, {5, {4, 5, 6, 8, 0}}, {14, {14, 0, 7, 2}}};
    for (const bool backwards : {false, true}) {
        for (const Case& c : cases) {
            // End times live in the store and also in the events' statics, so both are reset.
            // Otherwise activities started in one round would affect the next.
            engine::SettingsStore::instance().useMemory();
            // The events' cached ends too; the rows as the hooks list adds them.
            resetGameStatics();
            if (backwards) addRowsBackwards();
            // The clock and the level have to be set before init, which chooses by both.
            engine::WallClock::setFixed(2026, 6, 15, 12, 0, c.second);
            LevelStore::setCurrentLevel(31);
            ActivityScheduleLoader::init();
            EXPECT_EQ(activeTypes(), c.actives) << "second " << c.second << (backwards ? ", rows backwards" : "");
        }
    }
}

TEST_F(EventHooksTest, AnActivityWhoseEventAddedNoRowIsNeitherStartedNorCounted) {
    // Only the five rows added below exist. With every row present the same second gives 0, 7, 2,
    // 3; here 7 drops out and 4 moves up, so a missing row does not use up a place.
    clearActivities();
    registerTournamentActivity();
    registerMonkeyRunActivity();
    registerMagicPairActivity();
    registerShellEventActivity();
    registerDiceBoardActivity();
    engine::WallClock::setFixed(2026, 6, 15, 12, 0, 0);
    LevelStore::setCurrentLevel(31);
    ActivityScheduleLoader::init();
    // The treasure wheel's slot (the second) is passed over; the run game's level is out of reach.
    EXPECT_EQ(activeTypes(), (std::vector<int>{0, 2, 3, 4}));
    // Nothing is stored for the missing event, and direct questions about it get neutral answers
    // instead of failing. Init and the three calls together log a single warning.
    EXPECT_FALSE(engine::SettingsStore::instance().has("treasure_wheel_endtime"));
    EXPECT_EQ(ActivityScheduleLoader::startCount(A::TreasureWheel), 0);
    EXPECT_STREQ(ActivityScheduleLoader::endTimeKey(A::TreasureWheel), "error");
    EXPECT_FALSE(ActivityScheduleLoader::tryStart(A::TreasureWheel, 31, 86400, 432000));
    EXPECT_EQ(tilecore::testing::warningsAbout("no event added a row for 7"), 1);

    // The cast makes a type one past 14, the highest in the tables above, for which the schedule
    // has no slot.
    ActivityRow outside;
    outside.type = static_cast<A>(15);
    addActivity(outside);
    EXPECT_EQ(tilecore::testing::warningsAbout("no slot for type 15"), 1);
}

TEST_F(EventHooksTest, AnEventCurrencyGoesToItsEventAndIsKeptWhenNoEventTakesIt) {
    // Amounts are checked against this starting count, so the test does not depend on what a new
    // player owns.
    const int dice = DiceBoardLayer::diceCount();
    ItemInventory::changeCount(kItemBoardDice, 2);
    EXPECT_EQ(DiceBoardLayer::diceCount(), dice + 2);
    // The inventory and the event report the same number, so the dice are not counted in two
    // places.
    EXPECT_EQ(ItemInventory::count(kItemBoardDice), dice + 2);

    // With no hook left the change cannot reach the event, whose count stays at dice + 2. The
    // amount goes to the store under the item's own key instead of being dropped, and a warning
    // names the item.
    clearEventItems();
    ItemInventory::changeCount(kItemBoardDice, 4);
    EXPECT_EQ(DiceBoardLayer::diceCount(), dice + 2);
    EXPECT_TRUE(engine::SettingsStore::instance().has(ItemInventory::countKey(kItemBoardDice)));
    EXPECT_EQ(tilecore::testing::warningsAbout("no event takes item 17"), 1);
}

}  // namespace
