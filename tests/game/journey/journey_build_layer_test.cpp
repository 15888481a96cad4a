// The building layer: what it shows, the roll decided at its press (the die, the level, the task, a
// finished building's coins and rewards), the pieces that only show it, the board redrawn after a
// finish, a layer that goes mid-roll, and the chest with its reward window.
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/journey/journey_build_layer.h"
#include "game/journey/journey_chest_node.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/game/journey/fake_journey_board.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::press;
using tilecore::testing::sounds;
using J = JourneyState;
using L = JourneyBuildLayer;

// Expected texts are read from the journey's own table, so a reworded row does not break these
// tests; a moved row does.
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

// The next roll shows the face of these points on the normal die.
void seedPoints(int points) {
    // points has to be one of the values in J::diceSides, since the search stops only at a match.
    int face = 0;
    while (J::diceSides[static_cast<std::size_t>(face)] != points) ++face;
    // Tries seeds from 1 upwards until the first draw, modulo the face count, lands on the wanted
    // face.
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        engine::Random::cSeed(seed);
        if (engine::Random::cRand() % J::kFaceCount == face) {
            // The test above used up the first draw, so the seed is set again to make the roll
            // draw that same number. Nothing else may draw between this call and the press.
            engine::Random::cSeed(seed);
            return;
        }
    }
}

// The reward window of building i with left seconds to run (0: the token came 3600 s ago).
void setWindowLeft(int building, int left) {
    // The slot holds the absolute second at which the window ends, so 1800 means half an hour from
    // now and 0 means it ends at this very second. Saving puts the new end into the stored state
    // too, not just the array in memory.
    J::load();
    J::configs[static_cast<std::size_t>(J::kFirstBuildingTimerSlot + building)] = secondsNow() + left;
    J::save();
}

// Each test sets up the state, opens the layer with open() and then moves time with advance().
// Tests that open several layers in a loop remove the layer and the board after each case, because
// a second open over a layer still there keeps the old one.
class JourneyBuildLayerTest : public EngineTest {
protected:
    // The running flag is static and outlives a test, so it is cleared here explicitly along with
    // the reset.
    void SetUp() override {
        EngineTest::SetUp();
        J::reset();
        J::isRunning = false;
    }
    // The building at level with dice, its window running, the layer open over a board.
    L* open(int building, int level, int dice, int windowLeft = 1800) {
        // The level, the dice and the window are set before the layer is created, so its first
        // display already shows them.
        J::setBuildingLevel(building, level);
        // addDice takes a change, not a total: with 3 dice held and 1 wanted it gets -2.
        J::addDice(dice - J::dice());
        setWindowLeft(building, windowLeft);
        board = FakeJourneyBoard::create();
        // The fake board stands in the scene under the real board's name; the finish tests count
        // the redraws that reach it.
        scene()->addChild(board, 0, getNameTableString(JourneyBoardView::kNameId));
        if (!openJourneyBuildLayer(scene(), building)) return nullptr;
        frame();
        return layer();
    }
    // Looked up afresh at each call, so a null result is how the tests see that the layer has
    // removed itself.
    L* layer() { return scene()->getChildByName<L>(getNameTableString(kJourneyBuildLayerNameId)); }
    // The popup is found by its type among the scene's direct children; null means none is open.
    PositionedRewardPopup* rewardPopup() {
        for (engine::Node* n : scene()->getChildren())
            if (auto* p = dynamic_cast<PositionedRewardPopup*>(n)) return p;
        return nullptr;
    }
    // The board of the latest open(). It is not cleared when that board is removed, so use it only
    // until then.
    FakeJourneyBoard* board = nullptr;
};

