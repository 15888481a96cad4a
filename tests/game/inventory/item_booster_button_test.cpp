/*
 * Checks how a pre-level booster is spent, chosen, bought and dropped, first through the static
 * calls alone and then by taps on a button in a running scene. The choices live in static flags of
 * LayerLevelStart, while counts, coins and the ends of unlimited periods go through the inventory,
 * the wallet and the settings store. The button reads all of these, so a test sets the level, the
 * counts and the coins first and builds the button afterwards. A tap then travels through the
 * director to the button, and the test compares the visible parts with the shared state.
 */
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/app/game_statics.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_booster_button.h"
#include "game/inventory/item_inventory.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

class BoosterUseTest : public EngineTest {};

TEST_F(BoosterUseTest, UseOneTakesOneUnlessNoneIsOwnedOrAnUnlimitedPeriodRuns) {
    struct Case {
        const char* what;
        GameItem item;
        int owned;
        int unlimitedSeconds;  // 0: none; negative: one that has ended
        // Both the value returned by useOne and the stored count afterwards. It is the number
        // left, not a sign of success: with none owned it is 0, just as after spending the last
        // one.
        int left;
    } cases[] = {
        {"owned", kItemLightning, 2, 0, 1},
        {"the last one", kItemPreLevel6, 1, 0, 0},
        {"none owned", kItemPreLevel5, 0, 0, 0},
        {"unlimited running", kItemLightning, 3, 600, 3},
        {"unlimited running, none owned", kItemPreLevel4, 0, 600, 0},
        {"unlimited ended", kItemPreLevel4, 3, -60, 2},
    };
    for (const Case& c : cases) {
        engine::SettingsStore::instance().useMemory();
        engine::SettingsStore::instance().setInt(ItemInventory::countKey(c.item), c.owned);
        // The timed item of a pre-level booster has an id four higher, so item 3 is free while the
        // period of item 7 runs.
        const GameItem timed = static_cast<GameItem>(c.item + 4);
        if (c.unlimitedSeconds > 0) ItemInventory::addUnlimitedTime(timed, c.unlimitedSeconds);
        // An ended period is written straight to the store, because a grant counts from the
        // present or later and could not leave an end 60 seconds in the past.
        if (c.unlimitedSeconds < 0)
            engine::SettingsStore::instance().setInt(ItemInventory::unlimitedEndKey(timed),
                                                     secondsNow() + c.unlimitedSeconds);
        EXPECT_EQ(ItemBoosterButton::useOne(c.item), c.left) << c.what;
        EXPECT_EQ(ItemInventory::count(c.item), c.left) << c.what;
    }
}

TEST_F(BoosterUseTest, ChoicesAreKeptByBoosterAndClearedTogether) {
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
    for (int item = 3; item <= 6; ++item) EXPECT_FALSE(LayerLevelStart::isSelected(item)) << item;
    LayerLevelStart::setSelected(kItemPreLevel5, true);
    // The flags are indexed by id less 3, so booster 5 uses slot 2 of the four.
    EXPECT_TRUE(LayerLevelStart::isSelect[2]);
    EXPECT_TRUE(LayerLevelStart::isSelected(kItemPreLevel5));
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel6));
    // Items that are not pre-level boosters have no flag.
    for (int item : {2, 7, -1, 42}) {
        // Ids 2 and 7 lie just outside the range 3 to 6 and would give the indexes -1 and 4, so
        // both calls have to check the id before they touch the array.
        LayerLevelStart::setSelected(item, true);
        EXPECT_FALSE(LayerLevelStart::isSelected(item)) << item;
    }
    // Shows that the four refused ids changed no neighbouring flag: only the choice made for
    // booster 5 is set.
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{false, false, true, false}));

    LayerLevelStart::videoFinalBooster = 4;
    LayerLevelStart::clearChoices();
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{}));
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);

    LayerLevelStart::setSelected(kItemLightning, true);
    LayerLevelStart::videoFinalBooster = 6;
    // The choices are static and outlive any scene, so the general reset has to clear them as
    // clearChoices does, including the -1 that means no booster here.
    resetGameStatics();
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemLightning));
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
}

}  // namespace

