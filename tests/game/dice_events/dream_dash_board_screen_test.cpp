// The dream-dash board screen: the roll decided and stored in its press, the walk and flights that
// only show it, the landings, the stages and the board's end, kills mid-walk, the hand-over to the
// level layer, the free-dice gift and the layout.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_level_layer.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::sounds;
using B = DreamDashBoard;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

class DreamDashBoardScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        B::startRound();
        tilecore::testing::openEventWindow<B>(400000);
        B::popups() = DreamDashBoardPopups{};
    }
    void TearDown() override {
        B::popups() = DreamDashBoardPopups{};
        if (engine::Layout::strictFailures() > 0) {
            for (const engine::LogLine& line : engine::Log::history())
                if (line.level >= engine::LogLevel::Warning) ADD_FAILURE() << line.text;
        }
        EngineTest::TearDown();
    }
    B* open() {
        B* board = B::create();
        if (board) scene()->addChild(board, 0, nameOf(B::kNameId));
        return board;
    }
    // Rolls and runs frames until the roll's display has ended.
    void finishRoll(B* board) {
        for (int i = 0; i < 60 * 10 && board->isBusy(); ++i) frame();
    }
    MainMapScene* enterMap() {
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp, &kept_);
        frame();
        return map;
    }
    std::vector<engine::Ref<MainMapScene>> kept_;
    // Not the first throw of a life: the dice are drawn.
    static void pastFirstThrow() { store().setBool(B::kFirstThrowKey, true); }
    // Board 4 (twelve slots) with one item on cells 1..12, so that any roll from cell 0 lands on it.
    static void everyCellHolds(int item) {
        store().setInt(TextFormatter::numbered(B::kBoardKeyPrefix, 1), 4);
        store().setBool(B::kDealtKey, true);
        for (int k = 0; k < 12; ++k) {
            store().setInt(TextFormatter::numbered(B::kToolCellPrefix, k), k + 1);
            store().setInt(TextFormatter::numbered(B::kToolPrefix, k), item);
        }
    }
};

// The first roll of a life throws 2 and 4 from cell 0 on the fixed first layout and stops on the
// 200 money bag of cell 6; everything is stored in the press's frame, before the walk.
TEST_F(DreamDashBoardScreenTest, TheFirstRollThrowsTwoAndFourOntoTheMoneyBagInThePress) {
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->itemCell(1), 6);
    EXPECT_EQ(board->itemType(1), B::kItemBagSmall);
    const int dice = B::diceCount();
    ASSERT_TRUE(press(board->rollButton()));
    const B::Roll& r = board->lastRoll();
    EXPECT_EQ(r.die1, 2);
    EXPECT_EQ(r.die2, 4);
    EXPECT_EQ(r.endCell, 6);
    EXPECT_EQ(r.item, B::kItemBagSmall);
    ASSERT_EQ(r.stepMoney.size(), 6u);
    int steps = 0;
    for (int m : r.stepMoney) {
        EXPECT_GE(m, 11);
        EXPECT_LE(m, 19);
        steps += m;
    }
    EXPECT_EQ(B::diceCount(), dice - 1);
    EXPECT_EQ(B::tokenCell(), 6);
    EXPECT_EQ(B::collectedMoney(), steps + 200);
    EXPECT_TRUE(board->isBusy());
    EXPECT_EQ(board->moneyBar()->getPercent(), 0.0f) << "the bar fills only as the money arrives";
    // The tip follows the bag's arrival.
    int tips = 0;
    B::popups().showTip = [&tips](B&) { ++tips; };
    // The six steps' money has arrived 1 s after the last step (2.7 s); the bag is still flying.
    advance(3.8);
    EXPECT_TRUE(board->isBusy()) << "the stage check waits for the bag";
    EXPECT_FLOAT_EQ(board->moneyBar()->getPercent(), steps * 100.0f / 2400.0f);
    EXPECT_EQ(tips, 0);
    finishRoll(board);
    EXPECT_FALSE(board->isBusy());
    EXPECT_EQ(tips, 1);
    EXPECT_FLOAT_EQ(board->moneyBar()->getPercent(), (steps + 200) * 100.0f / 2400.0f);
}

