// The dice board's screens around its board: the map icon, the level-complete panel, the help page,
// the gift box of cell 12 and the reward after each building, down to what the player sees and gets.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/dice_events/dice_board_gift_box.h"
#include "game/dice_events/dice_board_help_layer.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dice_board_three_item_reward.h"
#include "game/dice_events/dice_board_win_layer.h"
#include "game/dice_events/layer_monopoly_icon.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "game/shop/piggy_bank_layer.h"
#include "tests/game/dice_events/dice_event_screens_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::press;
using tilecore::testing::PuzzleTest;
using tilecore::testing::sounds;
using B = DiceBoardLayer;
using Icon = LayerMonopolyIcon;
using Win = DiceBoardWinLayer;
using Help = DiceBoardHelpLayer;
using Gift = DiceBoardGiftBox;
using Reward = DiceBoardThreeItemReward;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// Some nodes are named through a name table, so tests look them up by id and not by a literal
// name.
std::string nameOf(int id) { return getNameTableString(id); }

// The shared base sets up the map, the win screen and the held pieces and dice. This class adds a
// plain node to stand in for the board, so that a popup can be tested without the board's own walk
// and build.
class DiceBoardScreensTest : public tilecore::testing::DiceEventScreensTest<B, Win, Icon::kNodeNameId> {
protected:
    // A stand-in board on the scene: the popups sit on it and fly to the scene.
    engine::Node* board() {
        // Made at the first call and kept, so every popup in a test shares one parent. The scene
        // owns the node and board_ only points to it, so a test that removes it must also clear
        // the pointer.
        if (!board_) {
            board_ = engine::Node::create();
            scene()->addChild(board_);
        }
        return board_;
    }

    engine::Node* board_ = nullptr;
};

// --- the map icon

TEST_F(DiceBoardScreensTest, TheIconCountsDownAndBadgesTheDiceThePiecesAreWorth) {
    // The badge counts the dice held plus 3 for each full 12 pieces, though the pieces are not
    // exchanged yet. 25 pieces and 1 die give 2 * 3 + 1 = 7. With nothing held there is no badge.
    struct Case {
        int window, pieces, dice;
        bool shown, badge;
        const char* number;
    } cases[] = {
        {400000, 0, 0, true, false, nullptr},
        {400000, 12, 0, true, true, "3"},
        {400000, 25, 1, true, true, "7"},
        {-1, 12, 3, false, true, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces * 100 + c.dice);
        // Window, pieces and dice are all set before the map is entered, so the icon is built from
        // this case's values.
        tilecore::testing::openEventWindow<B>(c.window);
        holding(c.pieces, c.dice);
        MapEventIcon* icon = iconOf(enterMap());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getName(), Icon::kNodeName);
        EXPECT_EQ(icon->iconNode()->isVisible(), c.shown);
        ASSERT_NE(icon->countdownLabel(), nullptr);
        EXPECT_EQ(icon->countdownLabel()->getName(), nameOf(Icon::kCountdownLabelId));
        EXPECT_EQ(icon->countdownLabel()->getParent()->getName(), nameOf(Icon::kCountdownBoxId));
        EXPECT_EQ(icon->badge()->isVisible(), c.badge);
        if (c.number) {
            EXPECT_EQ(icon->badgeLabel()->getString(), c.number);
        }
        if (c.shown) {
            // Read twice, a second apart, to see that the label keeps counting. It may lag the
            // clock by one second, so the value before is accepted too.
            for (int tick = 0; tick < 2; ++tick) {
                const std::string shown = icon->countdownLabel()->getString();
                EXPECT_TRUE(shown == formatCountdown(B::secondsLeft()) || shown == formatCountdown(B::secondsLeft() + 1))
                    << shown;
                advance(1.0);
            }
        } else {
            // An ended event shows zero and not a negative time.
            EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(0));
        }
        // The next case enters a map of its own, so this one is left first.
        leaveMap();
    }
}

