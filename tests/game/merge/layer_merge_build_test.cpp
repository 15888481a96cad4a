/*
 * Exercises the rules behind the builds without opening a screen: the part tables, the flags saved
 * as text, the ready list and the reset. The current build is read from the settings store, while
 * the selected build, the held flags and the ready list are static state of the game classes. The
 * flags of one build are held at a time, so loadFinished() comes before a direct change to them,
 * and saveFinished() after it.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/layer_merge_build.h"
#include "game/services/stored_settings.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

class MergeBuildTest : public EngineTest {
protected:
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    void setBuild(int b) { store().setInt(LayerMergeBuild::kIndexKey, b); }
    int finishPosts() const { return finishPosts_; }
    void SetUp() override {
        EngineTest::SetUp();
        // The callback captures this, so TearDown() has to remove it; left registered, a later
        // post would write to a destroyed fixture.
        engine::NotificationCenter::instance().addObserver(this, LayerMergeBuild::kItemFinishNotification,
                                                           [this](engine::Object*) { ++finishPosts_; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeObserver(this, LayerMergeBuild::kItemFinishNotification);
        EngineTest::TearDown();
    }

private:
    int finishPosts_ = 0;
};

TEST_F(MergeBuildTest, TablesHoldEachBuildsPartsAtLevelFiveOrMore) {
    // The first and last parts pin both ends of each build's row. The counts 13, 15, 20, 23 and 29
    // add up to 100, and slots past a build's count hold (0, 0), as slot 13 does for build 0.
    const int firstParts[5][2] = {{1, 5}, {6, 5}, {6, 9}, {6, 7}, {13, 9}};
    const int lastParts[5][2] = {{5, 9}, {1, 7}, {9, 9}, {11, 9}, {13, 15}};
    EXPECT_EQ(std::accumulate(LayerMergeBuild::counts.begin(), LayerMergeBuild::counts.end(), 0), 100);
    for (int b = 0; b < LayerMergeBuild::kBuildCount; ++b) {
        const auto& items = LayerMergeBuild::buildItems[b];
        const int n = LayerMergeBuild::counts[b];
        EXPECT_EQ(items[0], std::pair(firstParts[b][0], firstParts[b][1])) << "build " << b;
        EXPECT_EQ(items[n - 1], std::pair(lastParts[b][0], lastParts[b][1])) << "build " << b;
        for (int j = 0; j < LayerMergeBuild::kSlots; ++j) {
            if (j < n) {
                EXPECT_GE(items[j].second, 5) << "build " << b << " part " << j;
            } else {
                EXPECT_EQ(items[j], std::pair(0, 0)) << "build " << b << " slot " << j;
            }
        }
    }
    EXPECT_EQ(LayerMergeBuild::rewardCoins[4], 1000000);
}

TEST_F(MergeBuildTest, ChainCountAndSizeFollowTheCurrentBuild) {
    // Indexes past the last build, here 5 and 9, read as build 4: 8 chains and 29 parts.
    struct Case {
        int build;
        int chains;
        int size;
    } cases[] = {{0, 8, 13}, {1, 10, 15}, {2, 12, 20}, {3, 14, 23}, {4, 8, 29}, {5, 8, 29}, {9, 8, 29}};
    for (const Case& c : cases) {
        setBuild(c.build);
        EXPECT_EQ(LayerMergeBuild::unlockedChainCount(), c.chains) << "build " << c.build;
        EXPECT_EQ(LayerMergeBuild::currentBuildSize(), c.size) << "build " << c.build;
    }
}

TEST_F(MergeBuildTest, FlagsLoadPiecesAndSaveTwentyNine) {
    store().setString("merge_build_finished2", "1*0*1");
    // Counting build 2 leaves its flags in finished, filled up to 29 entries with false where the
    // text has no piece.
    EXPECT_EQ(LayerMergeBuild::finishedCount(2), 2);
    ASSERT_EQ(LayerMergeBuild::finished.size(), 29u);
    EXPECT_TRUE(LayerMergeBuild::isPartFinished(2, 0));
    EXPECT_FALSE(LayerMergeBuild::isPartFinished(2, 1));
    EXPECT_TRUE(LayerMergeBuild::isPartFinished(2, 2));
    EXPECT_EQ(std::count(LayerMergeBuild::finished.begin() + 3, LayerMergeBuild::finished.end(), true), 0);

    // Only a piece that reads 1 is a placed part; a broken text reads as nothing placed.
    store().setString("merge_build_finished1", "2*x*1*-1");
    EXPECT_EQ(LayerMergeBuild::finishedCount(1), 1);
    EXPECT_TRUE(LayerMergeBuild::isPartFinished(1, 2));
    store().setString("merge_build_finished0", "garbage");
    EXPECT_EQ(LayerMergeBuild::finishedCount(0), 0);
    // Unlike the build size, the count does not fall back to build 4 for an index past the end.
    EXPECT_EQ(LayerMergeBuild::finishedCount(5), 0);

    // The counts above have read other builds, so build 2 is loaded again before its slot is set
    // and saved.
    LayerMergeBuild::loadFinished(2);
    LayerMergeBuild::finished[28] = true;
    LayerMergeBuild::saveFinished();
    EXPECT_EQ(store().getString("merge_build_finished2"),
              "1*0*1*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*1");
    // Slot 28 lies past build 2's 20 parts: it does not count.
    EXPECT_EQ(LayerMergeBuild::finishedCount(2), 2);
}

TEST_F(MergeBuildTest, OpenBuildItemsAreUnplacedPartsOfTheCurrentBuild) {
    setBuild(0);
    store().setString("merge_build_finished0", "1*0");
    // Flags are stored for build 0 alone. (1, 5) is closed there because its part is placed, and
    // closed under build 1 because it is no part of that build. Index 5 opens nothing, not even
    // (14, 16), which is open under build 4.
    struct Case {
        int build;
        int type;
        int level;
        bool open;
    } cases[] = {
        {0, 1, 5, false},  // part 0, placed
        {0, 1, 7, true},   {0, 5, 9, true},  {0, 5, 7, false},  // not a part of build 0
        {0, 1, 4, false},  {1, 5, 11, true}, {1, 1, 5, false},  {4, 14, 16, true},
        {5, 14, 16, false},  // past the last build
    };
    for (const Case& c : cases) {
        setBuild(c.build);
        EXPECT_EQ(LayerMergeBuild::isOpenBuildItem(c.type, c.level), c.open)
            << "build " << c.build << " item " << c.type << "/" << c.level;
    }
}

TEST_F(MergeBuildTest, ReadyListHoldsEachPairOnceAndLosesItWhenItsPartIsPlaced) {
    setBuild(0);
    ItemMergeBuildIcon::addReadyItem(3, 6);
    ItemMergeBuildIcon::addReadyItem(3, 6);  // a second equal item
    ItemMergeBuildIcon::addReadyItem(1, 4);  // below level 5
    ItemMergeBuildIcon::addReadyItem(6, 5);  // build 1's
    ASSERT_EQ(ItemMergeBuildIcon::finishedItems, (std::vector<std::pair<int, int>>{{3, 6}}));
    EXPECT_TRUE(LayerMergeBuild::hasReadyItems());
    // 7 is brought down to the last build, 4. The list still holds (3, 6), but hasReadyItems()
    // also needs the selected build to be the current one, 0.
    LayerMergeBuild::setSelectedBuild(7);
    EXPECT_EQ(LayerMergeBuild::selectedBuild(), 4);
    EXPECT_FALSE(LayerMergeBuild::hasReadyItems());  // the shown build is another
    LayerMergeBuild::setSelectedBuild(0);

    // A pair that is not in the list posts no notification; removing (3, 6) posts one.
    ItemMergeBuildIcon::removeReadyItem(3, 7);
    EXPECT_EQ(finishPosts(), 0);
    ItemMergeBuildIcon::removeReadyItem(3, 6);
    EXPECT_EQ(finishPosts(), 1);
    EXPECT_TRUE(ItemMergeBuildIcon::finishedItems.empty());

    // Once its part is placed the item is no longer wanted.
    LayerMergeBuild::loadFinished(0);
    LayerMergeBuild::finished[2] = true;
    LayerMergeBuild::saveFinished();
    ItemMergeBuildIcon::addReadyItem(3, 6);
    EXPECT_TRUE(ItemMergeBuildIcon::finishedItems.empty());
    EXPECT_FALSE(LayerMergeBuild::isOpenBuildItem(3, 6));
}

TEST_F(MergeBuildTest, APartWithoutItsItemIsNotPlaced) {
    setBuild(0);
    // The list names (1, 7), but the test puts no such item on a board or in the storage, so
    // placePart(1) has nothing to take. The refusal must leave the flags, the saved text and the
    // list as they were.
    ItemMergeBuildIcon::addReadyItem(1, 7);
    EXPECT_FALSE(LayerMergeBuild::placePart(1));
    EXPECT_EQ(LayerMergeBuild::currentFinishedCount(), 0);
    EXPECT_EQ(store().getString("merge_build_finished0"), "");
    EXPECT_EQ(ItemMergeBuildIcon::finishedItems.size(), 1u);
    EXPECT_FALSE(LayerMergeBuild::placePart(13));  // past build 0's parts
}

TEST_F(MergeBuildTest, ResetClearsEveryBuildAndTheHeldFlags) {
    setBuild(3);
    store().setInt(LayerMergeBuild::kAllKey, 1);
    for (int b = 0; b < 5; ++b) store().setString(numberedKey("merge_build_finished", b), "1*1*1");
    // The count also loads build 3's flags into finished, so the reset has to clear the held flags
    // as well as the saved texts.
    EXPECT_EQ(LayerMergeBuild::currentFinishedCount(), 3);
    LayerMergeBuild::resetProgress();
    EXPECT_EQ(LayerMergeBuild::currentBuild(), 0);
    EXPECT_EQ(store().getInt(LayerMergeBuild::kAllKey, -1), 0);
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(store().getString(numberedKey("merge_build_finished", b), "x"), "") << b;
        EXPECT_EQ(LayerMergeBuild::finishedCount(b), 0) << b;
    }
}

}  // namespace
