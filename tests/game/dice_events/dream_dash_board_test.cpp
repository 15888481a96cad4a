// The dream dash's stored state: pieces and dice, the auto-popup gate, the board cycle, the timed
// gift's clock, the free-dice gift and the stored values read within their ranges.
#include <string>

#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/inventory/item_inventory.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::warningsAbout;
using B = DreamDashBoard;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Joins a key prefix and a decimal number, so numbered("gold_star_", 3) gives "gold_star_3", the
// form of the keys kept per board and per cycle.
std::string numbered(const char* prefix, int n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

class DreamDashBoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each test starts with the event running and 400000 s left; a test that needs another
        // window opens its own over this one.
        tilecore::testing::openEventWindow<B>(400000);
    }
    // The clock jumps ahead without running frames.
    static void later(int seconds) { engine::WallClock::advance(seconds); }
};

// Twelve pieces make three dice and the remainder stays as pieces. With 30 pieces and 1 die, two
// sets of twelve give 6 dice, so 7 dice and 6 pieces are left. The badge shows that total before
// the conversion is done.
TEST_F(DreamDashBoardTest, PiecesCountAsDiceUntilTheBoardTurnsTwelveIntoThree) {
    struct Case {
        int pieces, dice, added;
        int badgeBefore;
        int piecesAfter, diceAfter;
    } cases[] = {
        // 11 pieces and a win of 5: 16 held, the icon counts 3 more dice before the board converts.
        {11, 2, 5, 5, 4, 5},
        {4, 0, 12, 3, 4, 3},
        {0, 0, 0, 0, 0, 0},
        {30, 1, 0, 7, 6, 7},
        {11, 7, 0, 7, 11, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces * 100 + c.added);
        // Both values are overwritten for each case, so nothing the previous conversion left
        // behind carries over.
        store().setInt(B::kPiecesKey, c.pieces);
        store().setInt(B::kDiceKey, c.dice);
        B::addPieces(c.added);
        EXPECT_EQ(B::pieceCount(), c.pieces + c.added);
        EXPECT_EQ(B::badgeDice(), c.badgeBefore);
        // Created after addPieces, so it counts only what convertPieces posts.
        PostCounter redraws("add_dice_num");
        B::convertPieces();
        EXPECT_EQ(B::pieceCount(), c.piecesAfter);
        EXPECT_EQ(B::diceCount(), c.diceAfter);
        EXPECT_EQ(B::badgeDice(), c.diceAfter) << "converted pieces are not counted twice";
        // With fewer than twelve pieces the dice stay as they were and no redraw is posted.
        EXPECT_EQ(redraws.count, c.diceAfter != c.dice ? 1 : 0);
    }
}

TEST_F(DreamDashBoardTest, DiceNeverGoBelowNoneAndEachChangeRedrawsTheBoard) {
    struct Case {
        int held, change, stored;
    } cases[] = {{2, -5, 0}, {2, 4, 6}, {0, -1, 0}, {3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held * 100 + c.change);
        store().setInt(B::kDiceKey, c.held);
        PostCounter redraws("add_dice_num");
        B::addDice(c.change);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(store().getInt(B::kDiceKey, -1), c.stored);
        // One post per call even when nothing changes, as for 3 + 0, or when the result is cut off
        // at 0, as for 2 - 5.
        EXPECT_EQ(redraws.count, 1);
    }
}

// Two separate ways to show: exactly 12 pieces with the last showing more than 1020 s ago, or a
// window opened less than 15 s ago. Both limits are tested one second to either side.
TEST_F(DreamDashBoardTest, TheAutoPopupWantsExactlyTwelvePiecesOrAFreshWindow) {
    struct Case {
        int endAhead, pieces, shownAgo;
        bool shows;
    } cases[] = {
        {400000, 12, 1021, true},
        {400000, 12, 1020, false},
        {400000, 13, 1021, false},
        {400000, 11, 0, false},
        // Opened 14 s ago: the count of pieces does not matter.
        {431986, 13, 0, true},
        {431985, 13, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endAhead * 100 + c.pieces);
        tilecore::testing::openEventWindow<B>(c.endAhead);
        store().setInt(B::kPiecesKey, c.pieces);
        // A shownAgo of 0 stores a plain 0, which stands for never shown, and not the current
        // second.
        store().setInt(B::kShownKey, c.shownAgo ? secondsNow() - c.shownAgo : 0);
        EXPECT_EQ(B::shouldAutoShow(), c.shows);
    }
}