TEST_F(JourneyBuildLayerTest, ShowsTheBuildingItsLevelAndItsCoins) {
    // Coins differ by building (10,000 for 0 and 2, 11,000 for 3 and 6), and white marks the one
    // case at the full 60 levels.
    struct Case {
        int building;
        int level;
        int dice;
        const char* coins;
        const char* levelText;
        bool white;
    } cases[] = {
        {0, 0, 2, "10,000", "0/60", false},
        {2, 59, 0, "10,000", "59/60", false},
        {3, 60, 1, "11,000", "60/60", true},
        {6, 30, 3, "11,000", "30/60", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        L* l = open(c.building, c.level, c.dice);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->coinLabel()->getString(), TextFormatter::formatNumber(L::finishCoins(c.building)));
        EXPECT_EQ(TextFormatter::formatNumber(L::finishCoins(c.building)), c.coins);
        EXPECT_EQ(l->levelLabel()->getString(), c.levelText);
        // The bar is a percentage of 60 levels: 30 gives 50, 59 gives about 98.33.
        EXPECT_FLOAT_EQ(l->levelBar()->getPercent(), static_cast<float>(c.level) * 100.0f / 60.0f);
        // Building names start at row 46 of the table, so building 3 reads row 49.
        EXPECT_EQ(l->nameLabel()->getString(), row(46 + c.building));
        // The picture is tinted to half grey (128) until the building is finished, then shown in
        // full white (255).
        EXPECT_EQ(l->buildingPicture()->getColor().r, c.white ? 255 : 128);
        EXPECT_EQ(l->diceLabel()->getString(), std::to_string(c.dice));
        // Both timelines rest on a frame picked by whether there is at least one die: 70 and 21
        // with dice, 21 and 1 without.
        EXPECT_EQ(l->noDiceTimeline()->getCurrentFrame(), c.dice >= 1 ? 70 : 21);
        EXPECT_EQ(l->rollTimeline()->getCurrentFrame(), c.dice >= 1 ? 21 : 1);
        EXPECT_FALSE(l->flash()->isVisible());
        EXPECT_NE(scene()->getChildByName<L>(getNameTableString(kJourneyBuildLayerNameId)), nullptr);
        EXPECT_TRUE(openJourneyBuildLayer(scene(), c.building)) << "the open one stays";
        EXPECT_EQ(layer(), l);
        // The scene is shared by all the cases; a layer left here would be kept by the next open,
        // which would then show the wrong building.
        l->removeFromParent();
        board->removeFromParent();
    }
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

TEST_F(JourneyBuildLayerTest, ATallScreenMovesTheRootThePanelsAndTheButtons) {
    // Filled by the first pass on the normal screen and compared in the second, so the order 0, 1
    // of the loop matters.
    std::vector<float> flat;
    for (int tall : {0, 1}) {
        setTallScreen(tall);
        L* l = open(1, 0, 1);
        ASSERT_NE(l, nullptr);
        const std::vector<float> ys{l->root()->getPositionY(),
                                    l->closeButton()->getParent()->getPositionY(),
                                    l->rollButton()->getParent()->getParent()->getPositionY(),
                                    l->playButton()->getParent()->getParent()->getPositionY(),
                                    l->helpButton()->getParent()->getPositionY(),
                                    l->helpButton()->getPositionY()};
        if (tall == 0) {
            flat = ys;
        } else {
            // Each position is relative to the node's own parent, so nested moves add up: the help
            // button's parent moves by -80 and the button inside it by 160, together 80 upwards.
            const float moves[] = {80, 80, -160, -160, -80, 160};
            for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_FLOAT_EQ(ys[i] - flat[i], moves[i]) << i;
        }
        l->removeFromParent();
        board->removeFromParent();
    }
    setTallScreen(0);
}

// Everything a roll changes is stored in the frame of its press: the die, the face, the level, the task
// and a finished building's coins and rewards; the pieces then show the level rising one by one.
TEST_F(JourneyBuildLayerTest, ARollStoresItsOutcomeAtThePressAndPaysAFinishOnce) {
    // A building finishes when level plus points reaches 60, and its rewards also need an open
    // window. 58 + 1 stops one level short, so even an open window gives nothing; 1 second left
    // still counts, 0 does not.
    struct Case {
        const char* what;
        int building;
        int level;
        int points;
        int windowLeft;
        bool finishes;
        bool rewards;
    } cases[] = {
        {"55 + 10", 0, 55, 10, 1800, true, true},
        {"58 + 1", 1, 58, 1, 1800, false, false},
        {"59 + 1", 2, 59, 1, 1800, true, true},
        {"the window's last second", 3, 59, 1, 1, true, true},
        {"the window just ended", 3, 59, 1, 0, true, false},
        {"outside the window", 2, 50, 20, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        J::reset();
        L* l = open(c.building, c.level, 1, c.windowLeft);
        ASSERT_NE(l, nullptr);
        J::setTaskProgress(0);
        const int coins = CoinWallet::balance();
        const int entries = RewardJournal::pendingEntries();
        // The reward items lie in one flat list, three per building: building 3 owns entries 9 to
        // 11. The middle one is left out here because it is expected to be the journey dice.
        const int rewardItem = L::rewardItems[static_cast<std::size_t>(3 * c.building)];
        const int thirdItem = L::rewardItems[static_cast<std::size_t>(3 * c.building + 2)];
        const int firstBefore = ItemInventory::count(static_cast<GameItem>(rewardItem));
        const int thirdBefore = ItemInventory::count(static_cast<GameItem>(thirdItem));
        // Sound counts carry on from case to case, so the pieces are counted as a difference from
        // this value.
        const int arrivals = sounds("aad_raw_smtp");
        // Measured while the layer is still there: by the time the reward popup opens, the layer
        // and its die are gone. It is converted to the scene's space, in which the popup's targets
        // are compared.
        const engine::Vec2 diceTarget = scene()->convertToNodeSpace(l->dieNode()->worldPosition());
        seedPoints(c.points);
        ASSERT_TRUE(press(l->rollButton()));
        // The press's frame holds it all.
        EXPECT_TRUE(J::isRunning);
        EXPECT_EQ(J::dice(), 0);
        EXPECT_EQ(J::facePoints(J::lastFace()), c.points);
        // The level is cut at 60: 55 + 10 gives 60, and the 5 points left over raise nothing.
        EXPECT_EQ(J::buildingLevel(c.building), std::min(60, c.level + c.points));
        // The coins take one journal entry and the rewards three, so a finish inside the window
        // adds 4, one outside it adds 1, and an unfinished roll adds none.
        EXPECT_EQ(RewardJournal::pendingEntries(), entries + (c.finishes ? 1 : 0) + (c.rewards ? 3 : 0));
        EXPECT_EQ(l->shownLevel(), c.level) << "the pieces have not flown yet";
        // The button accepts the press, but the layer must not start to close while the roll runs.
        ASSERT_TRUE(press(l->closeButton()));
        EXPECT_FALSE(l->isClosing()) << "close waits for the roll";

        advance(3.0);
        // One sound for each point rolled, also for those past the cap: 55 + 10 sounds ten times
        // while the shown level rises by five.
        EXPECT_EQ(sounds("aad_raw_smtp") - arrivals, c.points) << "every piece flies";
        EXPECT_EQ(l->shownLevel(), std::min(60, c.level + c.points));
        EXPECT_EQ(l->levelLabel()->getString(), std::to_string(std::min(60, c.level + c.points)) + "/60");
        // Without a finish the roll ends with the last piece: the running flag drops, the layer
        // stays and the board is not redrawn.
        if (!c.finishes) {
            EXPECT_FALSE(J::isRunning);
            EXPECT_EQ(layer(), l) << "an unfinished building keeps the layer";
            EXPECT_EQ(CoinWallet::balance(), coins);
            EXPECT_EQ(board->refreshes, 0);
            l->removeFromParent();
            board->removeFromParent();
            continue;
        }
        EXPECT_TRUE(J::isRunning) << "the finish is still shown";
        advance(5.0);
        EXPECT_FALSE(J::isRunning);
        EXPECT_EQ(layer(), nullptr) << "the layer removes itself after a finish";
        EXPECT_EQ(board->refreshes, 1) << "the board shows the finished building at once";
        EXPECT_EQ(board->counterRefreshes, 1);
        // The coins are paid by the time the layer goes, while the item rewards are checked only
        // after the popup has had its time.
        EXPECT_EQ(CoinWallet::balance(), coins + L::finishCoins(c.building));
        PositionedRewardPopup* popup = rewardPopup();
        EXPECT_EQ(popup != nullptr, c.rewards);
        if (popup) {
            ASSERT_EQ(popup->getRewardCount(), 3);
            EXPECT_EQ(popup->getReward(0).item, rewardItem);
            EXPECT_EQ(popup->getReward(1).item, kItemJourneyDice);
            EXPECT_EQ(popup->getReward(1).count, 3);
            EXPECT_EQ(popup->getReward(2).item, thirdItem);
            // Only the dice have a target of their own; the two other rewards keep the popup's
            // default one.
            EXPECT_FLOAT_EQ(popup->getTarget(0).x, PositionedRewardPopup::kDefaultTarget);
            EXPECT_FLOAT_EQ(popup->getTarget(1).x, diceTarget.x) << "the dice fly to the die";
            EXPECT_FLOAT_EQ(popup->getTarget(1).y, diceTarget.y);
            EXPECT_FLOAT_EQ(popup->getTarget(2).x, PositionedRewardPopup::kDefaultTarget);
            // Gives the popup time to pay its rewards, after which the journal must be back to its
            // count from before the roll.
            advance(6.0);
        }
        EXPECT_EQ(RewardJournal::pendingEntries(), entries);
        EXPECT_EQ(CoinWallet::balance(), coins + L::finishCoins(c.building)) << "paid once";
        // The single die was spent at the press, so what remains is exactly the 3 dice of the
        // reward, or none.
        EXPECT_EQ(J::dice(), c.rewards ? 3 : 0);
        // Where a building's first and third rewards are the same item, its count rises by 2 and
        // both checks expect that; otherwise each item rises by 1.
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(rewardItem)) - firstBefore,
                  c.rewards ? 1 + (rewardItem == thirdItem ? 1 : 0) : 0);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(thirdItem)) - thirdBefore,
                  c.rewards ? 1 + (rewardItem == thirdItem ? 1 : 0) : 0);
        // The popup may have gone by itself once its rewards landed.
        if (PositionedRewardPopup* still = rewardPopup()) still->removeFromParent();
        board->removeFromParent();
    }
}

