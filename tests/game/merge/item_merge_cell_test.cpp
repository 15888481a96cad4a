/*
 * Checks the rules of a single merge item without opening a board: sprite names, price and limit
 * tables, the level-up draw and the timed bubble records. Most tests call static members of
 * ItemMergeCell directly; the level-up test builds real cells in the fixture's scene. Two kinds of
 * shared state steer the results: the build index in the settings store, which decides how many
 * chains are open, and the seeded random generator. Tests that depend on either set it before the
 * call under test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_build.h"
#include "game/services/game_clock.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class MergeCellTest : public EngineTest {
protected:
    // Builds a cell with no callback or owner (nullptr) at column 0, row 0, and hands it to the
    // scene, so callers keep a plain pointer and delete nothing.
    ItemMergeCell* cellWith(int type, int level) {
        ItemMergeCell* c = ItemMergeCell::create();
        c->initCell(type, level, nullptr, 0, 0);
        scene()->addChild(c);
        return c;
    }
};

TEST_F(MergeCellTest, SpriteNamesOfChainsAndLevels) {
    const struct {
        int type, level;
        const char* name;
    } cases[] = {
        {4, 3, "odbc/hey/4_flower3.png"},    {1, 7, "odbc/hey/1_sand7.png"},
        {14, 16, "odbc/hey/14_adventure16.png"}, {15, 2, "odbc/hey/15_magicstone2.png"},
        {11, 9, "odbc/hey/11_swimring9.png"}, {0, 5, "odbc/hey/null.png"},
        {3, 0, "odbc/hey/null.png"},         {3, -2, "odbc/hey/null.png"},
        {16, 1, "odbc/hey/null.png"},
    };
    // Types 0 and 16 and levels below 1 must fall back to the null sprite name instead of forming
    // a path that has no frame.
    for (const auto& c : cases) EXPECT_EQ(ItemMergeCell::spriteName(c.type, c.level), c.name) << c.type << "/" << c.level;
}

TEST_F(MergeCellTest, TheFrameListHoldsEveryChainAndLevelForAStrictCache) {
    auto& cache = engine::SpriteFrameCache::instance();
    ItemMergeCell::addSpriteFrames();
    // Strict mode must come after the frame list is added. EXPECT checks don't abort the test, so
    // the line that switches it off again is reached even when a lookup fails; the cache is a
    // shared instance.
    cache.setStrict(true);
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded(ItemMergeCell::kFrameList));
    int frames = 0;
    // Starts at 1 because type 0 has no sprites of its own and maps to the null name.
    for (int type = 1; type < ItemMergeCell::kTypeCount; ++type) {
        for (int level = 1; level <= ItemMergeCell::maxLevels[static_cast<size_t>(type)]; ++level) {
            EXPECT_NE(cache.getSpriteFrameByName(ItemMergeCell::spriteName(type, level)), nullptr) << type << "/" << level;
            ++frames;
        }
    }
    EXPECT_EQ(frames, 167);
    EXPECT_NE(cache.getSpriteFrameByName("odbc/hey/null.png"), nullptr);
    EXPECT_FALSE(cache.hasSpriteFrame("odbc/hey/1_sand8.png"));
    cache.setStrict(false);
}

TEST_F(MergeCellTest, BubbleSourcesPricesAndStoneLimits) {
    int sources = 0;
    for (int type = 0; type < ItemMergeCell::kTypeCount; ++type) {
        for (int level = 0; level < ItemMergeCell::kLevelCount; ++level) {
            if (!ItemMergeCell::isBubbleSource(type, level)) continue;
            ++sources;
            // The price table is indexed by level alone, so a level that any chain marks as a
            // bubble source needs a price above 0.
            EXPECT_GT(ItemMergeCell::buyPrices[static_cast<size_t>(level)], 0) << type << "/" << level;
        }
    }
    EXPECT_EQ(sources, 27);
    EXPECT_TRUE(ItemMergeCell::isBubbleSource(13, 14));
    EXPECT_FALSE(ItemMergeCell::isBubbleSource(7, 9));
    EXPECT_TRUE(ItemMergeCell::isBubbleSource(2, 5));
    EXPECT_EQ(ItemMergeCell::buyPrices[5], 4000);
    EXPECT_EQ(ItemMergeCell::sellPrices[1], 20);
    EXPECT_EQ(ItemMergeCell::sellPrices[16], 50000);
    // Pairs of stone level and highest item level it can copy. Levels 0 and 4 lie outside the
    // stones' range and give 0, which means no copy.
    const int limits[][2] = {{0, 0}, {1, 8}, {2, 10}, {3, 12}, {4, 0}};
    for (const auto& l : limits) EXPECT_EQ(ItemMergeCell::stoneCopyLimit(l[0]), l[1]) << l[0];
}

TEST_F(MergeCellTest, OpenChainsByBuildIndex) {
    // Pairs of build index and open chains. The count grows by two per index up to 3, and index 4
    // drops back to 8.
    const int counts[][2] = {{0, 8}, {1, 10}, {2, 12}, {3, 14}, {4, 8}};
    for (const auto& c : counts) {
        store().setInt(LayerMergeBuild::kIndexKey, c[0]);
        EXPECT_EQ(ItemMergeCell::openChainCount(), c[1]) << "build index " << c[0];
    }
}

// Below its top an item gains a level in its own chain. At the top it also gains a level but moves
// to a drawn open chain long enough to hold it: level-14 tasty needs a chain with level 15, so it
// fails with 8 chains open and lands in 13 or 14 with 14 open.
TEST_F(MergeCellTest, LevelUpBelowAndAtTheTopOfAChain) {
    const struct {
        const char* what;
        int buildIndex, type, level;
        bool merges;
        int newLevel;
        std::set<int> chains;  // the chains the result may land in
    } cases[] = {
        {"chair below its top", 0, 2, 4, true, 5, {2}},
        {"sand at its top, index 0", 0, 1, 7, true, 8, {2, 3, 4, 5, 6, 7, 8}},
        {"sand at its top, index 4", 4, 1, 7, true, 8, {2, 3, 4, 5, 6, 7, 8}},
        {"sand at its top, index 3", 3, 1, 7, true, 8, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"tasty at its top with 8 chains", 0, 8, 14, false, 14, {8}},
        {"tasty at its top with 14 chains", 3, 8, 14, true, 15, {13, 14}},
        {"adventure at level 16", 3, 14, 16, false, 16, {14}},
    };
    for (const auto& c : cases) {
        store().setInt(LayerMergeBuild::kIndexKey, c.buildIndex);
        std::set<int> seen;
        // Forty fixed seeds make the draw repeatable while still varying it. The chain set lists
        // what is allowed, not what must turn up.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            engine::Random::seed(seed);
            ItemMergeCell* cell = cellWith(c.type, c.level);
            EXPECT_EQ(cell->levelUp(), c.merges) << c.what;
            EXPECT_EQ(cell->level(), c.newLevel) << c.what;
            EXPECT_EQ(c.chains.count(cell->type()), 1u) << c.what << ": chain " << cell->type();
            seen.insert(cell->type());
        }
        if (c.chains.size() > 1) {
            EXPECT_GE(seen.size(), 2u) << c.what << ": the draw always lands in one chain";
        }
    }
}

TEST_F(MergeCellTest, BubbleRecordsLiveSixtySecondsAndSaveOnlyTheLiveOnes) {
    const int now = secondsNow();
    // A record is column*row*end second. These three end in 45 seconds, ended a second ago, and
    // end 90 seconds ahead, which is beyond a bubble's life and so counts as dead.
    store().setString(ItemMergeCell::kBubblesKey, std::to_string(1) + "*2*" + std::to_string(now + 45) + "*3*4*" +
                                                      std::to_string(now - 1) + "*0*0*" + std::to_string(now + 90));
    ItemMergeCell::loadBubbles();
    ASSERT_EQ(ItemMergeCell::bubblesEndTime.size(), 3u);
    EXPECT_EQ(ItemMergeCell::bubbleSecondsLeft(1, 2), 45);
    EXPECT_TRUE(ItemMergeCell::hasLiveBubbleRecord(1, 2));
    EXPECT_EQ(ItemMergeCell::bubbleSecondsLeft(3, 4), 0);
    EXPECT_FALSE(ItemMergeCell::hasLiveBubbleRecord(3, 4));
    EXPECT_EQ(ItemMergeCell::bubbleSecondsLeft(0, 0), 0);  // more than 60 s ahead
    EXPECT_FALSE(ItemMergeCell::hasLiveBubbleRecord(0, 0));
    // Loading keeps the dead records in memory; this call removes them and writes the survivors
    // back, without a trailing separator.
    ItemMergeCell::dropExpiredBubbles();
    EXPECT_EQ(store().getString(ItemMergeCell::kBubblesKey), "1*2*" + std::to_string(now + 45));
}

}  // namespace