// Reading the time left is what starts the clock. A run lasts 600 s and is followed by a rest of
// 600 s, and the first read after the rest starts the next run.
TEST_F(DreamDashBoardTest, TheTimedGiftsClockRunsFromLevel31AndRestsAfterItExpires) {
    LevelStore::setCurrentLevel(30);
    EXPECT_EQ(B::giftSecondsLeft(), -1);
    EXPECT_FALSE(store().has(B::kGiftEndKey)) << "nothing is stored below level 31";

    LevelStore::setCurrentLevel(31);
    const int start = secondsNow();
    EXPECT_EQ(B::giftSecondsLeft(), 600) << "a restart reads exactly 600";
    EXPECT_EQ(store().getDouble(B::kGiftEndKey, 0), start + 600.0);
    later(100);
    EXPECT_EQ(B::giftSecondsLeft(), 500);
    // 100 + 500 s reaches the stored end exactly, and that second already counts as expired.
    later(500);
    EXPECT_EQ(B::giftSecondsLeft(), -1) << "expired";
    later(599);
    EXPECT_EQ(B::giftSecondsLeft(), -1) << "resting";
    later(1);
    EXPECT_EQ(B::giftSecondsLeft(), 600);
    // The restart comes 1200 s after the first start, so the new end is 1200 + 600.
    EXPECT_EQ(store().getDouble(B::kGiftEndKey, 0), start + 1800.0);
}

TEST_F(DreamDashBoardTest, EachCompletedBoardUnlocksTheNextAndTheFifthStartsANewCycle) {
    B::startRound();
    store().setInt(B::kTokenKey, 17);
    struct Step {
        int completed, cycle, board;
        bool allBoards;
    } steps[] = {{0, 1, 1, false}, {1, 1, 2, false}, {2, 1, 3, false}, {3, 1, 4, false}, {4, 2, 0, true}};
    // Boards count from 0 within a cycle. Completing board 4 moves to board 0 of the next cycle,
    // whose progress has its own "dice_level_" key.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.completed);
        store().setInt(B::kMoneyKey, 2500);
        store().setBool(B::kDealtKey, true);
        store().setBool(B::kUnlockKey, false);
        // Stars are put on the board about to open, so the 0 read afterwards shows that
        // advanceBoard clears them.
        store().setInt(numbered("gold_star_", s.board), 9);
        EXPECT_EQ(B::advanceBoard(), s.completed);
        EXPECT_EQ(B::cycle(), s.cycle);
        EXPECT_EQ(store().getInt(numbered("dice_level_", s.cycle), -1), s.board);
        EXPECT_EQ(B::currentBoard(), s.board);
        EXPECT_EQ(B::lastBoard(), s.completed);
        EXPECT_TRUE(B::unlockPending());
        EXPECT_EQ(B::allBoardsPrizeDue(), s.allBoards);
        EXPECT_EQ(B::collectedMoney(), 0);
        EXPECT_FALSE(store().getBool(B::kDealtKey, true));
        EXPECT_EQ(B::goldStars(s.board), 0);
        EXPECT_EQ(B::tokenCell(), 17) << "the token stays where it stopped";
    }
    EXPECT_EQ(store().getInt("dice_level_1", -1), 4) << "the old cycle keeps its last board";

    const int coins = ItemInventory::count(kItemCoins);
    EXPECT_EQ(B::claimAllBoardsPrize(), 60000);
    EXPECT_EQ(B::claimAllBoardsPrize(), 0) << "paid once";
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins + 60000);
    EXPECT_FALSE(B::allBoardsPrizeDue());
}