// The walk shows one step every 0.2 s after 1.5 s; the token stands on the stored cell at the end,
// passing cell 29 to cell 0 (id 30).
TEST_F(DreamDashBoardScreenTest, TheWalkWrapsPastCellZeroAndEndsOnTheStoredCell) {
    pastFirstThrow();
    for (int start : {0, 25, 28, 29}) {
        SCOPED_TRACE(start);
        store().setInt(B::kTokenKey, start);
        B::setDiceCount(3);
        B* board = open();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->arrowCell(), start);
        ASSERT_TRUE(press(board->rollButton()));
        const B::Roll& r = board->lastRoll();
        const int sum = r.die1 + r.die2;
        EXPECT_EQ(r.endCell, (start + sum) % 30);
        EXPECT_EQ(r.landingId, r.endCell == 0 ? 30 : r.endCell);
        advance(1.5 + 0.2 * (sum - 1) - 0.1);
        EXPECT_EQ(board->arrowCell(), (start + sum - 1) % 30) << "one step still to go";
        EXPECT_EQ(B::tokenCell(), r.endCell) << "stored in the press";
        finishRoll(board);
        EXPECT_EQ(board->arrowCell(), r.endCell);
        board->removeFromParent();
    }
}

// A seed whose first throw sums to sum.
unsigned seedThrowing(int sum) {
    for (unsigned seed = 1; seed < 10000; ++seed) {
        engine::Random::seed(seed);
        const int a = static_cast<int>(static_cast<unsigned>(randomInt()) % 6) + 1;
        const int b = static_cast<int>(static_cast<unsigned>(randomInt()) % 6) + 1;
        if (a + b == sum) return seed;
    }
    return 0;
}

// A walk of 3 from cell 28 passes cell 0 (id 30) and stops on cell 1.
TEST_F(DreamDashBoardScreenTest, AWalkOfThreeFromCell28StopsOnCell1) {
    pastFirstThrow();
    store().setInt(B::kTokenKey, 28);
    B* board = open();
    ASSERT_NE(board, nullptr);
    const unsigned seed = seedThrowing(3);
    ASSERT_NE(seed, 0u);
    engine::Random::seed(seed);
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(board->lastRoll().endCell, 1);
    EXPECT_EQ(board->lastRoll().landingId, 1);
    EXPECT_EQ(B::tokenCell(), 1);
    advance(1.5 + 0.2 + 0.1);
    EXPECT_EQ(board->arrowCell(), 0) << "the second step stands on cell 0";
    finishRoll(board);
    EXPECT_EQ(board->arrowCell(), 1);
}