// --- the button as the level-start popup shows it

namespace {

class BoosterButtonTest : public EngineTest {
protected:
    // A button of item on its own layout in the running scene, at the current level.
    ItemBoosterButton* make(GameItem item) {
        engine::Node* root = engine::Layout::loadNode(getNameTableString(ItemBoosterButton::kLayoutId));
        EXPECT_NE(root, nullptr);
        // EXPECT_NE records a failure but goes on, and the ASSERT macros cannot be used in a
        // function that returns a value. The early return keeps a missing layout from being
        // dereferenced; callers check for null with ASSERT_NE.
        if (!root) return nullptr;
        root->setPosition({360, 640});
        scene()->addChild(root);
        ItemBoosterButton* button = ItemBoosterButton::create();
        // The item is set before attach, since the tests read the finished button right after make
        // without calling refresh.
        button->item = item;
        EXPECT_TRUE(button->attach(root, scene()));
        return button;
    }
    // Taps through the director at the place of the touch area instead of calling the button, so a
    // disabled area is tested the way a player meets it.
    static bool tap(ItemBoosterButton* button) {
        return engine::Director::instance().tap(button->touchArea()->worldPosition());
    }
    // Writes the count directly and so bypasses changeCount and its notification. Call it before
    // make, or the button keeps showing the earlier count.
    static void setOwned(GameItem item, int n) {
        engine::SettingsStore::instance().setInt(ItemInventory::countKey(item), n);
    }
    // The parts shown, as a word each: badge, mark, price, count, frame, unlimited.
    static std::string shown(const ItemBoosterButton* b) {
        std::string parts;
        // The words come out in the order of this table, and the expected strings rely on it: a
        // chosen booster reads "mark frame", not "frame mark".
        const std::pair<const engine::Node*, const char*> all[] = {
            {b->badge(), "badge"}, {b->selectedMark(), "mark"}, {b->priceBox(), "price"},
            {b->countBox(), "count"}, {b->selectedFrame(), "frame"}, {b->unlimitedBox(), "unlimited"}};
        for (const auto& part : all)
            if (part.first->isVisible()) parts += std::string(parts.empty() ? "" : " ") + part.second;
        return parts;
    }
};

TEST_F(BoosterButtonTest, EachBoosterIsLockedBelowItsLevelAndChosenByATapFromIt) {
    struct Case {
        GameItem item;
        int unlockLevel;
    } cases[] = {{kItemLightning, 11}, {kItemPreLevel4, 12}, {kItemPreLevel5, 15}, {kItemPreLevel6, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        LevelStore::setCurrentLevel(c.unlockLevel - 1);
        // The list of played sounds runs on from case to case. Without this, the taps of the
        // previous booster would break the check that a locked one is silent.
        engine::AudioEngine::clear();
        ItemBoosterButton* locked = make(c.item);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(shown(locked), "badge");
        EXPECT_EQ(locked->badge()->getOpacity(), 128);
        EXPECT_EQ(locked->icon()->getOpacity(), 128);
        EXPECT_FALSE(locked->touchArea()->isEnabled());
        // Only the icon of this booster shows.
        for (int n = 1; n <= 4; ++n) {
            engine::Node* icon = locked->root()->getChildByName(getNameTableString(200) + std::to_string(n));
            // The icons are numbered 1 to 4 and the boosters 3 to 6, so booster 5 shows icon 3 and
            // hides the other three.
            EXPECT_EQ(icon->isVisible(), n == c.item - 2) << n;
        }
        tap(locked);
        EXPECT_FALSE(LayerLevelStart::isSelected(c.item));
        EXPECT_TRUE(playedFiles().empty()) << "a locked booster does not react";

        // Both buttons are placed at 360, 640, so the director starts afresh before the second one
        // is made and the tap meets only that one.
        engine::Director::instance().reset();
        LevelStore::setCurrentLevel(c.unlockLevel);
        ItemBoosterButton* open = make(c.item);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->badge()->getOpacity(), 255);
        EXPECT_EQ(open->icon()->getOpacity(), 255);
        EXPECT_EQ(shown(open), "badge count");
        // No count was stored for this booster, so the label shows the starting count of 3.
        EXPECT_EQ(open->countLabel()->getString(), "3");
        EXPECT_TRUE(tap(open));
        EXPECT_TRUE(LayerLevelStart::isSelected(c.item));
        EXPECT_EQ(shown(open), "mark frame");
        // Compared before the second tap, because the list grows with every sound; one choice
        // plays exactly one file.
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"light/aad_far_if.ogg"});
        EXPECT_EQ(ItemInventory::count(c.item), 3) << "choosing takes nothing; the level start does";
        tap(open);
        EXPECT_FALSE(LayerLevelStart::isSelected(c.item));
        EXPECT_EQ(shown(open), "badge count");
        engine::Director::instance().reset();
        // The second tap has already dropped this booster, but the flags are static, so clearing
        // them keeps the cases independent even when a check above fails.
        LayerLevelStart::clearChoices();
    }
}