TEST_F(DiceBoardScreensTest, TheIconOpensOneBoardUnderItsName) {
    MainMapScene* map = enterMap();
    MapEventIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->iconNode()->isVisible());
    ASSERT_TRUE(press(icon->button()));
    EXPECT_EQ(sounds("aad_far_if"), 1);
    auto* first = map->getChildByName<B>(B::kNodeName);
    ASSERT_NE(first, nullptr);
    // The result is ignored on purpose: whether or not the covered button takes the press, there
    // must still be one board.
    press(icon->button());
    int boards = 0;
    for (engine::Node* child : map->getChildren()) boards += child->getName() == B::kNodeName;
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(map->getChildByName<B>(B::kNodeName), first);
    leaveMap();
}

TEST_F(DiceBoardScreensTest, TheChainAfterAWinAndTheIconOpenOneBoard) {
    // The board's own step, which the fixture took out.
    registerDiceBoardLayer();
    // Level, window and the way the map was entered are all set before the scene is created, so
    // the popup chain finds them when it starts.
    LevelStore::setCurrentLevel(30);
    tilecore::testing::openEventWindow<B>(B::kWindowSeconds);
    MainMapScene::fromType = kEnterAfterWin;
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    engine::Director::instance().runWithScene(map);
    // The test holds a reference of its own, so the map stays valid until the fixture lets it go.
    kept_.emplace_back(map);
    // Long enough for the popup chain to reach the board's step.
    advance(5.0);
    B* board = map->getChildByName<B>(B::kNodeName);
    ASSERT_NE(board, nullptr) << "the chain opened the board";
    MapEventIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    // Asking for a board while one is open returns that one and does not make another.
    EXPECT_EQ(Icon::openBoard(map), board);
    press(icon->button());
    int boards = 0;
    for (engine::Node* child : map->getChildren()) boards += dynamic_cast<B*>(child) != nullptr;
    EXPECT_EQ(boards, 1);
    leaveMap();
}

TEST_F(DiceBoardScreensTest, FromTheStartAtLevel29FourWinsBadgeSixDice) {
    // Clears the end time so that no window is open. Entering the map at level 29 must then open
    // one through the schedule.
    store().setDouble(B::kEndTimeKey, 0);
    B::endTime = -1;
    LevelStore::setCurrentLevel(29);
    MapEventIcon* icon = iconOf(enterMap());
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(B::secondsLeft(), 0) << "the schedule opened the window";
    EXPECT_TRUE(icon->iconNode()->isVisible());
    // The new round's 3 dice, with no pieces yet.
    EXPECT_EQ(icon->badgeLabel()->getString(), "3");
    leaveMap();
    // Each win banks 3 stars, so four wins give the 12 pieces that are worth 3 more dice.
    for (int level = 0; level < 4; ++level) {
        ASSERT_NE(win(), nullptr);
        leaveLevel();
    }
    EXPECT_EQ(B::pieceCount(), 12);
    icon = iconOf(enterMap());
    ASSERT_NE(icon, nullptr);
    // 3 dice held plus 3 for the 12 pieces. The pieces stay 12 because only opening the board
    // exchanges them.
    EXPECT_EQ(icon->badgeLabel()->getString(), "6");
    leaveMap();
}

// --- the level-complete panel