// What a landing gives, paid through the journal in the press (or stored at once), credited once
// when the flight lands; the board's own kinds never write an inventory count.
TEST_F(DreamDashBoardScreenTest, EachLandingPaysItsRewardOnce) {
    pastFirstThrow();
    struct Case {
        int item;
        int coins, boosters0, dice, goldStars, bagMoney;
        int journaled;
    } cases[] = {
        {0, 0, 1, 0, 0, 0, 1},     {kItemCoins, 4000, 0, 0, 0, 0, 1}, {B::kItemCoins2000, 2000, 0, 0, 0, 0, 1},
        {kItemDreamDashDice, 0, 0, 1, 0, 0, 1}, {B::kItemGoldStars, 0, 0, 0, 1500, 0, 0},
        {B::kItemBagSmall, 0, 0, 0, 0, 200, 0}, {B::kItemBagLarge, 0, 0, 0, 0, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        store().setInt(B::kTokenKey, 0);
        store().setInt(B::kMoneyKey, 0);
        store().setInt(B::kStagesKey, 0);
        everyCellHolds(c.item);
        store().setInt(TextFormatter::numbered(B::kGoldStarsPrefix, 4), 0);
        B::setDiceCount(5);
        const int coins = CoinWallet::balance();
        const int boosters = ItemInventory::count(kItemShuffle);
        B* board = open();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(press(board->rollButton()));
        int steps = 0;
        for (int m : board->lastRoll().stepMoney) steps += m;
        EXPECT_EQ(board->lastRoll().item, c.item);
        EXPECT_EQ(RewardJournal::pendingEntries(), c.journaled);
        EXPECT_EQ(B::goldStars(4), c.goldStars) << "stored in the press";
        EXPECT_EQ(B::collectedMoney(), steps + c.bagMoney);
        finishRoll(board);
        advance(3.0);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(CoinWallet::balance(), coins + c.coins);
        EXPECT_EQ(ItemInventory::count(kItemShuffle), boosters + c.boosters0);
        EXPECT_EQ(B::diceCount(), 4 + c.dice);
        for (int kind = 24; kind <= 28; ++kind) {
            EXPECT_FALSE(store().has(ItemInventory::countKey(kind))) << "kind " << kind;
        }
        board->removeFromParent();
    }
}

// The last die swaps the roll button for the no-dice panel at once while the walk runs; with no die
// a press throws nothing.
TEST_F(DreamDashBoardScreenTest, TheLastDieBringsTheNoDicePanelAndAnEmptyPressThrowsNothing) {
    B::setDiceCount(1);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->rollButton()->isVisible());
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(B::diceCount(), 0);
    EXPECT_FALSE(board->rollButton()->isVisible());
    EXPECT_TRUE(board->noDicePanel()->isVisible());
    EXPECT_TRUE(board->isBusy());
    finishRoll(board);
    const int cell = B::tokenCell();
    EXPECT_FALSE(board->roll());
    EXPECT_EQ(B::tokenCell(), cell);
    EXPECT_FALSE(board->isBusy());
}

// The stage is counted in the press; at most one per roll, though the money passes two marks.
TEST_F(DreamDashBoardScreenTest, AStageIsReachedInThePressAndOnlyOnePerRoll) {
    pastFirstThrow();
    store().setInt(B::kMoneyKey, 1590);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->stageMarkLabel(1)->getString(), "800");
    EXPECT_EQ(board->stageMarkLabel(3)->getString(), "2400");
    std::vector<int> reached, shown;
    B::popups().stageReached = [&reached](B&, int s) { reached.push_back(s); };
    B::popups().showStageReward = [&shown](B&, int s) {
        shown.push_back(s);
        return true;
    };
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(B::stagesReached(), 1);
    EXPECT_EQ(reached, std::vector<int>{1});
    EXPECT_TRUE(shown.empty()) << "the popup waits for the last money";
    finishRoll(board);
    EXPECT_EQ(shown, std::vector<int>{1});
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(B::stagesReached(), 2);
    finishRoll(board);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

// The third stage completes the board in the press: the next board, the prize of the board's coins
// and gold stars journaled; a kill before the popup still pays it once.
TEST_F(DreamDashBoardScreenTest, TheThirdStageCompletesTheBoardAndItsPrizeSurvivesAKill) {
    pastFirstThrow();
    useMemoryDisk();
    store().setInt(B::kMoneyKey, 2390);
    store().setInt(B::kStagesKey, 2);
    store().setInt(TextFormatter::numbered(B::kGoldStarsPrefix, 0), 3000);
    const int coins = CoinWallet::balance();
    B* board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(board->prize(), 15000);
    EXPECT_EQ(B::currentBoard(), 1);
    EXPECT_EQ(B::stagesReached(), 0);
    EXPECT_EQ(B::collectedMoney(), 0);
    EXPECT_TRUE(B::unlockPending());
    EXPECT_EQ(B::tokenCell(), board->lastRoll().endCell) << "the token keeps its cell on the next board";
    advance(0.5);
    restartOn(committedSettings());
    RewardJournal::settleAtStartUp();
    EXPECT_EQ(CoinWallet::balance(), coins + 15000);
    EXPECT_EQ(B::currentBoard(), 1);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    EXPECT_EQ(CoinWallet::balance(), coins + 15000);
    B* next = open();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->board(), 1);
    EXPECT_EQ(next->prizeLabel()->getString(), "15000");
}