TEST_F(BoosterButtonTest, NoneOwnedATapBuysOneForItsPriceAndChoosesIt) {
    LevelStore::setCurrentLevel(20);
    setOwned(kItemPreLevel5, 0);
    tilecore::testing::PostRecorder posts;
    ItemBoosterButton* button = make(kItemPreLevel5);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(shown(button), "badge price");
    EXPECT_EQ(button->priceLabel()->getString(), std::to_string(ItemInventory::coinPrice(kItemPreLevel5)));
    // Level 20 lies in the band from 14 to 65, where this booster costs 1000. The literal catches
    // a wrong price that the label and coinPrice would share.
    EXPECT_EQ(button->priceLabel()->getString(), "1000");
    // The later sums start from this balance, 5000 - 1000 = 4000, so the test stops here if it
    // differs.
    ASSERT_EQ(CoinWallet::balance(), 5000);

    tap(button);
    EXPECT_EQ(CoinWallet::balance(), 4000);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel5), 1);
    EXPECT_TRUE(LayerLevelStart::isSelected(kItemPreLevel5));
    EXPECT_EQ(shown(button), "mark frame");
    // Buying also changes the coins and the count, which post their own notifications, so only the
    // request for the store is counted.
    EXPECT_EQ(std::count(posts.posts.begin(), posts.posts.end(), "show_coins_store"), 0);
    // The store holds both changes at the end of the frame of the tap.
    engine::SettingsStore::instance().commitFrame();
    EXPECT_EQ(engine::SettingsStore::instance().getInt("goldCount", -1), 4000);

    // Dropping it keeps the bought booster.
    tap(button);
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel5));
    EXPECT_EQ(shown(button), "badge count");
    EXPECT_EQ(button->countLabel()->getString(), "1");
    EXPECT_EQ(CoinWallet::balance(), 4000);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel5), 1);
}

TEST_F(BoosterButtonTest, TooFewCoinsAskForTheCoinStoreAndChangeNothing) {
    LevelStore::setCurrentLevel(20);
    setOwned(kItemPreLevel5, 0);
    // Adding the difference sets the balance to 999 whatever it was before, one coin short of the
    // price of 1000.
    CoinWallet::add(999 - CoinWallet::balance());
    tilecore::testing::PostRecorder posts;
    ItemBoosterButton* button = make(kItemPreLevel5);
    ASSERT_NE(button, nullptr);
    tap(button);
    // The whole list is compared, so a coin or count notification from a half-finished purchase
    // would fail here too.
    EXPECT_EQ(posts.posts, std::vector<std::string>{"show_coins_store"});
    EXPECT_EQ(CoinWallet::balance(), 999);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel5), 0);
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel5));
    EXPECT_EQ(shown(button), "badge price");
    EXPECT_TRUE(button->touchArea()->isEnabled()) << "the player may buy after getting coins";
}