TEST_F(DreamDashBoardTest, BrokenStoredStepsReadWithinTheirRangesWithOneLogLineEach) {
    // The reader is a plain function pointer, which takes static members as well as lambdas
    // without captures.
    struct Case {
        const char* key;
        int stored;
        int (*read)();
        int reads;
    } cases[] = {
        {"dice_index", -7, &B::cycle, 1},
        {"dice_level_1", 5, &B::currentBoard, 4},
        {"dice_level_old", 9, &B::lastBoard, 4},
        {"m_arrowIndex", -1, &B::tokenCell, 0},
        {"show_reward_times", 3, &B::stagesReached, 2},
        {"show_dash_tool_pos_4", 31, [] { return B::toolCell(4); }, 30},
        {"show_dash_tool_pos_5", -3, [] { return B::toolCell(5); }, 0},
        {"dice_count", -4, &B::diceCount, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Log::clearHistory();
        store().setInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.reads);
        // The second read must give the same value without adding a second warning.
        EXPECT_EQ(c.read(), c.reads);
        // The key is matched with its quotes, so a longer key that contains it cannot be counted.
        std::string quoted = "\"";
        quoted += c.key;
        quoted += '"';
        EXPECT_EQ(warningsAbout(quoted), 1);
        EXPECT_EQ(store().getInt(c.key, 0), c.stored) << "the stored value is kept";
        // Removed because cases build on each other: "dice_level_1" is read as the current board
        // only while the cycle reads as 1.
        store().remove(c.key);
    }
    EXPECT_EQ(B::tokenCell(), 0);
    store().setInt("m_arrowIndex", 30);
    // The token's last cell is 29, while a tool's cell may go up to 30.
    EXPECT_EQ(B::tokenCell(), 29);
    // An unset item slot's cell is its own number.
    EXPECT_EQ(B::toolCell(6), 6);
}

TEST_F(DreamDashBoardTest, TheFreeDiceGiftWaitsWithItsKindAndItsClaimPaysOnce) {
    store().setInt(B::kDiceKey, 2);
    // The first show notes the day; nobody has been away yet.
    EXPECT_FALSE(B::earnReturnGift());
    EXPECT_EQ(B::pendingFreeDice(), 0);

    EXPECT_TRUE(B::earnPurchaseGift());
    EXPECT_EQ(B::pendingFreeDice(), 5);
    // One second short of a full day since the purchase gift.
    later(86399);
    EXPECT_FALSE(B::earnPurchaseGift()) << "one purchase gift a day";
    later(1);
    EXPECT_FALSE(B::earnReturnGift()) << "shown a day ago is not away";
    later(172800);
    EXPECT_TRUE(B::earnReturnGift());
    // Only one gift waits at a time and the larger one stays; the two are not added up to 6.
    EXPECT_EQ(B::pendingFreeDice(), 5) << "the purchase's five are kept over the return's one";

    PostCounter redraws("add_dice_num");
    EXPECT_EQ(B::claimFreeDice(), 5);
    EXPECT_EQ(B::claimFreeDice(), 0);
    EXPECT_EQ(B::diceCount(), 7);
    // The second claim finds nothing waiting and posts no redraw, unlike addDice with a change of
    // 0.
    EXPECT_EQ(redraws.count, 1);

    later(172800);
    EXPECT_TRUE(B::earnReturnGift());
    // With the five already claimed, the return gift's single die now waits by itself.
    EXPECT_EQ(B::pendingFreeDice(), 1);
    EXPECT_EQ(B::claimFreeDice(), 1);
    EXPECT_EQ(B::diceCount(), 8);
}

TEST_F(DreamDashBoardTest, AWaitingGiftOutlivesAKill) {
    useMemoryDisk();
    EXPECT_TRUE(B::earnPurchaseGift());
    // A frame has to run before the committed settings are taken, so that they hold the gift just
    // earned.
    frame();
    restartOn(committedSettings());
    EXPECT_EQ(B::pendingFreeDice(), 5);
    EXPECT_FALSE(B::earnPurchaseGift()) << "the day of the last purchase gift is kept too";
    // Starting from 0 dice makes the final 5 the gift's alone.
    store().setInt(B::kDiceKey, 0);
    EXPECT_EQ(B::claimFreeDice(), 5);
    frame();
    restartOn(committedSettings());
    // The cleared gift and the added dice are both in the committed settings, so a restart after
    // the claim neither pays again nor loses the dice.
    EXPECT_EQ(B::pendingFreeDice(), 0);
    EXPECT_EQ(B::diceCount(), 5);
}

// Stored kinds are held between 0 and 5: 40 reads as 5, and -3 reads as no gift, so claiming it
// takes no dice away.
TEST_F(DreamDashBoardTest, ABrokenGiftReadsWithinTheLargestKind) {
    store().setInt(B::kFreeDiceKey, 40);
    EXPECT_EQ(B::pendingFreeDice(), 5);
    store().setInt(B::kFreeDiceKey, -3);
    EXPECT_EQ(B::pendingFreeDice(), 0);
    EXPECT_EQ(B::claimFreeDice(), 0);
}

}  // namespace