// A kill with a stage reward open: the stage stays counted and is not reached again.
TEST_F(DreamDashBoardScreenTest, AKillWithAStageRewardOpenKeepsTheStageOnce) {
    pastFirstThrow();
    useMemoryDisk();
    store().setInt(B::kMoneyKey, 790);
    int reached = 0;
    B::popups().stageReached = [&reached](B&, int) { ++reached; };
    B* board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(press(board->rollButton()));
    finishRoll(board);
    restartOn(committedSettings());
    EXPECT_EQ(B::stagesReached(), 1);
    B::popups().stageReached = [&reached](B&, int) { ++reached; };
    B* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stage(), 1);
    ASSERT_TRUE(press(again->rollButton()));
    EXPECT_EQ(reached, 1) << "the next stage lies at 1600";
}

// A kill mid-walk: the token stands on its landing cell at the next start and the landing was paid
// once.
TEST_F(DreamDashBoardScreenTest, AKillMidWalkKeepsTheLandingAndPaysItOnce) {
    pastFirstThrow();
    useMemoryDisk();
    everyCellHolds(kItemCoins);
    const int coins = CoinWallet::balance();
    B* board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(press(board->rollButton()));
    const int end = board->lastRoll().endCell;
    advance(1.7);
    restartOn(committedSettings());
    RewardJournal::settleAtStartUp();
    EXPECT_EQ(CoinWallet::balance(), coins + 4000);
    EXPECT_EQ(B::tokenCell(), end);
    B* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->arrowCell(), end);
    EXPECT_FALSE(again->isBusy());
    advance(5.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 4000);
}