TEST_F(DiceBoardScreensTest, AWinBanksItsStarsAsPiecesOnceAndTheBarShowsThem) {
    // The labels show the pieces modulo 12 while the stored count keeps growing. From 10 the count
    // goes to 13 and reads 1/12. From 12 it starts at 0/12, ends at 3/12 and is stored as 15.
    struct Case {
        const char* what;
        int window, pieces, dice;
        bool shown;
        int piecesAfter;
        const char* startLabel;
        const char* endLabel;
        const char* endBadge;
    } cases[] = {
        {"the first win", 400000, 0, 3, true, 3, "0/12", "3/12", "3"},
        {"twelve passed", 400000, 10, 0, true, 13, "10/12", "1/12", "3"},
        {"twelve already held", 400000, 12, 0, true, 15, "0/12", "3/12", "3"},
        {"the event is over", -1, 4, 3, false, 4, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tilecore::testing::openEventWindow<B>(c.window);
        holding(c.pieces, c.dice);
        LayerLevelWin* s = win();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(B::pieceCount(), c.piecesAfter) << "banked in the screen's first frame";
        Win* p = panel();
        // Checks both directions: the panel is there while the event runs and missing once it is
        // over.
        ASSERT_EQ(p != nullptr, c.shown);
        if (p) {
            EXPECT_EQ(p->getLocalZOrder(), Win::kZOrder);
            EXPECT_EQ(p->title()->getString(), getStringById(Win::kTitleTextId));
            EXPECT_EQ(p->countLabel()->getString(), c.startLabel);
            // A second call for the same win must not bank the three stars again.
            s->showEventPanels(3);
            EXPECT_EQ(B::pieceCount(), c.piecesAfter) << "once per win";
            advance(2.5);
            EXPECT_EQ(p->countLabel()->getString(), c.endLabel);
            EXPECT_EQ(p->badgeLabel()->getString(), c.endBadge);
        }
        leaveLevel();
    }
}

TEST_F(DiceBoardScreensTest, ThePieceBarFillsOrWrapsPastTwelve) {
    // With no dice held, the badge below can only show what the pieces are worth.
    holding(0, 0);
    // 10 pieces and 3 stars: up to 12, from empty again to 8.33 %, ending at 1/12 with 3 dice more.
    Win* wrapped = Win::create(10, 13);
    ASSERT_NE(wrapped, nullptr);
    scene()->addChild(wrapped);
    EXPECT_NEAR(wrapped->bar()->getPercent(), 83.33, 0.01);
    // The bar is 222 wide, so the knob stands at 222 * 10 / 12 = 185. One piece is 18.5 and half
    // the bar is 111.
    EXPECT_NEAR(wrapped->knob()->getPositionX(), 185, 0.1);
    EXPECT_FALSE(wrapped->badge()->isVisible());
    // Stops just before the bar is full, to see that it climbs to the end first and does not run
    // straight back to 1/12.
    advance(Win::kCountDelay + 0.6);
    EXPECT_GT(wrapped->bar()->getPercent(), 95);
    // The bar has started again from empty. It must not yet be past its final 8.33 %.
    advance(0.3);
    EXPECT_LT(wrapped->bar()->getPercent(), 8.34) << "wrapped to the start";
    advance(1.0);
    EXPECT_NEAR(wrapped->bar()->getPercent(), 8.33, 0.01);
    EXPECT_NEAR(wrapped->knob()->getPositionX(), 18.5, 0.1);
    EXPECT_EQ(wrapped->countLabel()->getString(), "1/12");
    EXPECT_TRUE(wrapped->badge()->isVisible());
    EXPECT_EQ(wrapped->badgeLabel()->getString(), "3");

    // 4 pieces and 2 stars: from a third of the bar to half of it.
    Win* straight = Win::create(4, 6);
    ASSERT_NE(straight, nullptr);
    scene()->addChild(straight);
    EXPECT_NEAR(straight->bar()->getPercent(), 33.33, 0.01);
    EXPECT_EQ(straight->countLabel()->getString(), "4/12");
    // Somewhere on the way. The limits lie just inside the start of 33.33 % and the end of 50 %,
    // so a bar that jumps or stands still fails.
    advance(Win::kCountDelay + 0.5);
    EXPECT_GT(straight->bar()->getPercent(), 34);
    EXPECT_LT(straight->bar()->getPercent(), 49.9);
    advance(1.0);
    EXPECT_NEAR(straight->bar()->getPercent(), 50, 0.01);
    EXPECT_NEAR(straight->knob()->getPositionX(), 111, 0.1);
    EXPECT_EQ(straight->countLabel()->getString(), "6/12");
}

// --- the help page

TEST_F(DiceBoardScreensTest, TheHelpPageShowsItsLinesAndGoesAThirdOfASecondAfterItsClose) {
    Help* page = Help::open(board(), 2);
    ASSERT_NE(page, nullptr);
    // A second open returns the page already there, and the sound count below shows that it is not
    // announced again.
    EXPECT_EQ(Help::open(board(), 2), page) << "one page at a time";
    EXPECT_EQ(sounds("aad_tea_import"), 1);
    for (int i = 0; i < Help::kLineCount; ++i) EXPECT_FALSE(page->line(i)->getString().empty()) << i;
    EXPECT_TRUE(page->titlePicture()->isVisible()) << "the first language shows the picture";
    EXPECT_FALSE(page->titleText()->isVisible());
    ASSERT_TRUE(press(page->closeButton()));
    // The close plays its own sound in place of the usual button sound, which stays at 0.
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
    EXPECT_EQ(sounds("aad_far_if"), 0);
    // The page is still there during its closing animation, so a second press can reach it and
    // must do nothing.
    press(page->closeButton());
    EXPECT_EQ(sounds("aad_abs_ghost"), 1) << "closes once";
    // Still there after 0.2 s and gone by 0.4 s, on either side of the third of a second.
    advance(0.2);
    EXPECT_NE(board()->getChildByName(nameOf(Help::kNodeNameId)), nullptr);
    advance(0.2);
    EXPECT_EQ(board()->getChildByName(nameOf(Help::kNodeNameId)), nullptr);
}

TEST_F(DiceBoardScreensTest, OnATallScreenThePopupsStand80HigherAndItemsFlyHigher) {
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall);
        // Set before the popups are created, because they take their height from it then.
        setTallScreen(tall);
        const float y = tall ? 80.0f : 0.0f;
        Help* page = Help::create();
        Gift* gift = Gift::create();
        Reward* reward = Reward::create();
        ASSERT_TRUE(page && gift && reward);
        EXPECT_EQ(page->root()->getPositionY(), y);
        EXPECT_EQ(gift->root()->getPositionY(), y);
        EXPECT_EQ(reward->root()->getPositionY(), y);
        // The counter that items fly to is 160 higher on the tall screen, twice the rise of the
        // popups: 1380 - 1220.
        EXPECT_EQ(DiceBoardPopup::itemCounterTarget().y, tall ? 1380.0f : 1220.0f);
    }
    // Back to the normal screen for the tests that follow.
    setTallScreen(0);
}

