#include <gtest/gtest.h>

#include <string>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_set.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

class MergeSetTest : public EngineTest {
protected:
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    void SetUp() override {
        EngineTest::SetUp();
        engine::NotificationCenter::instance().addObserver(this, LayerMergeSet::kChangedNotification,
                                                           [this](engine::Object*) { ++changePosts; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeObserver(this, LayerMergeSet::kChangedNotification);
        EngineTest::TearDown();
    }
    // The flags of the stored list, one letter each.
    std::string stored(const char* key) {
        std::string flags;
        for (char c : store().getString(key, "")) {
            if (c != '*') flags += c;
        }
        return flags;
    }
    int changePosts = 0;
};

TEST_F(MergeSetTest, RewardsByLevel) {
    struct Case {
        int level;
        bool reward;
        int coins;
    } cases[] = {{1, false, 0}, {2, false, 0},  {3, true, 500},     {4, false, 0},     {5, true, 0},
                 {6, true, 1800}, {10, true, 12000}, {15, true, 280000}, {16, true, 600000}, {17, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMergeSet::hasReward(c.level), c.reward) << "level " << c.level;
        EXPECT_EQ(LayerMergeSet::rewardCoins(c.level), c.coins) << "level " << c.level;
    }
}

TEST_F(MergeSetTest, DiscoveriesAreStoredOnceAndPostedOnChange) {
    LayerMergeSet::setUnlocked(4, 3, true);
    EXPECT_TRUE(LayerMergeSet::isUnlocked(4, 3));
    EXPECT_FALSE(LayerMergeSet::isUnlocked(4, 4));
    EXPECT_EQ(changePosts, 1);
    const std::string flags = stored(LayerMergeSet::kUnlockKey);
    ASSERT_EQ(flags.size(), 272u);
    EXPECT_EQ(flags.find('1'), 4u * 17 + 3);
    EXPECT_EQ(flags.rfind('1'), 4u * 17 + 3);

    LayerMergeSet::setUnlocked(4, 3, true);  // known already
    EXPECT_EQ(changePosts, 1);
    // Outside the book: reads false, writes nothing.
    LayerMergeSet::setUnlocked(16, 0, true);
    LayerMergeSet::setUnlocked(-1, 0, true);
    EXPECT_FALSE(LayerMergeSet::isUnlocked(16, 0));
    EXPECT_EQ(changePosts, 1);
    EXPECT_EQ(stored(LayerMergeSet::kUnlockKey), flags);

    LayerMergeSet::setClaimed(4, 3, true);
    EXPECT_TRUE(LayerMergeSet::isClaimed(4, 3));
    EXPECT_EQ(stored(LayerMergeSet::kClaimKey).size(), 272u);
}

TEST_F(MergeSetTest, ABrokenPieceReadsClearAndKeepsTheOthers) {
    store().setString(LayerMergeSet::kUnlockKey, "1*x*1*2*1");
    EXPECT_TRUE(LayerMergeSet::isUnlocked(0, 0));
    EXPECT_FALSE(LayerMergeSet::isUnlocked(0, 1));
    EXPECT_TRUE(LayerMergeSet::isUnlocked(0, 2));
    EXPECT_FALSE(LayerMergeSet::isUnlocked(0, 3));
    EXPECT_TRUE(LayerMergeSet::isUnlocked(0, 4));
    EXPECT_EQ(LayerMergeSet::unlocks.size(), 272u);
}

TEST_F(MergeSetTest, BadgeCountsDiscoveredUnclaimedRewardsAndResetClearsThem) {
    if (ItemMergeCell::maxLevels[15] == 0) GTEST_SKIP() << "the chain tables are not in this build";
    for (int level = 1; level <= 5; ++level) LayerMergeSet::setUnlocked(2, level, true);  // rewards at 3 and 5
    LayerMergeSet::setUnlocked(14, 16, true);
    LayerMergeSet::setUnlocked(15, 3, true);
    LayerMergeSet::setUnlocked(15, 5, true);  // the stone reaches level 3 only
    EXPECT_EQ(LayerMergeSet::unclaimedCount(), 4);
    LayerMergeSet::setClaimed(2, 3, true);
    EXPECT_EQ(LayerMergeSet::unclaimedCount(), 3);

    LayerMergeSet::reset();
    EXPECT_EQ(store().getString(LayerMergeSet::kUnlockKey, "x"), "");
    EXPECT_EQ(store().getString(LayerMergeSet::kClaimKey, "x"), "");
    EXPECT_FALSE(LayerMergeSet::isUnlocked(14, 16));
    EXPECT_FALSE(LayerMergeSet::isClaimed(2, 3));
    EXPECT_EQ(LayerMergeSet::unclaimedCount(), 0);
}

TEST_F(MergeSetTest, ViewHeightGrowsWithTheBuildTrack) {
    const int heights[] = {3699, 4694, 5687, 6806, 6806, 6806};
    for (int build = 0; build < 6; ++build) {
        store().setInt(LayerMergeBuild::kIndexKey, build);
        EXPECT_EQ(LayerMergeSet::viewHeight(), heights[build]) << "build " << build;
    }
}

}  // namespace