TEST_F(JourneyBuildLayerTest, TheTaskCountsTheRollItsPointsAndTheFinishedBuildingsCoins) {
    // The same roll, 10 points on building 4 at level 55, is counted in three ways: one roll, the
    // full 10 points although only 5 levels were missing, or the building's 11,000 coins.
    struct Case {
        EAsiaJourneyTaskType type;
        int progress;
    } cases[] = {{EAsiaJourneyTaskType::rolls, 1}, {EAsiaJourneyTaskType::points, 10},
                 {EAsiaJourneyTaskType::coins, 11000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        J::reset();
        J::load();
        J::configs[static_cast<std::size_t>(J::kTaskTypeSlot)] = static_cast<int>(c.type);
        // Far above the largest progress here, 11,000, so the task stays unfinished and the count
        // can be compared as it is.
        J::configs[static_cast<std::size_t>(J::kTaskTargetSlot)] = 100000;
        J::save();
        J::setTaskProgress(0);
        L* l = open(4, 55, 1);
        ASSERT_NE(l, nullptr);
        seedPoints(10);
        ASSERT_TRUE(press(l->rollButton()));
        EXPECT_EQ(J::taskProgress(), c.progress) << "counted at the press";
        // Long enough for the pieces, the finish and its coins to play out; a second count at the
        // coins' payment would show up here.
        advance(9.0);
        EXPECT_EQ(J::taskProgress(), c.progress) << "and only then";
        if (PositionedRewardPopup* p = rewardPopup()) p->removeFromParent();
        board->removeFromParent();
    }
}

// The coins of a finish, journaled at the press, pop at the coin box about 2.5 s after the last piece
// and are paid once.
TEST_F(JourneyBuildLayerTest, TheFinishPopsItsCoinsAtTheCoinBox) {
    // The window has ended, so the coins are the only thing won and the journal grows by one
    // entry.
    L* l = open(2, 59, 1, 0);
    ASSERT_NE(l, nullptr);
    const int coins = CoinWallet::balance();
    const int entries = RewardJournal::pendingEntries();
    // The pop is added as a child of the coin box, so a growing count is the sign that it has
    // appeared.
    const std::size_t boxChildren = l->coinBox()->getChildren().size();
    seedPoints(1);
    ASSERT_TRUE(press(l->rollButton()));
    EXPECT_EQ(RewardJournal::pendingEntries(), entries + 1);
    // The piece lands 1.37 s after the press; the pop comes 2.5 s later.
    advance(3.8);
    // 1.37 + 2.5 = 3.87 s: at 3.8 s the pop must still be absent, at 3.95 s it must be there.
    EXPECT_EQ(l->coinBox()->getChildren().size(), boxChildren);
    advance(0.15);
    ASSERT_EQ(l->coinBox()->getChildren().size(), boxChildren + 1);
    // The newest child comes last, so the pop is at the back.
    auto* amount = engine::Layout::child<engine::Text>(l->coinBox()->getChildren().back(), "Text");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), TextFormatter::formatNumber(10000));
    EXPECT_EQ(CoinWallet::balance(), coins) << "the pop's flight pays";
    advance(6.0);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(CoinWallet::balance(), coins + 10000);
    EXPECT_EQ(RewardJournal::pendingEntries(), entries);
}