// --- the gift box

TEST_F(DiceBoardScreensTest, GiftBoxesHoldOneItemOrTenToFifteenMinutes) {
    bool sawTimed = false;
    bool sawPlain = false;
    // The prize comes from the engine's own generator, not the C one that the dice use, so it is
    // seeded through seed and not cSeed.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::seed(seed);
        const DiceBoardPrize prize = Gift::drawPrize();
        SCOPED_TRACE(static_cast<int>(prize.item));
        ASSERT_GE(prize.item, 0);
        ASSERT_LE(prize.item, 10);
        // Items from 7 up are unlimited boosters, and their count is in minutes. Below 7 the count
        // is a number of pieces.
        if (prize.item >= 7) {
            sawTimed = true;
            EXPECT_GE(prize.count, 10);
            EXPECT_LE(prize.count, 15);
        } else {
            sawPlain = true;
            EXPECT_EQ(prize.count, 1);
        }
    }
    // Proves that the forty seeds reached both branches above. Otherwise one of them could pass
    // without being checked.
    EXPECT_TRUE(sawTimed && sawPlain);
}

TEST_F(DiceBoardScreensTest, ThreeBoxesOpenAtMostAndTheCollectGivesWhatTheyHold) {
    Gift* gift = Gift::open(board());
    ASSERT_NE(gift, nullptr);
    int handedBack = 0;
    gift->setAfterReward([&handedBack] { ++handedBack; });
    EXPECT_EQ(gift->progressLabel()->getString(), "(0/3)");
    // Lets the opening animation finish before the first box is tapped.
    advance(1.5);
    // Taken for each box before anything is opened, because the prizes are already drawn when the
    // popup opens.
    std::vector<int> before;
    for (int i = 0; i < Gift::kBoxCount; ++i) before.push_back(ItemInventory::count(gift->box(i).prize.item));

    for (int i = 0; i < Gift::kBoxCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(press(gift->box(i).button));
        // The fourth box still takes the press but stays shut.
        EXPECT_EQ(gift->box(i).opened, i < 3);
        EXPECT_EQ(gift->openedCount(), std::min(i + 1, 3));
    }
    EXPECT_EQ(gift->progressLabel()->getString(), "(3/3)");
    EXPECT_EQ(sounds("aad_dec_ordinary"), 3) << "a fourth tap does nothing";
    EXPECT_EQ(RewardJournal::pendingEntries(), 3) << "each opened box is claimed at its press";

    ASSERT_TRUE(press(gift->collectButton()));
    // A second collect must not send the prizes off again, and the single button sound below shows
    // that it was ignored.
    press(gift->collectButton());
    EXPECT_EQ(sounds("aad_far_if"), 1);
    advance(2.0);
    EXPECT_EQ(sounds("aad_par_edge"), 3);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0) << "every flight has landed";
    // Items 7..10 are minutes of an unlimited booster, counted as a time; the others as a count.
    for (int i = 0; i < Gift::kBoxCount; ++i) {
        const GameItem item = gift->box(i).prize.item;
        if (item >= Gift::kFirstTimedItem) continue;
        int expected = before[static_cast<std::size_t>(i)];
        // Boxes may hold the same item, so the sum runs over all opened boxes. If boxes 0 and 2
        // match, both expect two more.
        for (int j = 0; j < 3; ++j) expected += gift->box(j).prize.item == item ? gift->box(j).prize.count : 0;
        EXPECT_EQ(ItemInventory::count(item), expected) << "box " << i;
    }
    // The prizes are credited before the popup has gone. It hands back only when it leaves, so the
    // board never goes on underneath it.
    EXPECT_EQ(handedBack, 0);
    advance(0.4);
    EXPECT_EQ(board()->getChildByName(Gift::kNodeName), nullptr);
    EXPECT_EQ(handedBack, 1);
}