// A board that goes mid-roll credits the landing it journaled and leaves nothing busy.
TEST_F(DreamDashBoardScreenTest, ABoardRemovedMidRollCreditsItsLanding) {
    pastFirstThrow();
    everyCellHolds(kItemCoins);
    const int coins = CoinWallet::balance();
    B* board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(press(board->rollButton()));
    board->removeFromParent();
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 4000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

// Every button waits while a roll runs: close, roll and the popups' tags.
TEST_F(DreamDashBoardScreenTest, ButtonsWaitWhileARollRuns) {
    B* board = open();
    ASSERT_NE(board, nullptr);
    std::vector<int> tags;
    B::popups().onPopupButton = [&tags](B&, int tag) { tags.push_back(tag); };
    ASSERT_TRUE(press(board->rollButton()));
    const int dice = B::diceCount();
    for (engine::Button* b : {board->closeButton(), board->rollButton()}) press(b);
    for (int tag : {B::kTagStageClaim, B::kTagPrizeCollect, B::kTagFreeDice, B::kTagTip}) {
        board->rollButton()->setTag(tag);
        board->onButtonTouch(board->rollButton(), engine::TouchEventType::Ended);
    }
    board->rollButton()->setTag(B::kTagRoll);
    EXPECT_FALSE(board->roll()) << "the scripted player's roll waits too";
    EXPECT_FALSE(board->isClosing());
    EXPECT_EQ(B::diceCount(), dice);
    EXPECT_TRUE(tags.empty());
    finishRoll(board);
    board->rollButton()->setTag(B::kTagTip);
    board->onButtonTouch(board->rollButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(tags, std::vector<int>{B::kTagTip});
}

// A free-dice gift that waits shows at the board's show; it stays stored while no popup takes it.
TEST_F(DreamDashBoardScreenTest, AWaitingFreeDiceGiftShowsWhenTheBoardShows) {
    B::earnFreeDice(B::kPurchaseGiftDice);
    int shown = 0;
    B::popups().showFreeDiceGift = [&shown](B&) {
        ++shown;
        return true;
    };
    B* board = open();
    ASSERT_NE(board, nullptr);
    advance(0.5);
    EXPECT_EQ(shown, 0);
    advance(0.2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(B::pendingFreeDice(), 5);
    engine::NotificationCenter::instance().post("dream_dash_first_gift");
    EXPECT_EQ(shown, 2) << "a gift earned while the board is open shows at once";
    B::popups().showFreeDiceGift = nullptr;
    board->removeFromParent();
    ASSERT_NE(open(), nullptr);
    advance(1.0);
    EXPECT_EQ(B::pendingFreeDice(), 5);
}

// The board shows its stored board: picture, stage marks, prize, gold stars and the token's cell.
TEST_F(DreamDashBoardScreenTest, TheBoardShowsItsStoredState) {
    store().setInt(TextFormatter::numbered(B::kBoardKeyPrefix, 1), 3);
    store().setInt(TextFormatter::numbered(B::kGoldStarsPrefix, 3), 4500);
    store().setInt(B::kMoneyKey, 1800);
    store().setInt(B::kTokenKey, 17);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->board(), 3);
    EXPECT_EQ(board->slotCount(), 12);
    EXPECT_EQ(board->prizeLabel()->getString(), "21000");
    EXPECT_EQ(board->goldStarLabel()->getString(), "+4,5k");
    EXPECT_EQ(board->stageMarkLabel(2)->getString(), "2400");
    EXPECT_FLOAT_EQ(board->moneyBar()->getPercent(), 50.0f);
    const engine::Vec2 at = board->token()->getPosition();
    EXPECT_NEAR(at.x, 299.19f - 360.0f, 0.01f);
    EXPECT_NEAR(at.y, 372.38f - 640.0f, 10.01f);
    EXPECT_EQ(board->itemCell(9), 25);
    EXPECT_EQ(board->itemCell(10), 29);
}
}  // namespace

namespace {

// The close: nothing while a roll runs; then the board hands over to the level layer and posts
// nothing, and the level layer's close lets the chain go on, once.
TEST_F(DreamDashBoardScreenTest, TheCloseHandsOverToTheLevelLayerWithoutPosting) {
    B::setLevelGuideShown();
    tilecore::testing::keepOnlyChainSteps();
    MainMapScene* map = enterMap();
    advance(0.6);
    MainMapScene::showLayer(kLayerDreamDashBoard);
    auto* board = dynamic_cast<B*>(map->getChildByName(nameOf(B::kNameId)));
    ASSERT_NE(board, nullptr);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(board->rollButton()));
    press(board->closeButton());
    EXPECT_FALSE(board->isClosing()) << "a close during a roll does nothing";
    finishRoll(board);
    advance(3.0);
    ASSERT_TRUE(press(board->closeButton()));
    EXPECT_TRUE(board->isClosing());
    EXPECT_EQ(board->timeline()->getStartFrame(), 335);
    engine::Node* level = map->getChildByName(nameOf(2988));
    ASSERT_NE(level, nullptr);
    advance(0.45);
    EXPECT_EQ(map->getChildByName(nameOf(B::kNameId)), nullptr);
    EXPECT_EQ(checks.count, 0);
    ASSERT_TRUE(press(dynamic_cast<DreamDashLevelLayer*>(level)->closeButton()));
    advance(0.45);
    EXPECT_EQ(checks.count, 1);
    engine::Director::instance().reset();
    kept_.clear();
}

// The timed gift: laid at the walk's end when its clock restarts, ready a second later; a landing on
// its cell while it runs takes it in the press (over the dealt item there); it goes when its time is up.
TEST_F(DreamDashBoardScreenTest, TheTimedGiftIsLaidTakenInThePressAndGoesWhenItsTimeIsUp) {
    LevelStore::setCurrentLevel(32);
    pastFirstThrow();
    // A first roll lays the gift: the clock restarted by the round answers 600.
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->timedGiftIcon(), nullptr);
    engine::Random::seed(777);
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_TRUE(store().getBool(B::kTimedGiftShownKey, false));
    const int sum = board->lastRoll().die1 + board->lastRoll().die2;
    advance(1.5 + 0.2 * sum + 0.05);
    ASSERT_NE(board->timedGiftIcon(), nullptr) << "laid at the walk's end";
    EXPECT_FALSE(board->giftReady());
    advance(1.05);
    EXPECT_TRUE(board->giftReady());
    EXPECT_TRUE(board->timedGiftIcon()->isVisible());
    board->removeFromParent();

    // The same throw again, from where it ends on the gift's cell (cell 6 holds a dealt item too).
    const int cell = 6;
    store().setInt(B::kTimedGiftCellKey, cell);
    store().setDouble(B::kGiftEndKey, static_cast<double>(secondsNow()) + 300);
    store().setInt(B::kTokenKey, (cell - sum + 30) % 30);
    store().setInt(B::kMoneyKey, 0);
    store().setInt(B::kStagesKey, 0);
    B::setDiceCount(3);
    int landed = 0, opened = 0;
    B::popups().timedGiftLanded = [&landed](B&) { ++landed; };
    B::popups().openTimedGift = [&opened](B&) { ++opened; };
    board = open();
    ASSERT_NE(board, nullptr);
    advance(1.05);
    ASSERT_TRUE(board->giftReady());
    engine::Random::seed(777);
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(board->lastRoll().item, B::kItemTimedGift);
    EXPECT_TRUE(board->lastRoll().giftTaken);
    EXPECT_TRUE(store().getBool(B::kTimedGiftTakenKey, false));
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(opened, 0);
    finishRoll(board);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(board->timedGiftIcon()->isVisible());
    board->removeFromParent();

    // A gift whose time runs out on the board is gone at the next tick.
    store().setBool(B::kTimedGiftTakenKey, false);
    store().setDouble(B::kGiftEndKey, static_cast<double>(secondsNow()) + 2);
    board = open();
    ASSERT_NE(board, nullptr);
    advance(1.05);
    ASSERT_TRUE(board->giftReady());
    engine::WallClock::advance(3);
    advance(1.0);
    EXPECT_EQ(B::giftSecondsLeft(), -1);
    EXPECT_FALSE(board->giftReady());
    EXPECT_FALSE(board->timedGiftIcon()->isVisible());
}