TEST_F(JourneyBuildLayerTest, AFinishedBuildingRolledAgainDoesNothing) {
    L* l = open(5, 60, 2);
    ASSERT_NE(l, nullptr);
    const int coins = CoinWallet::balance();
    const int entries = RewardJournal::pendingEntries();
    // Kept to show that the press stores no new face either.
    const int face = J::lastFace();
    ASSERT_TRUE(press(l->rollButton()));
    EXPECT_FALSE(J::isRunning);
    EXPECT_FALSE(l->isRolling());
    EXPECT_EQ(J::dice(), 2);
    EXPECT_EQ(J::lastFace(), face);
    EXPECT_EQ(sounds("aad_in__spend"), 0);
    // Longer than a whole finish takes, so a late payment or redraw would be caught.
    advance(9.0);
    EXPECT_EQ(RewardJournal::pendingEntries(), entries);
    EXPECT_EQ(CoinWallet::balance(), coins);
    EXPECT_EQ(layer(), l);
    EXPECT_EQ(board->refreshes, 0);
}

TEST_F(JourneyBuildLayerTest, ARollWithoutDiceSpendsNothingAndTheCloseRemovesTheLayer) {
    L* l = open(0, 10, 0);
    ASSERT_NE(l, nullptr);
    J::isRunning = false;
    ASSERT_TRUE(press(l->rollButton()));
    EXPECT_FALSE(J::isRunning);
    EXPECT_EQ(J::buildingLevel(0), 10);
    EXPECT_EQ(sounds("aad_in__spend"), 0);
    ASSERT_TRUE(press(l->closeButton()));
    // Closing plays frames 600 to 620, and the layer goes when they end: still there after 0.3 s,
    // gone by 0.35 s.
    EXPECT_EQ(l->timeline()->getStartFrame(), 600);
    EXPECT_EQ(l->timeline()->getEndFrame(), 620);
    advance(0.3);
    EXPECT_EQ(layer(), l);
    advance(0.05);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(board->refreshes, 0) << "closing redraws nothing on the board";
}