// With no box opened there is no claim and no flight. The popup must still call back, or the board
// would wait for it forever.
TEST_F(DiceBoardScreensTest, AGiftBoxCollectedEmptyGivesNothingAndStillHandsBack) {
    Gift* gift = Gift::open(board());
    ASSERT_NE(gift, nullptr);
    int handedBack = 0;
    gift->setAfterReward([&handedBack] { ++handedBack; });
    ASSERT_TRUE(press(gift->collectButton()));
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    advance(2.3);
    EXPECT_EQ(sounds("aad_par_edge"), 0);
    EXPECT_EQ(board()->getChildByName(Gift::kNodeName), nullptr);
    EXPECT_EQ(handedBack, 1);
}

// Opening a box is what earns its prize. A restart before the collect pays the opened box and
// nothing for the others.
TEST_F(DiceBoardScreensTest, OpenedBoxesArePaidOnceAfterAKillBeforeTheCollect) {
    useMemoryDisk();
    // Fixes the prizes, so the choice below comes out the same on each run.
    engine::Random::seed(7);
    Gift* gift = Gift::open(board());
    ASSERT_NE(gift, nullptr);
    advance(1.5);
    // Looks for a box with a counted item, because ItemInventory::count cannot show the minutes of
    // a timed one.
    int pick = 0;
    while (pick < 3 && gift->box(pick).prize.item >= Gift::kFirstTimedItem) ++pick;
    const DiceBoardPrize opened = gift->box(pick).prize;
    const int before = ItemInventory::count(opened.item);
    ASSERT_TRUE(press(gift->box(pick).button));
    frame();
    restartOn(committedSettings());
    // One entry for the one opened box.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(ItemInventory::count(opened.item), before + opened.count);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0) << "paid once";
}

