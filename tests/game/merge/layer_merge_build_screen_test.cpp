/*
 * Drives the merge build screen with simulated taps and elapsed frames, and compares what its
 * nodes show with what the settings, board, storage and wallet hold. Flags and items are set
 * first, the ready list is collected from them, and then the screen is opened. A tap on a ready
 * item stores its part at once and animates it afterwards, so data is tested right after a tap and
 * nodes after advance(). A full build opens a reward popup, whose claim moves progress on before
 * the coins land.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Every flag of build b set but those listed.
std::string flagsAllBut(int b, std::initializer_list<int> open) {
    // For build 0 with its 13 parts, an open list of {12} gives twelve 1s and a final 0 joined by
    // '*'; an empty list gives thirteen 1s, a complete build.
    std::string text;
    for (int j = 0; j < LayerMergeBuild::counts[static_cast<std::size_t>(b)]; ++j) {
        if (j) text += '*';
        text += std::find(open.begin(), open.end(), j) == open.end() ? '1' : '0';
    }
    return text;
}

class MergeBuildScreenTest : public EngineTest {
protected:
    // A board holding the items, the ready list collected from it, and the screen of build b.
    LayerMergeBuild* openScreen(int b, const MergeCellMap& items = {}) {
        // The ready list is gathered from the board and the storage, and the screen lays that list
        // out, so the board comes first and the screen last. Flags, the current build and stored
        // items must be set before this call.
        board_ = openMergeBoard(scene(), items);
        ItemMergeBuildIcon::refreshReadyItems();
        LayerMergeBuild* screen = LayerMergeBuild::openOn(scene(), b);
        frame();
        return screen;
    }
    // Positions come in child order. A hidden entry is left out by default, which is how a list of
    // four reads as three positions.
    static std::vector<float> readyXs(LayerMergeBuild* screen, bool visibleOnly = true) {
        std::vector<float> xs;
        for (engine::Node* n : screen->readyList()->getChildren())
            if (!visibleOnly || n->isVisible()) xs.push_back(n->getPositionX());
        return xs;
    }
    static engine::Widget* readyButton(LayerMergeBuild* screen, int i) {
        engine::Node* item = screen->readyList()->getChildren().at(static_cast<std::size_t>(i));
        return item->getChildByName<engine::Widget>("mainButton");
    }
    // The icon on a node made as the scene's icon node is, hidden as the scene's layout leaves it.
    ItemMergeBuildIcon* attachIcon() {
        engine::Node* iconNode = engine::Layout::loadNode("layouts/merge_build_icon.json");
        if (!iconNode) return nullptr;
        iconNode->setVisible(false);
        scene()->addChild(iconNode);
        return ItemMergeBuildIcon::attach(iconNode, scene());
    }
    // Looks on the test's own scene; a test that opens a SceneMerge finds the popup on that scene
    // instead.
    LayerMergeBuildReward* rewardPopup() { return scene()->getChildByName<LayerMergeBuildReward>("mergeBuildRewardPopup"); }

    LayerMergeBoard* board_ = nullptr;
};

TEST_F(MergeBuildScreenTest, ReadyItemsSitByTheirCount) {
    // Two items sit 100 to each side of the middle, and three sit 150 apart from -140. With four,
    // the last shares x = 160 with the third and stays hidden until a place is free.
    struct Case {
        int count;
        std::vector<float> xs;
    } cases[] = {{1, {0}}, {2, {-100, 100}}, {3, {-140, 10, 160}}, {4, {-140, 10, 160, 160}}};
    for (const Case& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_FLOAT_EQ(LayerMergeBuild::readyItemX(i, c.count), c.xs[static_cast<std::size_t>(i)]) << c.count << "/" << i;
}

TEST_F(MergeBuildScreenTest, FourReadyItemsShowThreeAndCloseUpWhenOneIsPlaced) {
    LayerMergeBuild* screen = openScreen(0, {{{0, 0}, {1, 5}}, {{1, 0}, {1, 7}}, {{2, 0}, {3, 6}}, {{3, 0}, {3, 7}}});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(ItemMergeBuildIcon::finishedItems.size(), 4u);
    EXPECT_EQ(readyXs(screen), (std::vector<float>{-140, 10, 160}));
    EXPECT_FALSE(screen->hintNode(0)->isVisible());
    engine::Node* part = screen->partNode(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getName(), "1_5");
    EXPECT_FALSE(part->isVisible());

    ASSERT_TRUE(press(readyButton(screen, 0)));
    // The part is stored in the frame of the tap; the flight only shows it.
    EXPECT_EQ(store().getString("merge_build_finished0").substr(0, 3), "1*0");
    // The item has left both the board in memory and its saved plate, so a restart cannot bring
    // back an item whose part is already stored.
    EXPECT_EQ(itemAt(board_, 0, 0), std::make_pair(0, 0));
    EXPECT_EQ(savedAt(0, 0), std::make_pair(0, 0));
    EXPECT_FALSE(part->isVisible());
    advance(0.6);
    // The three left take the three-item spacing, so the positions look unchanged, but the former
    // fourth item is now the visible one at 160.
    EXPECT_EQ(readyXs(screen), (std::vector<float>{-140, 10, 160}));
    advance(1.0);
    EXPECT_TRUE(part->isVisible());
    EXPECT_EQ(screen->progressLabel()->getString(), "1/13");
}

TEST_F(MergeBuildScreenTest, TwoReadyItemsSitApartAndTheLastMovesToTheMiddle) {
    LayerMergeBuild* screen = openScreen(0, {{{0, 0}, {1, 5}}, {{1, 0}, {4, 8}}});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(readyXs(screen), (std::vector<float>{-100, 100}));
    // Item (4, 8) is part 8 of build 0. Placing it leaves (1, 5) alone in the list, which moves
    // from -100 to 0 while its board cell stays as it was.
    ASSERT_TRUE(press(readyButton(screen, 1)));
    // A second tap on the same item does nothing: it has left the list.
    advance(0.6);
    EXPECT_EQ(readyXs(screen), (std::vector<float>{0}));
    advance(1.0);
    EXPECT_EQ(LayerMergeBuild::currentFinishedCount(), 1);
    EXPECT_TRUE(LayerMergeBuild::isPartFinished(0, 8));
    EXPECT_EQ(itemAt(board_, 0, 0), std::make_pair(1, 5));
}

TEST_F(MergeBuildScreenTest, APartMissingOnTheBoardIsTakenFromTheStorage) {
    ASSERT_TRUE(LayerMergeStorage::addItem(3, 6));
    LayerMergeBuild* screen = openScreen(0, {{{0, 0}, {1, 5}}});
    ASSERT_EQ(ItemMergeBuildIcon::finishedItems, (std::vector<std::pair<int, int>>{{1, 5}, {3, 6}}));
    ASSERT_TRUE(press(readyButton(screen, 1)));
    EXPECT_TRUE(LayerMergeBuild::isPartFinished(0, 2));
    EXPECT_EQ(itemAt(board_, 0, 0), std::make_pair(1, 5));
    // Loading again before the count makes it cover the saved storage and not just the list in
    // memory.
    LayerMergeStorage::load();
    EXPECT_EQ(std::count(LayerMergeStorage::types.begin(), LayerMergeStorage::types.end(), 3), 0);
}

TEST_F(MergeBuildScreenTest, AnotherBuildShowsItsFlagsAndHintsAndTheArrowsStopAtTheEnds) {
    // Build 1 is current while the screen shows build 3. Item (6, 5) is a part of build 1, so it
    // counts as ready, yet the list stays hidden because the shown build is not the one being
    // built.
    store().setInt(LayerMergeBuild::kIndexKey, 1);
    store().setString("merge_build_finished3", "1*0*1");
    LayerMergeBuild* screen = openScreen(3, {{{0, 0}, {6, 5}}});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ItemMergeBuildIcon::finishedItems.size(), 1u);
    EXPECT_FALSE(screen->readyList()->isVisible());
    EXPECT_TRUE(screen->hintNode(0)->isVisible());
    EXPECT_TRUE(screen->hintNode(1)->isVisible());
    EXPECT_FALSE(screen->inProgressNode()->isVisible());
    EXPECT_TRUE(screen->partNode(0)->isVisible());
    EXPECT_FALSE(screen->partNode(1)->isVisible());
    EXPECT_TRUE(screen->partNode(2)->isVisible());
    EXPECT_EQ(screen->progressLabel()->getString(), "2/23");
    EXPECT_EQ(screen->rewardLabel()->getString(), "70,000");

    // Button 2 leads to the previous build and button 3 to the next, so each is hidden at its own
    // end: build 0 has no previous one and build 4 no next.
    struct Case {
        int build;
        bool previous;
        bool next;
    } cases[] = {{0, false, true}, {2, true, true}, {4, true, false}};
    for (const Case& c : cases) {
        screen->showBuild(c.build, false);
        EXPECT_EQ(LayerMergeBuild::selectedBuild(), c.build);
        EXPECT_TRUE(screen->page(c.build)->isVisible()) << c.build;
        EXPECT_EQ(screen->button(2)->isVisible(), c.previous) << c.build;
        EXPECT_EQ(screen->button(3)->isVisible(), c.next) << c.build;
    }
    advance(1.0);
    for (int b = 0; b < 4; ++b) EXPECT_FALSE(screen->page(b)->isVisible()) << b;
    ASSERT_TRUE(press(screen->button(2)));
    EXPECT_EQ(LayerMergeBuild::selectedBuild(), 3);
}

TEST_F(MergeBuildScreenTest, TheOverviewScalesItsEntriesAsItScrollsAndJumpsToTheTappedBuild) {
    // Entries sit 574.43 apart. The scale falls from 1.0 at the centre to 0.8 one spacing away and
    // stays there further out. At x = -287.215, half a spacing, entry 1 is 0.5 away and gets 0.9,
    // while entry 2 is 1.5 away and gets 0.8.
    struct Case {
        int entry;
        float x;
        float scale;
    } cases[] = {{0, 0, 1.0f}, {1, 0, 0.8f}, {1, -287.215f, 0.9f}, {2, -287.215f, 0.8f}, {3, -1723.29f, 1.0f},
                 {4, -1723.29f, 0.8f}, {2, 300, 0.8f}};
    for (const Case& c : cases)
        EXPECT_NEAR(LayerMergeOverView::entryScale(c.entry, c.x), c.scale, 1e-4) << c.entry << " at " << c.x;

    // The current build 2 and the shown build 1 differ, which separates their roles: the overview
    // opens scrolled to the shown build, at -574.43, and puts its marker on the current one.
    store().setInt(LayerMergeBuild::kIndexKey, 2);
    LayerMergeBuild* screen = openScreen(1);
    ASSERT_TRUE(press(screen->button(4)));
    auto* overview = scene()->getChildByName<LayerMergeOverView>("LayerMergeOverView");
    ASSERT_NE(overview, nullptr);
    EXPECT_NEAR(overview->scrollView()->getInnerContainerPosition().x, -574.43f, 0.01f);
    for (int i = 0; i < 5; ++i) ASSERT_NE(overview->entry(i), nullptr) << i;
    EXPECT_FLOAT_EQ(overview->entry(1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(overview->entry(0)->getScale(), 0.8f);
    EXPECT_TRUE(overview->entry(2)->getChildByName("marker")->isVisible());
    EXPECT_FALSE(overview->entry(1)->getChildByName("marker")->isVisible());

    // Midway between entries 1 and 2, both are half a spacing from the centre and get 0.9. The
    // position is set directly, so onScroll() is called by hand to rescale them.
    overview->scrollView()->setInnerContainerPosition({-574.43f * 1.5f, 0});
    overview->onScroll();
    EXPECT_NEAR(overview->entry(1)->getScale(), 0.9f, 1e-4);
    EXPECT_NEAR(overview->entry(2)->getScale(), 0.9f, 1e-4);
    EXPECT_NEAR(overview->entry(0)->getScale(), 0.8f, 1e-4);

    overview->scrollView()->setInnerContainerPosition({-574.43f * 2, 0});
    frame();
    ASSERT_TRUE(press(overview->entryButton(2)));
    EXPECT_TRUE(press(overview->entryButton(2)));
    EXPECT_EQ(LayerMergeBuild::selectedBuild(), 2);
    advance(1.2);
    EXPECT_EQ(scene()->getChildByName("LayerMergeOverView"), nullptr);
}

TEST_F(MergeBuildScreenTest, TheCountUpRollsThroughTheTicksLastDigitAndEndsOnTheReward) {
    // With t = k + 1, the figures before the last tick are coins * t / 120 cut down to whole
    // thousands, plus 210 + 111 * (t % 10). For 10,000 and k = 8, t is 9: 750 holds no thousand,
    // and 210 + 999 gives 1209. For k = 118, 9916 gives 9000, and 1209 more makes 10209, above the
    // reward itself. The last tick, k = 119, shows the exact amount with separators.
    struct Case {
        int coins;
        int k;
        const char* text;
    } cases[] = {{10000, 0, "321"},      {10000, 1, "432"},     {10000, 8, "1209"},          {10000, 59, "5210"},
                 {10000, 118, "10209"},  {10000, 119, "10,000"}, {1000000, 42, "358543"}, {1000000, 119, "1,000,000"}};
    for (const Case& c : cases) EXPECT_EQ(LayerMergeBuildReward::countUpText(c.coins, c.k), c.text) << c.coins << "/" << c.k;
}

// Every part of build 0 placed: the screen opens the reward, which counts up in 120 ticks and, claimed,
// pays 10,000 coins as they land and makes build 1 current with a fresh ready list.
TEST_F(MergeBuildScreenTest, ACompleteBuildPaysItsRewardAndTheNextBuildBecomesCurrent) {
    store().setString("merge_build_finished0", flagsAllBut(0, {}));
    // The icon is attached before the claim, so its thumbnail and progress at the end show that it
    // follows the change of build. Item (6, 5) belongs to build 1 and is not ready until that
    // build is current.
    ItemMergeBuildIcon* icon = attachIcon();
    ASSERT_NE(icon, nullptr);
    LayerMergeBuild* screen = openScreen(0, {{{0, 0}, {6, 5}}});
    EXPECT_TRUE(screen->completeNode()->isVisible());
    EXPECT_EQ(rewardPopup(), nullptr);
    advance(0.4);
    LayerMergeBuildReward* popup = rewardPopup();
    ASSERT_NE(popup, nullptr);
    // The figure counts one tick a frame, 120 ticks in all.
    ASSERT_LT(popup->counter()->getTag(), 60);
    while (popup->counter()->getTag() < 119) frame();
    // Tag 119 means 119 ticks drawn, so the text is the one for k = 118 and the claim is still
    // disabled. The next frame draws the full reward and enables it.
    EXPECT_EQ(popup->counter()->getString(), "10209");
    EXPECT_FALSE(popup->claimButton()->isEnabled());
    frame();
    EXPECT_EQ(popup->counter()->getTag(), 120);
    EXPECT_EQ(popup->counter()->getString(), "10,000");
    ASSERT_TRUE(popup->claimButton()->isEnabled());
    advance(0.4);

    // Read before the claim, so that the balance after both presses shows the reward was paid
    // once.
    const int before = CoinWallet::balance();
    ASSERT_TRUE(press(popup->claimButton()));
    press(popup->claimButton());
    // Progress moves on within the press, before the coins land, and the ready list is collected
    // again for build 1, whose first part is (6, 5).
    EXPECT_EQ(LayerMergeBuild::currentBuild(), 1);
    EXPECT_EQ(LayerMergeBuild::selectedBuild(), 1);
    EXPECT_EQ(ItemMergeBuildIcon::finishedItems, (std::vector<std::pair<int, int>>{{6, 5}}));
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), before + 10000);
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_TRUE(screen->page(1)->isVisible());
    EXPECT_EQ(screen->progressLabel()->getString(), "0/15");
    EXPECT_EQ(icon->thumbnail()->getSpriteFrameName(), "odbc/wolf/thumbnail1.png");
    EXPECT_EQ(icon->progressLabel()->getString(), "0/15");
}

TEST_F(MergeBuildScreenTest, PlacingTheLastPartOpensTheReward) {
    store().setString("merge_build_finished0", flagsAllBut(0, {12}));
    LayerMergeBuild* screen = openScreen(0, {{{2, 3}, {5, 9}}});
    ASSERT_EQ(readyXs(screen), (std::vector<float>{0}));
    ASSERT_TRUE(press(readyButton(screen, 0)));
    // The thirteenth part counts right after the tap, but the popup opens between 1.4 and 1.9
    // seconds later, once the part has been shown.
    EXPECT_EQ(LayerMergeBuild::currentFinishedCount(), 13);
    advance(1.4);
    EXPECT_EQ(rewardPopup(), nullptr);  // the part is still fading in
    advance(0.5);
    ASSERT_NE(rewardPopup(), nullptr);
    EXPECT_EQ(LayerMergeBuildReward::rewardCoins, 10000);
    EXPECT_TRUE(screen->completeNode()->isVisible());
    EXPECT_FALSE(screen->inProgressNode()->isVisible());
}

// The last build's million is marked paid only by its claim: a stop before the claim opens it again.
TEST_F(MergeBuildScreenTest, AStopBeforeTheLastClaimKeepsTheMillionClaimable) {
    useMemoryDisk();
    // Build 4 is the last, so its claim cannot move the index on; kAllKey records the payment
    // instead.
    store().setInt(LayerMergeBuild::kIndexKey, 4);
    store().setString("merge_build_finished4", flagsAllBut(4, {}));
    openScreen(4);
    advance(0.4);
    ASSERT_NE(rewardPopup(), nullptr);
    EXPECT_EQ(LayerMergeBuildReward::rewardCoins, 1000000);
    frame();
    // Restarting with the reward unclaimed has to keep it claimable: full flags without kAllKey
    // set open the popup again.
    restartOn(committedSettings());

    const int before = CoinWallet::balance();
    openScreen(4);
    advance(0.4);
    LayerMergeBuildReward* popup = rewardPopup();
    ASSERT_NE(popup, nullptr);
    advance(2.5);
    ASSERT_TRUE(press(popup->claimButton()));
    EXPECT_EQ(store().getInt(LayerMergeBuild::kAllKey, 0), 1);
    EXPECT_EQ(LayerMergeBuild::currentBuild(), 4);
    // A stop while the coins fly still pays them all, once.
    frame();
    restartOn(committedSettings());
    // The claim is in the journal, so start-up settles one entry and the million arrives although
    // the flight was cut short. With kAllKey set, the popup then stays away.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(CoinWallet::balance(), before + 1000000);
    openScreen(4);
    advance(1.0);
    EXPECT_EQ(rewardPopup(), nullptr);
}

TEST_F(MergeBuildScreenTest, TheIconShowsProgressAndTheReadyItemAndOpensTheScreen) {
    store().setString("merge_build_finished0", "1*0*1");
    ItemMergeBuildIcon* icon = attachIcon();
    ASSERT_NE(icon, nullptr);
    engine::Node* iconNode = icon->iconNode();
    EXPECT_TRUE(iconNode->isVisible());
    EXPECT_EQ(scene()->getChildByName("ItemMergeBuildIcon"), icon);
    EXPECT_EQ(icon->progressLabel()->getString(), "2/13");
    EXPECT_EQ(icon->thumbnail()->getSpriteFrameName(), "odbc/wolf/thumbnail0.png");
    EXPECT_EQ(ItemMergeBuildIcon::attach(nullptr, scene()), nullptr);

    // The icon exists before this board does, so its new picture and running timeline show that
    // refreshReadyItems() updates an icon already attached.
    openMergeBoard(scene(), {{{0, 0}, {4, 8}}});
    ItemMergeBuildIcon::refreshReadyItems();
    EXPECT_EQ(icon->readyPicture()->getSpriteFrameName(), ItemMergeCell::spriteName(4, 8));
    EXPECT_TRUE(icon->timeline()->isPlaying());

    ASSERT_TRUE(press(icon->button()));
    auto* screen = scene()->getChildByName<LayerMergeBuild>("mergeBuildScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LayerMergeBuild::selectedBuild(), 0);
    EXPECT_EQ(readyXs(screen), (std::vector<float>{0}));
    ASSERT_TRUE(press(screen->button(1)));
    auto* help = scene()->getChildByName<LayerMergeBuildHelp>("LayerMergeBuildHelp");
    ASSERT_NE(help, nullptr);
    advance(2.0);
    ASSERT_TRUE(press(help->closeButton()));
    advance(0.4);
    EXPECT_EQ(scene()->getChildByName("LayerMergeBuildHelp"), nullptr);

    // Closing is flagged within the press, but the node stays for a moment while it closes, so
    // presses in that time must be refused.
    ASSERT_TRUE(press(screen->button(5)));
    EXPECT_TRUE(screen->isClosing());
    // Closing, the screen takes no other press.
    press(screen->button(3));
    EXPECT_EQ(LayerMergeBuild::selectedBuild(), 0);
    advance(0.4);
    EXPECT_EQ(scene()->getChildByName("mergeBuildScreen"), nullptr);
}

// As a player meets it on the merge scene: the icon, the screen, the last part, the reward and its coins.
TEST_F(MergeBuildScreenTest, OnTheMergeSceneTheLastPartPaysAndBuildOneBecomesCurrent) {
    // The settings and the plate are written before openOn(), because the icon and board created
    // there have to show them.
    LevelStore::setCurrentLevel(30);
    store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    store().setInt(SceneMerge::kGuideKey, 3);
    store().setString("merge_build_finished0", flagsAllBut(0, {12}));
    store().setString(LayerMergeBoard::kPlateKey, mergePlate({{{2, 3}, {5, 9}}}));
    SceneMerge* merge = SceneMerge::openOn(scene());
    ASSERT_NE(merge, nullptr);
    advance(1.0);
    // Here the icon, the screen and the popup are children of the merge scene, so they are looked
    // up on it and not through the fixture's helpers.
    auto* icon = merge->getChildByName<ItemMergeBuildIcon>("ItemMergeBuildIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->progressLabel()->getString(), "12/13");
    EXPECT_EQ(icon->readyPicture()->getSpriteFrameName(), ItemMergeCell::spriteName(5, 9));

    ASSERT_TRUE(press(icon->button()));
    auto* screen = merge->getChildByName<LayerMergeBuild>("mergeBuildScreen");
    ASSERT_NE(screen, nullptr);
    advance(1.0);
    ASSERT_TRUE(press(readyButton(screen, 0)));
    // Two seconds cover the part's flight and fade and the popup's opening; the 2.5 seconds after
    // that cover the 120 ticks before the claim is enabled.
    advance(2.0);
    auto* popup = merge->getChildByName<LayerMergeBuildReward>("mergeBuildRewardPopup");
    ASSERT_NE(popup, nullptr);
    advance(2.5);
    const int before = CoinWallet::balance();
    ASSERT_TRUE(press(popup->claimButton()));
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), before + 10000);
    EXPECT_EQ(LayerMergeBuild::currentBuild(), 1);
    EXPECT_EQ(icon->progressLabel()->getString(), "0/15");
    EXPECT_EQ(icon->thumbnail()->getSpriteFrameName(), "odbc/wolf/thumbnail1.png");
    EXPECT_TRUE(screen->page(1)->isVisible());
}

}  // namespace