// A kill between the press and the finish's coins: the level, the coins and the rewards were stored at
// the press and are paid once at the next start.
TEST_F(JourneyBuildLayerTest, AKillMidFinishPaysOnce) {
    useMemoryDisk();
    L* l = open(3, 59, 1);
    ASSERT_NE(l, nullptr);
    const int coins = CoinWallet::balance();
    const int lightning = ItemInventory::count(kItemLightning);
    const int shuffles = ItemInventory::count(kItemShuffle);
    const int sixes = ItemInventory::count(kItemPreLevel6);
    seedPoints(1);
    ASSERT_TRUE(press(l->rollButton()));
    frame();
    // The single piece has landed (1.37 s), but the coins have not popped yet (3.87 s), so the
    // journal still holds everything won.
    advance(3.0);
    // Starts again from what was committed alone; anything kept just in memory is lost, as in a
    // real kill.
    restartOn(committedSettings());
    EXPECT_EQ(J::buildingLevel(3), 60);
    EXPECT_EQ(J::dice(), 0);
    // One coin entry and three rewards are settled at start-up.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 4);
    EXPECT_EQ(CoinWallet::balance(), coins + 11000);
    EXPECT_EQ(J::dice(), 3);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel6), sixes + 1);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), shuffles + 1);
    // The lightning is no reward of this building, so its count has to stay as it was.
    EXPECT_EQ(ItemInventory::count(kItemLightning), lightning);
    // Settling removes the entries, so a second start finds nothing left to pay.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    EXPECT_FALSE(J::isRunning);
}