namespace {

// The C generator seeded so that the next throw shows these faces.
void seedThrow(int faceA, int faceB) {
    for (uint32_t seed = 1; seed < 200000; ++seed) {
        engine::Random::cSeed(seed);
        const int a = engine::Random::cRand();
        const int b = engine::Random::cRand();
        // The same rule as the board's dice: the remainder of 6 plus 1.
        if (a % 6 + 1 == faceA && b % 6 + 1 == faceB) {
            engine::Random::cSeed(seed);
            return;
        }
    }
}

}  // namespace

TEST_F(DiceBoardScreensTest, CellTwelveOpensTheGiftBoxAndTheBoardGoesOnAfterItsCollect) {
    holding(0, 3);
    // 10 + 2 lands on the gift box cell.
    store().setInt(B::kTokenKey, 10);
    B* board = B::create();
    ASSERT_NE(board, nullptr);
    scene()->addChild(board, 0, B::kNodeName);
    advance(0.3);
    // Seeded after the board has opened and right before the press, so that the roll takes the
    // first two draws.
    seedThrow(1, 1);
    ASSERT_TRUE(press(board->rollButton()));
    // The walk ends at about 1.8 s, and the rest is time for the popup to open.
    advance(4.0);
    EXPECT_EQ(B::tokenCell(), 12);
    Gift* gift = board->getChildByName<Gift>(Gift::kNodeName);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getLocalZOrder(), Gift::kZOrder);
    const int dice = B::diceCount();
    // The press may be refused by the covered button or by the board. Either way no die may be
    // spent.
    press(board->rollButton());
    EXPECT_EQ(B::diceCount(), dice) << "no roll while the box is open";
    advance(1.5);
    ASSERT_TRUE(press(gift->box(2).button));
    ASSERT_TRUE(press(gift->collectButton()));
    advance(2.4);
    EXPECT_EQ(board->getChildByName(Gift::kNodeName), nullptr);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    // 2 dice are left and two steps pay at most 428, too little for a building, so the roll button
    // is what comes back.
    advance(0.5);
    EXPECT_TRUE(board->rollButtonShown());
}

TEST_F(DiceBoardScreensTest, TheBoardsHelpButtonOpensOnePage) {
    B* board = B::create();
    ASSERT_NE(board, nullptr);
    scene()->addChild(board, 0, B::kNodeName);
    advance(0.3);
    ASSERT_TRUE(press(board->helpButton()));
    auto* page = board->getChildByName<Help>(nameOf(Help::kNodeNameId));
    ASSERT_NE(page, nullptr);
    // Pressed again while the page is open. The sound count stays at 1, so no second page was
    // opened.
    press(board->helpButton());
    EXPECT_EQ(sounds("aad_tea_import"), 1);
    ASSERT_TRUE(press(page->closeButton()));
    advance(0.4);
    EXPECT_EQ(board->getChildByName(nameOf(Help::kNodeNameId)), nullptr);
}

// --- the reward after a building

TEST_F(DiceBoardScreensTest, TheBuildingRewardIsTwoThousandCoinsABoosterAndADie) {
    // The booster is random, so several seeds are tried. The coins and the die must be the same
    // for all of them.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        Reward::Prizes prizes = Reward::claimPrizes(board());
        EXPECT_EQ(prizes[0].item, kItemCoins);
        EXPECT_EQ(prizes[0].count, 2000);
        EXPECT_GE(prizes[1].item, 0);
        EXPECT_LE(prizes[1].item, 5);
        EXPECT_EQ(prizes[1].count, 1);
        EXPECT_EQ(prizes[2].item, kItemBoardDice);
        EXPECT_EQ(prizes[2].count, 1);
        // The claims exist before any popup is opened, so the prizes are already owed to the
        // player at this point.
        for (const DiceBoardPrize& p : prizes) EXPECT_TRUE(p.claim && RewardJournal::isPending(p.claim->entry()));
    }
}