TEST_F(BoosterButtonTest, AChoiceWithNoneOwnedIsDroppedWithoutBuying) {
    LevelStore::setCurrentLevel(20);
    setOwned(kItemPreLevel4, 0);
    LayerLevelStart::setSelected(kItemPreLevel4, true);
    ItemBoosterButton* button = make(kItemPreLevel4);
    ASSERT_NE(button, nullptr);
    // The tap has to look at the choice before the count. Taking none owned as a wish to buy would
    // spend 800 coins at this level and leave 4200.
    tap(button);
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel4));
    EXPECT_EQ(CoinWallet::balance(), 5000);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel4), 0);
}

TEST_F(BoosterButtonTest, AnUnlimitedBoosterIsChosenShowsItsTimeAndTakesNoTap) {
    LevelStore::setCurrentLevel(20);
    ItemInventory::addUnlimitedTime(kItemUnlimitedLightning, 600);
    ItemBoosterButton* button = make(kItemLightning);
    ASSERT_NE(button, nullptr);
    // No tap was made: building the button during an unlimited period is enough to set the flag.
    EXPECT_TRUE(LayerLevelStart::isSelected(kItemLightning));
    EXPECT_EQ(shown(button), "mark unlimited");
    EXPECT_EQ(button->unlimitedLabel()->getString(), formatClockShort(600));
    EXPECT_FALSE(button->touchArea()->isEnabled());
    tap(button);
    EXPECT_TRUE(LayerLevelStart::isSelected(kItemLightning)) << "it cannot be dropped";
    EXPECT_TRUE(playedFiles().empty());
    // Dropped by hand, the next redraw chooses it again.
    LayerLevelStart::setSelected(kItemLightning, false);
    engine::WallClock::advance(60);
    button->refresh();
    EXPECT_TRUE(LayerLevelStart::isSelected(kItemLightning));
    EXPECT_EQ(button->unlimitedLabel()->getString(), formatClockShort(540));
    // The period still has 540 seconds to run, so using one leaves the starting count of 3
    // untouched.
    EXPECT_EQ(ItemBoosterButton::useOne(kItemLightning), 3);
}

TEST_F(BoosterButtonTest, ThePressGrowsTheButtonAndACancelDoesNothingElse) {
    LevelStore::setCurrentLevel(20);
    ItemBoosterButton* button = make(kItemPreLevel6);
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = button->touchArea()->worldPosition();
    engine::Director::instance().touchBegan(at);
    // The growth is animated, so time has to pass before the scale is read; the same holds for the
    // shrinking after the release.
    advance(0.1);
    EXPECT_FLOAT_EQ(button->root()->getScale(), 1.05f);
    // Released far outside: a cancel.
    engine::Director::instance().touchEnded({5, 5});
    advance(0.1);
    EXPECT_FLOAT_EQ(button->root()->getScale(), 1.0f);
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel6));
    EXPECT_TRUE(playedFiles().empty());
}

TEST_F(BoosterButtonTest, ACountChangeElsewhereRedrawsTheButton) {
    LevelStore::setCurrentLevel(20);
    ItemBoosterButton* button = make(kItemPreLevel6);
    ASSERT_NE(button, nullptr);
    // The button is not told to refresh here; it has to follow the change by itself. Taking 3 from
    // the starting 3 leaves none and shows the price, and adding 2 brings the count back.
    ItemInventory::changeCount(kItemPreLevel6, -3);
    EXPECT_EQ(shown(button), "badge price");
    ItemInventory::changeCount(kItemPreLevel6, 2);
    EXPECT_EQ(button->countLabel()->getString(), "2");
}

}  // namespace
