/*
 * Checks how a booster used in a level is paid for, and where the control points of its flight
 * curve may lie. The spending test writes level, stock, coins and an optional time limit into the
 * settings store, asks the inventory for its verdict, then spends and compares stock, balance and
 * posts. The curve tests judge many drawn points together, since a single draw cannot be foretold.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::PostRecorder;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class BoosterSpendingTest : public EngineTest {};

TEST_F(BoosterSpendingTest, SpendingFollowsFreeThenBoosterThenCoinsThenTheStore) {
    using Spend = ItemInventory::Spend;
    // Neighbouring rows pin the order and the price: with one booster and 5000 coins the booster
    // goes and the coins stay, 3500 coins leave 500 after a price of 3000, and 2999 buys nothing.
    struct Case {
        const char* what;
        GameItem id;
        int level;
        int count, coins;
        int unlimitedFromNow;  // 0: none
        Spend spend;
        int countAfter, coinsAfter;
        std::vector<std::string> posts;
    } cases[] = {
        {"unlock level is free", kItemHint, 4, 0, 0, 0, Spend::Free, 0, 0, {}},
        {"timed unlimited is free", kItemLightning, 40, 0, 0, 600, Spend::Free, 0, 0, {}},
        {"timed unlimited that has run out", kItemLightning, 40, 1, 0, -1, Spend::OneBooster, 0, 0,
         {"booster_count_change"}},
        {"one of two", kItemShuffle, 40, 2, 0, 0, Spend::OneBooster, 1, 0, {"booster_count_change"}},
        {"the last one", kItemShuffle, 40, 1, 5000, 0, Spend::OneBooster, 0, 5000, {"booster_count_change"}},
        {"bought for its price", kItemShuffle, 40, 0, 3500, 0, Spend::Coins, 0, 500, {"gold_count_change"}},
        {"too few coins", kItemShuffle, 40, 0, 2999, 0, Spend::NotEnough, 0, 2999, {"show_coins_store"}},
        {"nothing without a price is bought", kItemLivesRefill, 40, 0, 100000, 0, Spend::NotEnough, 0, 100000,
         {"show_coins_store"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store for each row, or the time limit of an earlier row would make a later one
        // free.
        store().useMemory();
        LevelStore::setCurrentLevel(c.level);
        store().setInt(ItemInventory::countKey(c.id), c.count);
        store().setInt("goldCount", c.coins);
        // The end is stored as an absolute second under id + 4, not id, so -1 gives a limit that
        // ran out a second ago.
        if (c.unlimitedFromNow != 0)
            store().setInt(ItemInventory::unlimitedEndKey(c.id + 4), secondsNow() + c.unlimitedFromNow);
        // Asking must change nothing: a booster or coin taken here would show in the counts
        // checked after the real spend.
        EXPECT_EQ(ItemInventory::spendingInLevel(c.id), c.spend);
        PostRecorder posts;
        EXPECT_EQ(ItemInventory::spendInLevel(c.id), c.spend);
        EXPECT_EQ(ItemInventory::count(c.id), c.countAfter);
        EXPECT_EQ(CoinWallet::balance(), c.coinsAfter);
        EXPECT_EQ(posts.posts, c.posts);
    }
}

TEST_F(BoosterSpendingTest, CurveControlPointsBulgeToTheirSide) {
    // A flight of 100 to the right: half way along, pushed 15..35 off the line in steps of 5, the
    // plain form below the line, the upward form above it.
    const engine::Vec2 from(20, 40), to(120, 40);
    for (bool up : {false, true}) {
        std::set<int> offsets;
        for (int i = 0; i < 200; ++i) {
            const auto points = up ? ItemInventory::curveControlPointsUp(from, to)
                                   : ItemInventory::curveControlPoints(from, to);
            for (const engine::Vec2& p : points) {
                EXPECT_NEAR(p.x, 70.0f, 1e-3f);
                const float off = p.y - from.y;
                EXPECT_EQ(off > 0, up) << off;
                offsets.insert(static_cast<int>(std::lround(std::fabs(off))));
            }
        }
        // Equal sets demand that each of the five offsets turns up and no other does, which is why
        // 200 rounds are drawn.
        EXPECT_EQ(offsets, (std::set<int>{15, 20, 25, 30, 35})) << up;
    }
}

TEST_F(BoosterSpendingTest, CurveControlPointsDrawXAndYApart) {
    // On this diagonal a point has x + y = 100 + 50 (share of y - share of x): it leaves 100 only when the
    // two shares are drawn apart.
    const engine::Vec2 from(0, 0), to(100, 100);
    bool differ = false;
    for (int i = 0; i < 50 && !differ; ++i) {
        const auto points = ItemInventory::curveControlPointsUp(from, to);
        // One point off the sum settles it; the 50 rounds allow for draws that happen to agree.
        for (const engine::Vec2& p : points) differ = differ || std::fabs(p.x + p.y - 100.0f) > 1e-3f;
    }
    EXPECT_TRUE(differ);
}

}  // namespace