TEST_F(DiceBoardScreensTest, TheBuildingRewardFliesItsThreePrizesThenHandsBack) {
    // Starts with no dice, so the reward's die can be read as a plain count of 1.
    holding(0, 0);
    const int coins = ItemInventory::count(kItemCoins);
    Reward* reward = Reward::open(board(), Reward::claimPrizes(board()));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getLocalZOrder(), Reward::kZOrder);
    EXPECT_EQ(sounds("aad_stu_plural"), 1);
    EXPECT_EQ(reward->title()->getString(), getStringById(303));
    // The booster is not known beforehand, so it is read from the popup to compare its count
    // later.
    const GameItem booster = reward->prize(1).item;
    // Claiming does not credit anything yet, so this reading is still the count before the reward.
    const int boosters = ItemInventory::count(booster);
    int handedBack = 0;
    reward->setAfterReward([&handedBack] { ++handedBack; });
    EXPECT_EQ(RewardJournal::pendingEntries(), 3);

    ASSERT_TRUE(press(reward->collectButton()));
    press(reward->collectButton());
    EXPECT_EQ(sounds("aad_far_if"), 1);
    // The three prizes leave one after the other, and the sound counts below follow their starts.
    EXPECT_EQ(sounds("aad_par_edge"), 1) << "the first flies at once";
    advance(0.35);
    EXPECT_EQ(sounds("aad_par_edge"), 2);
    // 2.05 s after the press all three have landed and are credited, but the popup is still there.
    advance(1.7);
    EXPECT_EQ(sounds("aad_par_edge"), 3);
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins + 2000);
    EXPECT_EQ(ItemInventory::count(booster), boosters + 1);
    EXPECT_EQ(B::diceCount(), 1);
    EXPECT_EQ(handedBack, 0);
    // The call back comes at the end, within 2.35 s of the press.
    advance(0.3);
    EXPECT_EQ(handedBack, 1);
    EXPECT_EQ(board()->getChildByName(Reward::kNodeName), nullptr);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(DiceBoardScreensTest, AKillWhileTheBuildingRewardFliesPaysItOnce) {
    useMemoryDisk();
    holding(0, 0);
    // The price of the first building, so the build button can be pressed straight away.
    store().setInt(B::kCashKey, 3000);
    B* board = B::create();
    ASSERT_NE(board, nullptr);
    scene()->addChild(board, 0, B::kNodeName);
    advance(0.3);
    const int coins = ItemInventory::count(kItemCoins);
    ASSERT_TRUE(press(board->buildButton()));
    // Past the building's animation, when the reward popup is open.
    advance(4.2);
    auto* reward = board->getChildByName<Reward>(Reward::kNodeName);
    ASSERT_NE(reward, nullptr);
    const GameItem booster = reward->prize(1).item;
    const int boosters = ItemInventory::count(booster);
    ASSERT_TRUE(press(reward->collectButton()));
    // Prizes are in the air but none has landed, so all three entries are still pending at the
    // restart.
    advance(0.5);
    frame();
    restartOn(committedSettings());
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 3);
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins + 2000);
    EXPECT_EQ(ItemInventory::count(booster), boosters + 1);
    EXPECT_EQ(B::diceCount(), 1);
    // The building was stored at its press, so it stands after the restart although its reward was
    // still being shown.
    EXPECT_EQ(B::buildingsDone(), 1);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0) << "paid once";
}

// The popup holds the claims. When it goes away with its parent before a collect, they are settled
// on the way out and the reward is not lost.
TEST_F(DiceBoardScreensTest, ABuildingRewardThatGoesUncollectedIsPaidWhenItGoes) {
    holding(0, 0);
    const int coins = ItemInventory::count(kItemCoins);
    Reward* reward = Reward::open(board(), Reward::claimPrizes(board()));
    ASSERT_NE(reward, nullptr);
    board()->removeFromParent();
    // The scene's reference was the one that held the node, so the pointer is cleared and a later
    // board() call would make a new one.
    board_ = nullptr;
    frame();
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins + 2000);
    EXPECT_EQ(B::diceCount(), 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

}  // namespace