// A layer that goes in the middle of a roll or of its finish leaves the map touchable, no roll running,
// and what was won paid.
TEST_F(JourneyBuildLayerTest, ALayerDestroyedMidRollFreesTheMap) {
    // 0.3 s is while the piece still flies, 4.0 s is just after the coins popped but before the
    // finish is over.
    for (double after : {0.3, 4.0}) {
        SCOPED_TRACE(after);
        J::reset();
        MainMapScene::fromType = kEnterAfterWin;
        // A real map is needed here because the test is about its touch lock; the Ref keeps it
        // alive through the checks.
        engine::Ref<MainMapScene> map(MainMapScene::create());
        ASSERT_NE(map.get(), nullptr);
        J::setBuildingLevel(1, 59);
        J::addDice(1 - J::dice());
        // With the window over, the finish pays only its 10,000 coins and leaves no rewards to a
        // popup.
        setWindowLeft(1, 0);
        ASSERT_TRUE(openJourneyBuildLayer(map.get(), 1));
        auto* l = map->getChildByName<L>(getNameTableString(kJourneyBuildLayerNameId));
        ASSERT_NE(l, nullptr);
        const int coins = CoinWallet::balance();
        seedPoints(1);
        l->roll();
        EXPECT_FALSE(map->isTouchable());
        advance(after);
        EXPECT_TRUE(J::isRunning);
        l->removeFromParent();
        frame();
        EXPECT_FALSE(J::isRunning);
        EXPECT_TRUE(map->isTouchable());
        // The coins are there although the layer went before its finish had played out: its going
        // must not cost the player what the press stored.
        EXPECT_EQ(CoinWallet::balance(), coins + 10000);
        map->removeFromParent();
    }
}

// --- the chest

TEST_F(JourneyBuildLayerTest, TheChestShowsTheWindowsTimeAndTheBuildingsRewards) {
    // A window runs 3600 s at most, so 5000 s left means one that has not started yet, hidden just
    // like one that has ended at 0.
    struct Case {
        int left;
        bool shown;
    } cases[] = {{1800, true}, {1, true}, {0, false}, {5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        L* l = open(2, 10, 1, c.left);
        ASSERT_NE(l, nullptr);
        auto* chest = l->getChildByName<JourneyChestNode>(getNameTableString(JourneyChestNode::kNameId));
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->icon()->isVisible(), c.shown);
        // A hidden chest reads as zero time, also in the 5000 case, where the plain difference
        // would be positive.
        const int left = c.shown ? c.left : 0;
        EXPECT_EQ(chest->countdownLabel()->getString(), formatClockShort(left));
        EXPECT_EQ(chest->bubbleText()->getString(), row(14) + formatClockShort(left));
        // The three reward pictures are in place whether or not the chest is shown.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(chest->rewardSlot(i)->getChildren().size(), 1u);
        EXPECT_FLOAT_EQ(chest->bubble()->getScale(), 0.0f);
        if (c.left == 1800) {
            advance(1.0);
            EXPECT_EQ(chest->countdownLabel()->getString(), formatClockShort(1799)) << "it ticks every second";
            ASSERT_TRUE(press(chest->button()));
            // The bubble is fully open 0.3 s after the press and has closed by itself at 2.5 s.
            advance(0.3);
            EXPECT_FLOAT_EQ(chest->bubble()->getScale(), 1.0f);
            advance(2.2);
            EXPECT_FLOAT_EQ(chest->bubble()->getScale(), 0.0f);
        }
        l->removeFromParent();
        board->removeFromParent();
    }
}

}  // namespace