// When the event's window ends on an open board the countdown shows 0 and rolling goes on.
TEST_F(DreamDashBoardScreenTest, TheWindowsEndLeavesTheBoardRolling) {
    tilecore::testing::openEventWindow<B>(3);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->countdownLabel()->getString(), formatCountdown(0));
    engine::WallClock::advance(10);
    advance(1.0);
    EXPECT_EQ(board->countdownLabel()->getString(), formatCountdown(0));
    EXPECT_TRUE(press(board->rollButton()));
    EXPECT_TRUE(board->isBusy());
}

}  // namespace

namespace {

// From the level layer's board 1 the board takes over, and the first roll of a life lands on the
// 200 money bag of cell 6.
TEST_F(DreamDashBoardScreenTest, TheLevelLayersBoardOpensTheBoardForTheFirstRoll) {
    B::setLevelGuideShown();
    tilecore::testing::keepOnlyChainSteps();
    MainMapScene* map = enterMap();
    advance(0.6);
    MainMapScene::showLayer(kLayerDreamDashLevel);
    auto* level = dynamic_cast<DreamDashLevelLayer*>(map->getChildByName(nameOf(2988)));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(press(level->boardFace(1)));
    auto* board = dynamic_cast<B*>(map->getChildByName(nameOf(B::kNameId)));
    ASSERT_NE(board, nullptr);
    advance(0.5);
    EXPECT_EQ(map->getChildByName(nameOf(2988)), nullptr);
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(board->lastRoll().die1 + board->lastRoll().die2, 6);
    EXPECT_EQ(B::tokenCell(), 6);
    EXPECT_EQ(board->lastRoll().item, B::kItemBagSmall);
    finishRoll(board);
    EXPECT_EQ(board->arrowCell(), 6);
    engine::Director::instance().reset();
    kept_.clear();
}

}  // namespace
