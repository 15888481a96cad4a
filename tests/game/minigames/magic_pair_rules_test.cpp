// The magic pair's rules that need no screen: what the tickets pay for, the paid play and the won level.
#include <gtest/gtest.h>

#include "engine/settings_store.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

// Checks the magic pair's ticket arithmetic and stored progress through static functions and the
// settings store, without opening a layer. Eight levels form a loop, and a play costs the tickets
// of its own level. The tests write raw values under the store's keys, call the functions and read
// the state back.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class MagicPairRulesTest : public EngineTest {};

TEST_F(MagicPairRulesTest, PlaysAffordableGivesThePlaysTheRemainderAndTheNextCost) {
    struct Case {
        int tickets;
        int level;
        int plays;
        int remainder;
        int nextCost;
    };
    // 600 at level 2: two rounds of 282 make 16 plays, level 2 takes 32 of the 36 left, and 4
    // remain towards level 3's 34. A 9 passed in directly counts as level 1: 38 less 30 leaves 8,
    // with level 2's 32 next.
    const Case cases[] = {
        {282, 1, 8, 0, 30}, {70, 8, 2, 2, 32}, {29, 1, 0, 29, 30}, {0, 3, 0, 0, 34}, {-4, 1, 0, 0, 30},
        {38, 9, 1, 8, 32},  {600, 2, 17, 4, 34},
    };
    for (const Case& c : cases) {
        const LayerMagicPairStart::Plays p = LayerMagicPairStart::playsAffordable(c.tickets, c.level);
        EXPECT_EQ(p.plays, c.plays) << c.tickets << " at " << c.level;
        EXPECT_EQ(p.remainder, c.remainder) << c.tickets << " at " << c.level;
        EXPECT_EQ(p.nextCost, c.nextCost) << c.tickets << " at " << c.level;
    }
}

TEST_F(MagicPairRulesTest, AStoredLevelOutsideThePathReadsClamped) {
    const int cases[][2] = {{0, 1}, {-3, 1}, {9, 8}, {5, 5}};
    for (const auto& c : cases) {
        store().setInt(LayerMagicPairStart::kLevelKey, c[0]);
        store().setInt(LayerMonkeyRunStart::kLevelKey, c[0]);
        EXPECT_EQ(LayerMagicPairStart::level(), c[1]) << c[0];
        EXPECT_EQ(LayerMonkeyRunStart::level(), c[1]) << c[0];
    }
    // A stored 9 is clamped to 8 before its cost is looked up, which gives level 8's 38.
    store().setInt(LayerMagicPairStart::kLevelKey, 9);
    EXPECT_EQ(LayerMagicPairStart::ticketsForLevel(), 38);
}

TEST_F(MagicPairRulesTest, APaidLevelPlaysFreeUntilItIsWonOrQuit) {
    store().setInt(LayerMagicPairStart::kTicketKey, 40);
    store().setInt(LayerMagicPairStart::kLevelKey, 2);
    ASSERT_TRUE(LayerMagicPairStart::payForPlay());
    EXPECT_EQ(LayerMagicPairStart::tickets(), 8);
    EXPECT_EQ(LayerMagicPairStart::paidLevel(), 2);

    // The board was lost (a kill): the same level plays again without its tickets.
    EXPECT_TRUE(LayerMagicPairStart::payForPlay());
    EXPECT_EQ(LayerMagicPairStart::tickets(), 8);

    LayerMagicPairStart::clearPaidLevel();
    // The 8 tickets left do not reach level 2's 32, and a refused payment must change neither the
    // tickets nor the paid level.
    EXPECT_FALSE(LayerMagicPairStart::payForPlay()) << "a quit board's level is paid again";
    EXPECT_EQ(LayerMagicPairStart::tickets(), 8);
    EXPECT_EQ(LayerMagicPairStart::paidLevel(), 0);
}

TEST_F(MagicPairRulesTest, AWonLevelMovesTheLevelOnAndWaitsForItsFinish) {
    for (int level : {1, 7, 8}) {
        store().setInt(LayerMagicPairStart::kTicketKey, 40);
        store().setInt(LayerMagicPairStart::kLevelKey, level);
        // The win of the round before still waits for its finish; without this reset wonLevel
        // would not read 0.
        store().setInt(LayerMagicPairStart::kLevelFinishKey, 0);
        EXPECT_EQ(LayerMagicPairStart::wonLevel(), 0);
        ASSERT_TRUE(LayerMagicPairStart::payForPlay());
        LayerMagicPairStart::storeLevelWon();
        // The stored level has already moved on, yet wonLevel names the level just won: after
        // winning 8 it gives 8 while level() gives 1.
        EXPECT_EQ(LayerMagicPairStart::wonLevel(), level);
        EXPECT_EQ(LayerMagicPairStart::level(), level == 8 ? 1 : level + 1);
        EXPECT_EQ(LayerMagicPairStart::paidLevel(), 0) << "the next level costs its tickets";
    }
    LayerMagicPairStart::resetProgress();
    EXPECT_EQ(LayerMagicPairStart::wonLevel(), 0);
    EXPECT_EQ(LayerMagicPairStart::level(), 1);
}

}  // namespace
