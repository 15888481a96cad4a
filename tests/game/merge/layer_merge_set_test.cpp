/*
 * Checks the book of discovered pieces and the rewards it pays. LayerMergeSet keeps two static
 * flag lists, discovered and claimed, stores them as text and posts a notification when a flag
 * changes; the icon's badge counts what is discovered, has a reward and is not yet claimed.
 * Pressing a reward button sets the claimed flag, grants chests at once and lets a popup bring the
 * coins. The build index decides which rows the book shows. Discoveries are set before a button or
 * book is made, because its look is taken from the flags.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_reward_popup.h"
#include "game/merge/node_merge_chest.h"
#include "game/services/reward_journal.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_set.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

class MergeSetTest : public EngineTest {
protected:
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    void SetUp() override {
        EngineTest::SetUp();
        // The observer is registered under this fixture and its callback counts into it. TearDown
        // must remove it, since the notification center is a singleton and would go on calling a
        // destroyed object.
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
            // Each flag is a single character, so without the separators the position in the
            // result is the index of the flag.
            if (c != '*') flags += c;
        }
        return flags;
    }
    // Counts from the start of the test and is not reset in between, so a test with several steps
    // compares it with an earlier value.
    int changePosts = 0;
};

TEST_F(MergeSetTest, RewardsByLevel) {
    // Level 5 has a reward but no coins, so rewardCoins being 0 does not mean that there is
    // nothing to claim. Level 17 lies past the last level and gives neither.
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
    // 16 chains of 17 levels, 0 to 16, make 272 flags. Chain 4 at level 3 is flag 4 x 17 + 3 = 71,
    // and finding the same place from both ends shows that no other flag is set.
    ASSERT_EQ(flags.size(), 272u);
    EXPECT_EQ(flags.find('1'), 4u * 17 + 3);
    EXPECT_EQ(flags.rfind('1'), 4u * 17 + 3);

    LayerMergeSet::setUnlocked(4, 3, true);  // known already
    EXPECT_EQ(changePosts, 1);
    // Outside the book: reads false, writes nothing.
    LayerMergeSet::setUnlocked(16, 0, true);
    // Unchecked, chain 16 would be flag 272, one past the end, and chain -1 would be flag -17.
    LayerMergeSet::setUnlocked(-1, 0, true);
    EXPECT_FALSE(LayerMergeSet::isUnlocked(16, 0));
    EXPECT_EQ(changePosts, 1);
    EXPECT_EQ(stored(LayerMergeSet::kUnlockKey), flags);

    LayerMergeSet::setClaimed(4, 3, true);
    EXPECT_TRUE(LayerMergeSet::isClaimed(4, 3));
    // Claims have their own key and a list of the same length, so one index serves both lists.
    EXPECT_EQ(stored(LayerMergeSet::kClaimKey).size(), 272u);
}

TEST_F(MergeSetTest, ABrokenPieceReadsClearAndKeepsTheOthers) {
    // Just the piece 1 counts as set. The x and the 2 read as clear but keep their places, so the
    // flags behind them do not move, and the short text is filled up to the full 272.
    store().setString(LayerMergeSet::kUnlockKey, "1*x*1*2*1");
    EXPECT_TRUE(LayerMergeSet::isUnlocked(0, 0));
    EXPECT_FALSE(LayerMergeSet::isUnlocked(0, 1));
    EXPECT_TRUE(LayerMergeSet::isUnlocked(0, 2));
    EXPECT_FALSE(LayerMergeSet::isUnlocked(0, 3));
    EXPECT_TRUE(LayerMergeSet::isUnlocked(0, 4));
    EXPECT_EQ(LayerMergeSet::unlocks.size(), 272u);
}

TEST_F(MergeSetTest, BadgeCountsDiscoveredUnclaimedRewardsAndResetClearsThem) {
    for (int level = 1; level <= 5; ++level) LayerMergeSet::setUnlocked(2, level, true);  // rewards at 3 and 5
    LayerMergeSet::setUnlocked(14, 16, true);
    LayerMergeSet::setUnlocked(15, 3, true);
    LayerMergeSet::setUnlocked(15, 5, true);  // the stone reaches level 3 only
    // Chain 2 adds two, for levels 3 and 5, chain 14 adds one at level 16 and chain 15 adds one at
    // level 3. Levels 1, 2 and 4 have no reward, and chain 15 at level 5 is beyond its top.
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
    // The height grows with builds 1, 2 and 3, the ones that add two rows each, and stays at 6806
    // from then on.
    const int heights[] = {3699, 4694, 5687, 6806, 6806, 6806};
    for (int build = 0; build < 6; ++build) {
        store().setInt(LayerMergeBuild::kIndexKey, build);
        EXPECT_EQ(LayerMergeSet::viewHeight(), heights[build]) << "build " << build;
    }
}

}  // namespace

namespace {

class MergeSetScreenTest : public MergeSetTest {
protected:
    // A reward button of a book cell on the running scene.
    NodeMergeSetReward* rewardButton(int chain, int level) {
        NodeMergeSetReward* button = NodeMergeSetReward::create();
        // Both failures give a null pointer, so callers check the result before using it.
        if (!button || !button->initFor(chain, level)) return nullptr;
        button->setPosition(engine::Vec2(360, 640));
        scene()->addChild(button);
        // The button takes its look from the flags at this moment; discover or claim the cell
        // before asking for the button.
        button->refresh();
        return button;
    }
};

TEST_F(MergeSetScreenTest, ClaimsPayTheirLevelsRewardOnce) {
    // Coin levels come with two chests, level 5 with three chests and no coins.
    struct Case {
        int chain;
        int level;
        int coins;
        int chests;
    } cases[] = {{4, 3, 500, 2}, {2, 6, 1800, 2}, {14, 16, 600000, 2}, {7, 5, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chain " << c.chain << " level " << c.level);
        // Each case starts with an empty store, and the statics are dropped as well because they
        // would still hold the flags of the case before. The chest count is compared as a plain
        // number and relies on this.
        store().useMemory();
        LayerMergeSet::resetStatics();
        LayerMergeSet::setUnlocked(c.chain, c.level, true);
        NodeMergeSetReward* button = rewardButton(c.chain, c.level);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->button()->isEnabled());
        EXPECT_FALSE(button->greyIcon()->isVisible());
        const int coins = CoinWallet::balance();
        // Read after setUnlocked, which posts too, so that the difference below belongs to the
        // claim alone.
        const int posts = changePosts;
        ASSERT_TRUE(press(button->button()));
        EXPECT_TRUE(LayerMergeSet::isClaimed(c.chain, c.level));
        EXPECT_EQ(changePosts, posts + 1);
        // The chests are there right after the press, before the popup has run; the coins are
        // checked once it is over.
        EXPECT_EQ(NodeMergeChest::count(0), c.chests);
        EXPECT_FALSE(button->button()->isEnabled());
        // A second press, and the popup's flight: the reward comes once.
        press(button->button());
        advance(8.0);
        EXPECT_EQ(CoinWallet::balance(), coins + c.coins);
        EXPECT_EQ(NodeMergeChest::count(0), c.chests);
        EXPECT_EQ(scene()->getChildByName(NodeMergeSetReward::kRewardPopupName), nullptr);
        // The next case puts its button at the same place, so this one has to go first.
        button->removeFromParent();
    }
}

TEST_F(MergeSetScreenTest, TheItemOfLevelFiveIsOnlyShown) {
    LayerMergeSet::setUnlocked(7, 5, true);
    NodeMergeSetReward* button = rewardButton(7, 5);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(press(button->button()));
    auto* popup = scene()->getChildByName<ItemRewardPopup>(NodeMergeSetReward::kRewardPopupName);
    ASSERT_NE(popup, nullptr);
    // The popup shows item 32 as the picture of the reward. It must reach neither the inventory
    // nor the journal, or the player would get it on top of the three chests.
    EXPECT_EQ(popup->getReward(0).item, static_cast<GameItem>(32));
    advance(8.0);
    // The chest is the grant: the item writes nothing of its own.
    EXPECT_FALSE(store().has(ItemInventory::countKey(32)));
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_EQ(NodeMergeChest::count(0), 3);
}

TEST_F(MergeSetScreenTest, UndiscoveredAndClaimedCellsTakeNoPress) {
    LayerMergeSet::setUnlocked(3, 6, true);
    LayerMergeSet::setClaimed(3, 6, true);
    NodeMergeSetReward* claimed = rewardButton(3, 6);
    NodeMergeSetReward* locked = rewardButton(3, 9);
    ASSERT_NE(claimed, nullptr);
    ASSERT_NE(locked, nullptr);
    // Grey marks an undiscovered cell. A claimed one is told apart by its animation, which stands
    // still at frame 1.
    EXPECT_FALSE(claimed->greyIcon()->isVisible());
    EXPECT_TRUE(locked->greyIcon()->isVisible());
    EXPECT_EQ(claimed->timeline()->getCurrentFrame(), 1);
    EXPECT_FALSE(claimed->timeline()->isPlaying());
    const int coins = CoinWallet::balance();
    // The results of these presses are not checked; what matters is that no coins arrive and no
    // flag is set. Level 6 would pay 1800 if a claim could be repeated.
    press(claimed->button());
    press(locked->button());
    advance(8.0);
    EXPECT_EQ(CoinWallet::balance(), coins);
    EXPECT_FALSE(LayerMergeSet::isClaimed(3, 9));
}

TEST_F(MergeSetScreenTest, BookShowsTheRowsOfTheBuildTrack) {
    // Rows 9..14 (1-based) come two by two with builds 1, 2 and 3.
    const bool shown[4][6] = {{false, false, false, false, false, false},
                              {true, true, false, false, false, false},
                              {true, true, true, true, false, false},
                              {true, true, true, true, true, true}};
    for (int build = 0; build < 4; ++build) {
        store().setInt(LayerMergeBuild::kIndexKey, build);
        LayerMergeSet* book = LayerMergeSet::openOn(scene());
        ASSERT_NE(book, nullptr);
        // A second call returns the open book instead of stacking another one on the scene.
        EXPECT_EQ(LayerMergeSet::openOn(scene()), book);
        for (int r = 1; r <= 15; ++r) {
            // Rows that the build does not show exist as well; they are hidden, not left out.
            ASSERT_NE(book->row(r), nullptr) << r;
        }
        for (int r = 9; r <= 14; ++r) EXPECT_EQ(book->row(r)->isVisible(), shown[build][r - 9]) << build << " " << r;
        EXPECT_TRUE(book->row(8)->isVisible());
        EXPECT_TRUE(book->row(15)->isVisible());
        // The shown rows stack from the top of the book, in order, each below the one before, and
        // all of them inside it: none lies out of reach of the scroll.
        auto* scroll = static_cast<engine::ScrollView*>(book->scrollView());
        const float height = scroll->getInnerContainerSize().height;
        EXPECT_GE(height, static_cast<float>(LayerMergeSet::viewHeight()));
        float above = height;
        for (int r = 1; r <= 15; ++r) {
            if (!book->row(r)->isVisible()) continue;
            const float y = book->row(r)->getPosition().y;
            EXPECT_LT(y, above) << build << " " << r;
            // The cell of the chain's top level is taken as the lowest point of a row. Its
            // position is relative to the row, so it is added to the row's y to get the limit for
            // the next row.
            engine::Node* lastCell = book->cell(r, ItemMergeCell::maxLevels[static_cast<std::size_t>(r)]);
            ASSERT_NE(lastCell, nullptr) << r;
            above = y + lastCell->getPosition().y;
            EXPECT_GT(above, 0) << build << " " << r;
        }
        // The book opens at its first row.
        EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, scroll->getContentSize().height - height);
        advance(0.5);
        ASSERT_TRUE(press(book->closeButton()));
        advance(0.4);
        // The closed book must be gone from the scene, or the next pass would be handed this one,
        // laid out for the old build.
        EXPECT_EQ(scene()->getChildByName(LayerMergeSet::kNodeName), nullptr) << build;
    }
    // Two for each of the four passes.
    EXPECT_EQ(sounds("aad_met_back"), 8);
}

TEST_F(MergeSetScreenTest, IconBadgeCountsUnclaimedRewardsAndOpensTheBook) {
    engine::Node* iconNode = engine::Layout::loadNode("layouts/merge_set_icon.json");
    ASSERT_NE(iconNode, nullptr);
    iconNode->setPosition(engine::Vec2(100, 1100));
    scene()->addChild(iconNode);
    ItemSetIcon* icon = ItemSetIcon::attach(iconNode, scene());
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->badge()->isVisible());
    // Runs only where the level table gives chain 4 any levels.
    if (ItemMergeCell::maxLevels[4] != 0) {
        LayerMergeSet::setUnlocked(4, 3, true);
        LayerMergeSet::setUnlocked(4, 4, true);  // no reward
        // The unlocks reach the badge without a call from here, while the reset below is followed
        // by an explicit refresh.
        EXPECT_TRUE(icon->badge()->isVisible());
        EXPECT_EQ(icon->badgeLabel()->getString(), "1");
        LayerMergeSet::reset();
        icon->refresh();
        EXPECT_FALSE(icon->badge()->isVisible());
    }
    ASSERT_TRUE(press(icon->button()));
    EXPECT_NE(scene()->getChildByName(LayerMergeSet::kNodeName), nullptr);
    EXPECT_EQ(sounds("aad_far_if"), 1);
}

TEST_F(MergeSetScreenTest, BookCellsShowDiscoveriesAndTheirRewards) {
    LayerMergeSet::setUnlocked(4, 3, true);
    LayerMergeSet::setUnlocked(4, 4, true);
    LayerMergeSet* book = LayerMergeSet::openOn(scene());
    ASSERT_NE(book, nullptr);
    engine::Node* found = book->cell(4, 3);
    engine::Node* hidden = book->cell(4, 5);
    ASSERT_NE(found, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(engine::Layout::child(found, "picture")->isVisible());
    EXPECT_FALSE(engine::Layout::child(found, "cellLockMark")->isVisible());
    EXPECT_FALSE(engine::Layout::child(hidden, "picture")->isVisible());
    EXPECT_TRUE(engine::Layout::child(hidden, "cellLockMark")->isVisible());
    EXPECT_EQ(engine::Layout::childByPath<engine::Text>(found, "levelLabelHolder/Text")->getString(), "3");
    // Rewards at levels 3 and 5 to the chain's top only.
    EXPECT_EQ(book->reward(4, 4), nullptr);
    EXPECT_EQ(book->reward(15, 5), nullptr);
    ASSERT_NE(book->reward(4, 5), nullptr);
    // Level 5 has a reward but is not discovered, so its button exists and stays disabled. Level 4
    // has no reward and gets no button even though it is discovered.
    EXPECT_FALSE(book->reward(4, 5)->button()->isEnabled());
    NodeMergeSetReward* reward = book->reward(4, 3);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getPosition(), engine::Vec2(5, 95));
    // A reward that can be claimed plays its animation, in contrast to the still frame of a
    // claimed one.
    EXPECT_TRUE(reward->timeline()->isPlaying());
    EXPECT_TRUE(reward->button()->isEnabled());
}

}  // namespace
