/*
 * Checks the inventory rules item by item: what a change writes and posts, who owns the count, how
 * unlimited time adds up, and what a booster costs and when it unlocks. Most tests walk a table,
 * and each row that needs a fresh start gets an empty memory store, is seeded under the key of its
 * item, makes one call and then reads the stored value. Level, clock and the loaded journey list
 * are shared state outside that store, so they are set or reset separately. Expected times are
 * sums on secondsNow and rely on the test clock moving only when it is advanced.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/journey/journey_state.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::PostRecorder;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class ItemInventoryTest : public EngineTest {};

TEST_F(ItemInventoryTest, GeneralRuleAndItsExceptions) {
    using Posts = std::vector<std::string>;
    struct Case {
        const char* what;
        GameItem id;
        // Left empty, nothing is seeded and the item begins at its starting count: 3 by the
        // general rule, so a first change of -1 stores 2, but 0 for the percentages and discounts.
        std::optional<int> before;
        int n;
        std::optional<int> after;  // stored under "booster_count" + id; none: not written
        // The exact notifications in order. The level chest discount posts its own and then the
        // general one, while the star chest discount posts only its own.
        Posts posts;
    } cases[] = {
        {"first use of a fresh booster", kItemShuffle, {}, -1, 2, {"booster_count_change"}},
        {"spending more than is owned", kItemHint, 1, -5, 0, {"booster_count_change"}},
        {"a change of 0 still writes and posts", kItemRocket, {}, 0, 3, {"booster_count_change"}},
        {"an event reward", static_cast<GameItem>(38), 3, 2, 5, {"booster_count_change"}},
        {"the journey's coins are its own", kItemJourneyCoins, {}, 5000, {}, {}},
        {"the journey's balloon is its own", kItemJourneyBalloon, {}, 1, {}, {}},
        {"an id without a rule", static_cast<GameItem>(13), {}, 1, 4, {"booster_count_change"}},
        {"an id past the table", static_cast<GameItem>(43), {}, -1, 2, {"booster_count_change"}},
        {"level chest discount", kItemLevelChestDiscount, {}, 2, 2, {"refresh_level_chest", "booster_count_change"}},
        {"star chest discount", kItemStarChestDiscount, {}, 1, 1, {"refresh_star_chest"}},
        {"star chest discount clamped", kItemStarChestDiscount, 1, -3, 0, {"refresh_star_chest"}},
        {"speed-up percent starts at 0", kItemLivesSpeedUpPercent, {}, 5, 5, {"booster_count_change"}},
        {"display-only thousands", kItemThousandsDisplay, {}, 7, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        std::string key = ItemInventory::countKey(c.id);
        if (c.before) store().setInt(key, *c.before);
        // Created after the seeding and destroyed at the end of each case, so it collects the
        // posts of this one change.
        PostRecorder recorder;
        ItemInventory::changeCount(c.id, c.n);
        EXPECT_EQ(recorder.posts, c.posts);
        if (c.after) {
            // No row expects -100, so a missing write cannot pass for a stored result.
            EXPECT_EQ(store().getInt(key, -100), *c.after);
            EXPECT_EQ(ItemInventory::count(c.id), *c.after);
        } else {
            // These items must leave no trace under the general key, since a later reader would
            // take it for a count.
            EXPECT_FALSE(store().has(key));
        }
    }
}

TEST_F(ItemInventoryTest, TheJourneysCoinsGoToTheJourneyAndItsBalloonNowhere) {
    for (GameItem id : {kItemJourneyCoins, kItemJourneyBalloon}) {
        ItemInventory::changeCount(id, 3);
        ItemInventory::changeCount(id, -1);
        // The changes above leave 3 - 1 = 2 coins. If grant added its 2 as well, the count below
        // would be 4.
        ItemInventory::grant(id, 2);
        EXPECT_FALSE(store().has(ItemInventory::countKey(id))) << id;
    }
    // A chest's coins that the journal credits land in the journey's own count, once (grant leaves them).
    EXPECT_EQ(JourneyState::journeyCoins(), 2);
    EXPECT_EQ(ItemInventory::count(kItemJourneyCoins), 2);
    // The balloon reads as 0, not as the starting 3 of an ordinary item without a stored count.
    EXPECT_EQ(ItemInventory::count(kItemJourneyBalloon), 0);
}

TEST_F(ItemInventoryTest, PercentBundleRaisesTheFourPercentagesInOrder) {
    // Seeding one of the four shows that the bundle adds to a percentage and does not set it: 10
    // becomes 11, while the unseeded ones go from 0 to 1.
    store().setInt(ItemInventory::countKey(kItemWinCoinsPercent), 10);
    PostRecorder recorder;
    ItemInventory::changeCount(kItemPercentBundle, 1);
    // Five posts come from four changes: one each from the first two percentages, two from the
    // level chest discount and one from the star chest discount. Changing the order of the four
    // would change this list.
    EXPECT_EQ(recorder.posts, (std::vector<std::string>{"booster_count_change", "booster_count_change",
                                                         "refresh_level_chest", "booster_count_change",
                                                         "refresh_star_chest"}));
    EXPECT_EQ(ItemInventory::count(kItemWinCoinsPercent), 11);
    for (GameItem id : {kItemLivesSpeedUpPercent, kItemLevelChestDiscount, kItemStarChestDiscount})
        EXPECT_EQ(ItemInventory::count(id), 1) << id;
    // The bundle only passes its amount on. It stores no count of its own and reads as 0, so it
    // cannot be applied a second time from the store.
    EXPECT_FALSE(store().has(ItemInventory::countKey(kItemPercentBundle)));
    EXPECT_EQ(ItemInventory::count(kItemPercentBundle), 0);
}

TEST_F(ItemInventoryTest, ForwardedIdsChangeTheirOwners) {
    using Posts = std::vector<std::string>;
    struct Case {
        const char* what;
        GameItem id;
        const char* key;  // seeded with before when before is not -1
        // With -1 the owner begins at its own default, which the sums below show: 5000 coins, 3 of
        // either dice and 0 free drops.
        int before;
        int n;
        // Reads the result from where the owner keeps it and not through ItemInventory::count, so
        // a mistake shared by writing and reading would still show. The lambdas capture nothing
        // and therefore convert to a plain function pointer.
        int (*read)();
        int expected;
        Posts posts;
    } cases[] = {
        {"coins", kItemCoins, "goldCount", -1, 100, [] { return store().getInt("goldCount", -1); }, 5100,
         {"gold_count_change"}},
        {"coins spent past the balance", kItemCoins, "goldCount", 5000, -6000,
         [] { return store().getInt("goldCount", -1); }, 0, {"gold_count_change"}},
        {"board dice", kItemBoardDice, "monopoly_dice_count", -1, 2,
         [] { return store().getInt("monopoly_dice_count", -1); }, 5, {}},
        {"board dice clamped", kItemBoardDice, "monopoly_dice_count", 3, -5,
         [] { return store().getInt("monopoly_dice_count", -1); }, 0, {}},
        {"dream dash dice", kItemDreamDashDice, "dice_count", -1, 4, [] { return store().getInt("dice_count", -1); },
         7, {"add_dice_num"}},
        {"dream dash dice clamped", kItemDreamDashDice, "dice_count", 2, -5,
         [] { return store().getInt("dice_count", -1); }, 0, {"add_dice_num"}},
        {"jackpot free drops", kItemJackpotFreeDrops, "dropFreeCount", -1, 2,
         [] { return store().getInt("dropFreeCount", -1); }, 2, {}},
        {"jackpot free drops never below 0", kItemJackpotFreeDrops, "dropFreeCount", 1, -3,
         [] { return store().getInt("dropFreeCount", -1); }, 0, {}},
        {"journey dice clamped", kItemJourneyDice, "asiajourney_config", -1, -5,
         [] { return JourneyState::configs.at(JourneyState::kDiceSlot); }, 0, {"aisa_dice_changed"}},
        {"unlimited lives in minutes", kItemUnlimitedLives, "livesNum", 2, 30,
         [] { return LayerLives::unlimitedSecondsLeft(); }, 1800, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        // The journey keeps its loaded list outside the store, so a new store alone would not
        // bring the dice back to their default.
        JourneyState::resetCache();
        if (c.before != -1) store().setInt(c.key, c.before);
        PostRecorder recorder;
        ItemInventory::changeCount(c.id, c.n);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(recorder.posts, c.posts);
        // A second count under the general key could drift away from the one its owner keeps.
        EXPECT_FALSE(store().has(ItemInventory::countKey(c.id)));
    }
}

TEST_F(ItemInventoryTest, CountsReadTheirOwnersAndNeverNegative) {
    struct Case {
        GameItem id;
        const char* key;
        // Left empty, the read falls back to the default of the item: 3 for ordinary items, 0 for
        // the percentages, 5000 for coins. A negative stored value reads as 0 and not as that
        // default.
        std::optional<int> stored;
        int expected;
    } cases[] = {
        {kItemShuffle, "booster_count0", {}, 3},
        {kItemFlash, "booster_count42", {}, 3},
        {static_cast<GameItem>(19), "booster_count19", {}, 3},
        {kItemWinCoinsPercent, "booster_count33", {}, 0},
        {kItemStarChestDiscount, "booster_count36", {}, 0},
        {kItemShuffle, "booster_count0", -7, 0},
        {kItemCoins, "goldCount", {}, 5000},
        {kItemCoins, "goldCount", -50, 0},
        {kItemBoardDice, "monopoly_dice_count", {}, 3},
        {kItemBoardDice, "monopoly_dice_count", -2, 0},
        {kItemBoardDice, "monopoly_dice_count", 9, 9},
    };
    for (const Case& c : cases) {
        store().useMemory();
        if (c.stored) store().setInt(c.key, *c.stored);
        EXPECT_EQ(ItemInventory::count(c.id), c.expected) << c.key;
    }
}

TEST_F(ItemInventoryTest, UnlimitedTimeExtendsFromTheLaterOfNowAndTheEnd) {
    struct Case {
        const char* what;
        GameItem id;
        // Seconds from now to the stored end, negative for a period that is over, while the next
        // field is in minutes.
        std::optional<int> endFromNow;
        int minutes;
        // The later of now and the old end, plus 60 seconds a minute: 600 + 30 * 60 = 2400. An end
        // 100 seconds ago is not held against the player, so the same grant gives the full 1800.
        int expectedLeft;
    } cases[] = {
        {"end 10 minutes ahead", kItemUnlimitedLightning, 600, 30, 2400},
        {"end in the past", kItemUnlimitedLightning, -100, 30, 1800},
        {"never granted", kItemUnlimitedPreLevel6, {}, 30, 1800},
        {"level coin bonus", kItemLevelCoinBonusTime, 60, 1, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        std::string key = ItemInventory::unlimitedEndKey(c.id);
        if (c.endFromNow) store().setInt(key, secondsNow() + *c.endFromNow);
        PostRecorder recorder;
        ItemInventory::changeCount(c.id, c.minutes);
        EXPECT_EQ(store().getInt(key, 0), secondsNow() + c.expectedLeft);
        EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(c.id), c.expectedLeft);
        EXPECT_TRUE(ItemInventory::isUnlimitedNow(c.id));
        // Adding time posts none of the recorded notifications, so a view that shows it has to be
        // refreshed in another way.
        EXPECT_TRUE(recorder.posts.empty());
    }
}

TEST_F(ItemInventoryTest, BoostersReadTheEndOfTheirTimedItem) {
    // Level 50 lies above every unlock level in these tests, so no booster can be free because of
    // the level alone.
    LevelStore::setCurrentLevel(50);
    // An end stored under the id of the booster itself has no effect; only the end of its timed
    // item counts.
    store().setInt(ItemInventory::unlimitedEndKey(kItemLightning), secondsNow() + 500);
    EXPECT_FALSE(ItemInventory::isUnlimitedNow(kItemLightning));
    EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(kItemLightning), 0);

    // This call takes seconds, unlike changeCount and grant, which take minutes for the same item:
    // 90 here is a minute and a half.
    ItemInventory::addUnlimitedTime(kItemUnlimitedLightning, 90);
    EXPECT_TRUE(ItemInventory::isUnlimitedNow(kItemLightning));
    EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(kItemLightning), 90);
    ItemInventory::addUnlimitedTime(kItemUnlimitedPreLevel6, 30);
    EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(kItemPreLevel6), 30);

    engine::WallClock::advance(89);
    EXPECT_TRUE(ItemInventory::isUnlimitedNow(kItemLightning));
    // The end itself no longer counts: with 1 second left the booster is free, and at 90 of 90
    // seconds it is not.
    engine::WallClock::advance(1);
    EXPECT_FALSE(ItemInventory::isUnlimitedNow(kItemLightning));
    EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(kItemUnlimitedLightning), 0);
}

TEST_F(ItemInventoryTest, InLevelBoostersAreFreeThroughTheirUnlockLevel) {
    struct Case {
        GameItem id;
        int level;
        // True only at the unlock level itself: the rocket is free at 21 but not at 20 or 22.
        // Lightning at 11 and booster 12 at 5 show that not every booster gets this free level.
        bool unlimited;
    } cases[] = {
        {kItemRocket, 21, true},  {kItemRocket, 22, false},    {kItemRocket, 20, false},
        {kItemShuffle, 6, true},  {kItemHint, 4, true},        {kItemFlash, 31, true},
        {kItemFlash, 32, false},  {kItemLightning, 11, false}, {kItemBooster12, 5, false},
    };
    for (const Case& c : cases) {
        LevelStore::setCurrentLevel(c.level);
        EXPECT_EQ(ItemInventory::isUnlimitedNow(c.id), c.unlimited) << c.id << " at level " << c.level;
        // A booster that is free because of its level has no running period, so 0 seconds left
        // does not mean that it has to be paid for.
        EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(c.id), 0);
    }
}

TEST_F(ItemInventoryTest, UnlockLevels) {
    struct Case {
        GameItem id;
        int unlock;
    } boosters[] = {{kItemShuffle, 6},    {kItemRocket, 21},    {kItemHint, 4},       {kItemLightning, 11},
                    {kItemPreLevel4, 12}, {kItemPreLevel5, 15}, {kItemPreLevel6, 18}, {kItemBooster11, 23},
                    {kItemBooster12, 5},  {kItemFlash, 31}};
    for (const Case& c : boosters) {
        EXPECT_EQ(ItemInventory::unlockLevel(c.id), c.unlock) << c.id;
        // One level below and the unlock level itself pin the edge: the comparison has to include
        // the unlock level.
        LevelStore::setCurrentLevel(c.unlock - 1);
        EXPECT_FALSE(ItemInventory::isUnlocked(c.id)) << c.id;
        LevelStore::setCurrentLevel(c.unlock);
        EXPECT_TRUE(ItemInventory::isUnlocked(c.id)) << c.id;
    }
    // An unlock level of 0 means that the item has none. Comparing it with the level alone would
    // call these items unlocked everywhere, so isUnlocked has to treat 0 apart.
    for (GameItem id : {kItemLivesRefill, kItemUnlimitedLightning, kItemCoins, kItemWinCoinsPercent}) {
        EXPECT_EQ(ItemInventory::unlockLevel(id), 0) << id;
        for (int level : {1, 1760}) {
            LevelStore::setCurrentLevel(level);
            EXPECT_FALSE(ItemInventory::isUnlocked(id)) << id << " at level " << level;
        }
    }
}

TEST_F(ItemInventoryTest, CoinPricesAtEveryBandEdge) {
    // Each band ends one level before the next begins, so testing both ends of a band catches an
    // edge that is off by one: the rocket costs 2500 at level 13 and 5000 at level 14.
    const int bandStart[8] = {1, 14, 66, 105, 200, 625, 999, 1500};
    const int bandLast[8] = {13, 65, 104, 199, 624, 998, 1499, 1760};
    struct Row {
        std::vector<GameItem> ids;
        // One price for each band, in the order of the two arrays above. Neighbouring bands may
        // share a price, so an edge shows only in the rows where it changes.
        int price[8];
    } rows[] = {
        {{kItemShuffle}, {1500, 3000, 4500, 6000, 6000, 6000, 6000, 12000}},
        {{kItemRocket, kItemBooster11}, {2500, 5000, 8000, 10000, 10000, 10000, 10000, 20000}},
        {{kItemHint}, {2000, 2500, 3500, 4000, 4000, 4000, 4000, 8000}},
        {{kItemLightning}, {500, 500, 800, 1000, 1500, 2000, 2500, 2500}},
        {{kItemPreLevel4}, {800, 800, 1200, 1500, 2000, 3000, 3500, 3500}},
        {{kItemPreLevel5, kItemPreLevel6, kItemFlash}, {1000, 1000, 1500, 2500, 2500, 3000, 4000, 4000}},
        {{kItemBooster12}, {7000, 7000, 7000, 7000, 7000, 7000, 7000, 7000}},
        {{kItemUnlimitedLightning, kItemCoins, kItemLivesRefill, static_cast<GameItem>(13)}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        for (GameItem id : row.ids) {
            for (int band = 0; band < 8; ++band) {
                for (int level : {bandStart[band], bandLast[band]}) {
                    // The price depends on the current level, so the level has to be set before
                    // each call.
                    LevelStore::setCurrentLevel(level);
                    EXPECT_EQ(ItemInventory::coinPrice(id), row.price[band]) << id << " at level " << level;
                }
            }
        }
    }
}

TEST_F(ItemInventoryTest, GrantFollowsTheRewardPath) {
    struct Case {
        const char* what;
        GameItem id;
        int n;
        const char* key;
        // Timed rows take secondsNow while the table is built, before any grant, and match only
        // because the clock stands still until the check. Counted rows add to the default, so 2
        // lightnings on top of 3 give 5.
        int expected;  // the key's value afterwards (-1: not written)
    } cases[] = {
        {"booster", kItemLightning, 2, "booster_count3", 5},
        {"refill", kItemLivesRefill, 1, "booster_count15", 4},
        {"coins", kItemCoins, 250, "goldCount", 5250},
        {"board dice", kItemBoardDice, 1, "monopoly_dice_count", 4},
        {"timed booster in minutes", kItemUnlimitedPreLevel4, 10, "unlimitied_booster_end_time8", secondsNow() + 600},
        {"unlimited lives in minutes", kItemUnlimitedLives, 2, "unlimitied_live_end_time", secondsNow() + 120},
        {"booster 11 is not granted", kItemBooster11, 1, "booster_count11", -1},
        {"event reward is not granted", static_cast<GameItem>(24), 3, "booster_count24", -1},
        {"dream dash dice are not granted", kItemDreamDashDice, 3, "dice_count", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty store; otherwise a key written by an earlier row could
        // hide that an item is not granted.
        store().useMemory();
        ItemInventory::grant(c.id, c.n);
        EXPECT_EQ(store().getInt(c.key, -1), c.expected);
    }
}

}  // namespace
