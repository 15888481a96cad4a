// The journey board: the track it reads, the walk's rules, a roll stored in its press and shown
// afterwards, the final building, the balloon and the journey coins.
#include "game/journey/journey_board_layer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using B = JourneyBoardLayer;
using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;

// Seeds the C generator so that the next roll shows face.
void seedFace(int face) {
    // Tries the first draw of one seed after another until it gives the face, then sets that seed
    // again because the trial used the draw up. The face must lie in 0..kFaceCount-1, or the
    // search never ends. Call this right before the roll, since another C draw in between would
    // shift the sequence. In these tests face 0 moves one cell, face 5 six, face 6 ten and face 7
    // twenty.
    for (uint32_t s = 1;; ++s) {
        engine::Random::cSeed(s);
        if (engine::Random::cRand() % JourneyState::kFaceCount == face) {
            engine::Random::cSeed(s);
            return;
        }
    }
}

// A track of coin cells with the given cells changed.
B::Track trackWith(std::initializer_list<std::pair<int, int>> cells) {
    // Cell 0 holds -1 and the last cell 10, as in the real layout. The changes are written last,
    // so they win over these defaults; their cells must lie in 0..kLastCell.
    B::Track t;
    t.fill(1);
    t[0] = -1;
    t[B::kLastCell] = 10;
    for (auto [cell, type] : cells) t[static_cast<std::size_t>(cell)] = type;
    return t;
}

// Each test starts on a fresh track, token on cell 0, inside an open journey window. The board
// draws from JourneyState when it opens and when it is refreshed, so a test that needs another
// state sets it before open() or calls refresh() after the change.
class JourneyBoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tilecore::testing::openEventWindow<JourneyState>(400000);
        JourneyState::reset();
        // Past the guides, so that no guide waits on the board.
        JourneyState::setGuideStep(10);
    }
    B* open() {
        B* board = B::create();
        // The board carries its view's name on the scene, so that the close test can look it up
        // there and find it gone.
        if (board) scene()->addChild(board, 0, getNameTableString(JourneyBoardView::kNameId));
        frame();
        return board;
    }
    // Adds the difference, which is negative when dice have to go: from 2 dice to 0 it adds -2.
    static void setDice(int n) { JourneyState::addDice(n - JourneyState::dice()); }
    // The first cell from..374 of type.
    static int firstOfType(const B& board, int type, int from = 1) {
        for (int c = from; c < B::kLastCell; ++c) {
            if (board.cellType(c) == type) return c;
        }
        return -1;
    }
};

// --- the track

TEST_F(JourneyBoardTest, TheLayoutHoldsTheWholeTrack) {
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
    EXPECT_EQ(board->cellType(0), -1);
    EXPECT_EQ(board->cellType(B::kLastCell), 10);
    // Types 3 to 9 are the seven buildings, counted at type - 3. Type 4 on cell 104 is thus
    // building 1, the index under which the tests below set its level.
    int buildings[7] = {};
    for (int c = 1; c < B::kLastCell; ++c) {
        const int type = board->cellType(c);
        ASSERT_GE(type, 0) << c;
        ASSERT_LE(type, 9) << c;
        if (type >= 3) ++buildings[type - 3];
        // Bonus-coin and building cells have their picture timeline, the others none.
        EXPECT_EQ(board->cellTimeline(c) != nullptr, type == 0 || type >= 3) << c;
        ASSERT_NE(board->cellNode(c), nullptr);
        // The slots count from 0 while cell 0 has none, so cell 104 is slot number 103.
        EXPECT_EQ(board->cellNode(c)->getName(), TextFormatter::numbered("slot", c - 1));
    }
    for (int n : buildings) EXPECT_EQ(n, 1);
    EXPECT_GT(firstOfType(*board, 2), 0) << "a chest cell";
    EXPECT_EQ(board->cellType(104), 4) << "the second building stands on cell 104";
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "2abc"
// gives 2. Types -1 to 10 are kept. Text such as "abc", a number outside that range or one too
// long for an integer falls back to 0 and warns.
TEST_F(JourneyBoardTest, TheTypeReaderKeepsTheTrackTypes) {
    struct Case {
        const char* data;
        int type;
        bool warned;
    } cases[] = {
        {"", 0, false},   {"3", 3, false},         {"  7", 7, false},   {"10", 10, false}, {"-1", -1, false},
        {"2abc", 2, false}, {"abc", 0, true},      {"11", 0, true},     {"-2", 0, true},
        {"99999999999999999999", 0, true}, {"-99999999999999999999", 0, true},
    };
    for (const Case& c : cases) {
        // Warnings add up over the loop, so each case compares with the count taken just before
        // its own read.
        const int before = tilecore::testing::warningsAbout("journey board: cell 9");
        EXPECT_EQ(B::readCellType(c.data, 9), c.type) << c.data;
        EXPECT_EQ(tilecore::testing::warningsAbout("journey board: cell 9") > before, c.warned) << c.data;
    }
}

// The walk looks at the cells after the start: from 104 it leaves the building it stands on and
// stops at the next one, on 110. Up to four cells are all jumps; from five on there are two jumps
// and the rest are slides. A slide takes 0.3 s unless all of them together would pass 2 s: 4
// slides keep 0.3 s, 8 slides get 2 / 8 = 0.25 s and 38 get 2 / 38 s.
TEST_F(JourneyBoardTest, AWalkStopsAtTheFirstBuildingAndNeverPassesTheLastCell) {
    const B::Track t = trackWith({{104, 4}, {110, 5}});
    struct Case {
        int from, points, end, jumps, slides;
        float slideSeconds;
    } cases[] = {
        {100, 20, 104, 4, 0, 0.3f},  {0, 6, 6, 2, 4, 0.3f},  {0, 10, 10, 2, 8, 0.25f},
        {0, 40, 40, 2, 38, 2.0f / 38}, {104, 6, 110, 2, 4, 0.3f}, {370, 20, 375, 2, 3, 0.3f},
        {0, 5, 5, 2, 3, 0.3f},       {0, 4, 4, 4, 0, 0.3f},  {374, 40, 375, 1, 0, 0.3f},
    };
    for (const Case& c : cases) {
        const int end = B::walkEnd(t, c.from, c.points);
        EXPECT_EQ(end, c.end) << c.from << "+" << c.points;
        const B::WalkPlan plan = B::planWalk(end - c.from);
        EXPECT_EQ(plan.jumps, c.jumps) << c.from << "+" << c.points;
        EXPECT_EQ(plan.slides, c.slides) << c.from << "+" << c.points;
        EXPECT_FLOAT_EQ(plan.slideSeconds, c.slideSeconds) << c.from << "+" << c.points;
    }
}

// The offset is the number of cells to rise, with 0 for no balloon. A bonus cell is preferred:
// from 10 the one on 33 gives 23, and without one the balloon goes the full 30 cells. A building
// on 25 blocks the way to the bonus cell on 33. From 315 the answer is 0 although a bonus cell
// lies 15 ahead, while from 314 it is 330 - 314 = 16.
TEST_F(JourneyBoardTest, TheBalloonRisesToABonusCellWithinThirtyCellsAndNotPastABuilding) {
    std::vector<std::pair<int, int>> coinsAndChests;
    // Odd cells get coins and even ones chests, so cell 40, the full 30 ahead of 10, is a chest.
    for (int c = 10; c <= 40; ++c) coinsAndChests.emplace_back(c, c % 2 ? 1 : 2);
    B::Track mixed = trackWith({});
    for (auto [c, type] : coinsAndChests) mixed[static_cast<std::size_t>(c)] = type;
    B::Track bonus33 = mixed;
    bonus33[33] = 0;
    struct Case {
        const char* what;
        B::Track track;
        int cell, offset;
    } cases[] = {
        {"from 320", trackWith({{330, 0}}), 320, 0},
        {"from 315", trackWith({{330, 0}}), 315, 0},
        {"from 314, nothing past the last cell read", trackWith({{330, 0}}), 314, 16},
        {"a building at 25", trackWith({{25, 3}, {33, 0}}), 10, 0},
        {"coins and chests only", mixed, 10, 30},
        {"a bonus cell at 33", bonus33, 10, 23},
        {"a building 30 ahead is not in the way", trackWith({{40, 3}, {20, 0}}), 10, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(B::balloonOffsetOn(c.track, c.cell), c.offset) << c.what;
}

// Buildings behind the token stand, the one under it stands once raised to 60, those ahead wait; the
// bonus coins show while their boost runs.
TEST_F(JourneyBoardTest, TheRefreshDrawsBuildingsAndBonusCellsFromTheState) {
    JourneyState::setTokenCell(104);
    JourneyState::addExtraCoinsTime();
    B* board = open();
    ASSERT_NE(board, nullptr);
    struct Case {
        int level;  // of building 1, on cell 104
        int behind, here, ahead;
    } cases[] = {{59, 49, 0, 0}, {60, 49, 49, 0}};
    // Building 1 is of type 4, so type 3 lies behind the token and type 5 ahead. Frame 49 is a
    // standing building, frame 0 one that still waits, and frame 20 a bonus coin in view.
    const int behind = firstOfType(*board, 3);
    const int ahead = firstOfType(*board, 5);
    for (const Case& c : cases) {
        JourneyState::setBuildingLevel(1, c.level);
        // Setting the level changes the stored state alone; the pictures follow with the refresh.
        board->refresh();
        EXPECT_EQ(board->cellTimeline(behind)->getCurrentFrame(), c.behind) << c.level;
        EXPECT_EQ(board->cellTimeline(104)->getCurrentFrame(), c.here) << c.level;
        EXPECT_EQ(board->cellTimeline(ahead)->getCurrentFrame(), c.ahead) << c.level;
        EXPECT_EQ(board->cellTimeline(firstOfType(*board, 0))->getCurrentFrame(), 20);
    }
}

// After an extra-coins purchase the hidden bonus coins pop up one after another, 2/60 s apart.
TEST_F(JourneyBoardTest, BonusCoinsAppearOneAfterAnother) {
    B* board = open();
    ASSERT_NE(board, nullptr);
    std::vector<int> bonus;
    for (int c = 1; c < B::kLastCell; ++c) {
        if (board->cellType(c) == 0) bonus.push_back(c);
    }
    ASSERT_GT(bonus.size(), 30u);
    board->showExtraCoinsOnCells();
    // At 0.99 s the coin at index 29, due at 29 * 2 / 60 = 0.967 s, has started, and the one at
    // index 31, due at 1.033 s, has not. Index 30 is due at 1.0 s, too close to the moment of the
    // check to be tested.
    advance(2.0 * 30 / 60 - 0.01);
    // A timeline that has just started may still stand on frame 0, so playing counts as started
    // too.
    EXPECT_TRUE(board->cellTimeline(bonus[29])->isPlaying() || board->cellTimeline(bonus[29])->getCurrentFrame() > 0);
    EXPECT_EQ(board->cellTimeline(bonus[31])->getCurrentFrame(), 0) << "not started yet";
    // Long enough for the last coin's turn, plus half a second for its own animation.
    advance(2.0 * static_cast<double>(bonus.size()) / 60 + 0.5);
    for (int c : bonus) EXPECT_EQ(board->cellTimeline(c)->getCurrentFrame(), 20) << c;
}

// --- opening

TEST_F(JourneyBoardTest, OpeningTurnsEveryTwelvePiecesIntoThreeDice) {
    // Clears the dice of the fresh track, so that the six below come from the pieces alone: 25
    // holds two full dozens, which give 2 * 3 dice and leave 25 - 24 = 1 piece.
    setDice(0);
    JourneyState::addPieces(25);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(JourneyState::dice(), 6);
    EXPECT_EQ(JourneyState::pieces(), 1);
    EXPECT_EQ(board->diceLabel()->getString(), "6");
    EXPECT_EQ(board->piecesLabel()->getString(), "1/12");
}

// --- the roll

// The roll area's three states, as its three timelines play them when the board opens.
TEST_F(JourneyBoardTest, TheRollAreaShowsDiceNoDiceOrTheBuilding) {
    // A range of one frame, such as 70 to 70 or 1 to 1, holds a part still while another one has
    // its turn. The last two rows differ in the building's level alone: at 59 the panel takes the
    // place of the roll button, at 60 the dice are back.
    struct Case {
        const char* what;
        int cell, dice, buildingLevel;
        int rollFrom, rollTo, noDiceFrom, noDiceTo, panelFrom, panelTo;
    } cases[] = {
        {"dice ready", 0, 2, 0, 0, 21, 70, 70, 1, 1},
        {"no dice", 0, 0, 0, 370, 370, 0, 21, 1, 1},
        {"a building to raise", 104, 2, 59, 1, 1, 1, 1, 0, 21},
        {"a raised building", 104, 2, 60, 0, 21, 70, 70, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state outlives the board of the case before, so all three values are set anew, and
        // before open(), which picks the ranges.
        JourneyState::setTokenCell(c.cell);
        setDice(c.dice);
        JourneyState::setBuildingLevel(1, c.buildingLevel);
        B* board = open();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->rollTimeline()->getStartFrame(), c.rollFrom);
        EXPECT_EQ(board->rollTimeline()->getEndFrame(), c.rollTo);
        EXPECT_EQ(board->noDiceTimeline()->getStartFrame(), c.noDiceFrom);
        EXPECT_EQ(board->noDiceTimeline()->getEndFrame(), c.noDiceTo);
        EXPECT_EQ(board->buildingPanelTimeline()->getStartFrame(), c.panelFrom);
        EXPECT_EQ(board->buildingPanelTimeline()->getEndFrame(), c.panelTo);
        // True for the rows with dice and no building to raise. After 0.4 s their entrance, frames
        // 0 to 21, is over and the loop from frame 30 must have taken its place.
        if (c.dice > 0 && c.panelTo == 1) {
            advance(0.4);
            EXPECT_EQ(board->rollTimeline()->getStartFrame(), 30) << "the ready loop";
            EXPECT_TRUE(board->rollTimeline()->isLooping());
        }
        // The old board goes before the next case opens one under the same name on the same scene.
        board->removeFromParent();
        frame();
    }
}


// Face 7 is worth 20 points, but the building on 104 ends the walk after four cells, few enough to
// be jumps without a slide. The checks follow the clock: 0.6 s for the throw, 0.5 s for each jump,
// then the landing.
TEST_F(JourneyBoardTest, TwentyFromCellHundredStopsAtTheBuildingInThePressAndJumpsFourTimes) {
    JourneyState::setTokenCell(100);
    setDice(3);
    B* board = open();
    ASSERT_NE(board, nullptr);
    seedFace(7);
    ASSERT_TRUE(press(board->rollButton()));
    // Stored in the frame of the press; the token is still shown where it was.
    EXPECT_EQ(JourneyState::lastFace(), 7);
    EXPECT_EQ(JourneyState::tokenCell(), 104);
    EXPECT_EQ(JourneyState::dice(), 2);
    EXPECT_EQ(board->shownTokenCell(), 100);
    EXPECT_TRUE(JourneyState::isRunning);
    // The throw is over and the first jump has just begun. It no longer counts as left, which
    // makes three.
    advance(0.65);
    EXPECT_EQ(board->slidesLeft(), 0);
    EXPECT_EQ(board->jumpsLeft(), 3);
    // Now at 2.65 s, just past the end of the fourth jump at 0.6 + 4 * 0.5 = 2.6 s.
    advance(2.0);
    EXPECT_EQ(board->shownTokenCell(), 104);
    EXPECT_GT(JourneyState::buildingTimerLeft(1), 3590) << "the window starts when the token comes";
    EXPECT_TRUE(JourneyState::isRunning) << "until the landing has run";
    advance(0.75 + 0.6);
    EXPECT_FALSE(JourneyState::isRunning);
    EXPECT_FALSE(board->isRolling());
    engine::Node* build = scene()->getChildByName(getNameTableString(kJourneyBuildLayerNameId));
    ASSERT_NE(build, nullptr) << "the building layer opens on the board's parent";
    build->removeFromParent();
    frame();
    // The building waits to be raised: the roll does nothing until it stands.
    EXPECT_FALSE(board->roll());
    EXPECT_EQ(JourneyState::dice(), 2);
    EXPECT_EQ(board->buildingPanelTimeline()->getEndFrame(), 21);
    // From level 60 on the building counts as raised, and the roll that was refused above goes
    // through.
    JourneyState::setBuildingLevel(1, 60);
    EXPECT_TRUE(board->roll());
}

// Six cells are two jumps of 0.5 s and four slides of 0.3 s, 2.2 s in all. The super dice double
// the 20 points of face 7 to 40 cells, whose 38 slides share 2 s. No building of the layout may
// stand in the first 39 cells, or the longest walk would end early.
TEST_F(JourneyBoardTest, SlidesTakeTheirShareOfTwoSeconds) {
    struct Case {
        int face;
        bool super;
        int cells;
        double seconds;  // from the throw to the last slide's end
    } cases[] = {{5, false, 6, 1.0 + 4 * 0.3}, {6, false, 10, 1.0 + 8 * 0.25}, {7, true, 40, 1.0 + 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        // The reset brings the token back to cell 0, so the number of cells walked is also the
        // cell where the walk ends.
        JourneyState::reset();
        JourneyState::setGuideStep(10);
        if (c.super) JourneyState::addSuperDiceTime();
        B* board = open();
        ASSERT_NE(board, nullptr);
        seedFace(c.face);
        ASSERT_TRUE(board->roll());
        EXPECT_EQ(JourneyState::tokenCell(), c.cells);
        const engine::Vec2 end = board->cellNode(c.cells)->getPosition();
        // The throw adds 0.6 s. For six cells the token arrives at 2.8 s, and the two checks, at
        // 2.7 s and 2.85 s, close in on that moment from both sides.
        advance(0.6 + c.seconds - 0.1);
        EXPECT_NE(board->token()->getPosition(), end);
        advance(0.15);
        EXPECT_EQ(board->token()->getPosition(), end);
        board->removeFromParent();
        frame();
    }
}

TEST_F(JourneyBoardTest, ALandingsCoinsAreJournaledInThePressAndPaidOnce) {
    B* board = open();
    ASSERT_NE(board, nullptr);
    // One step onto a coin cell, one onto a bonus cell without the boost.
    const int coinCell = firstOfType(*board, 1, 2);
    const int bonusCell = firstOfType(*board, 0, 2);
    // The roll starts on the cell before. An unraised building there would refuse it, so that cell
    // has to be a bonus, coin or chest cell.
    ASSERT_EQ(board->cellType(coinCell - 1) <= 2, true);
    struct Case {
        int cell;
        bool pays;
    } cases[] = {{coinCell, true}, {bonusCell, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        JourneyState::setTokenCell(c.cell - 1);
        // The shown token has to follow the new stored cell before the roll walks it on.
        board->refresh();
        const int coins = CoinWallet::balance();
        const int entries = RewardJournal::pendingEntries();
        seedFace(0);
        ASSERT_TRUE(board->roll());
        // The entry is there before the token moves, so the coins no longer depend on the walk
        // being seen. A bonus cell without its boost owes nothing and writes none.
        EXPECT_EQ(RewardJournal::pendingEntries(), entries + (c.pays ? 1 : 0));
        advance(6.0);
        EXPECT_FALSE(JourneyState::isRunning);
        EXPECT_EQ(RewardJournal::pendingEntries(), entries);
        const int gain = CoinWallet::balance() - coins;
        if (c.pays) {
            // The seed is chosen for the face alone, so either amount a coin cell can pay is
            // accepted.
            EXPECT_TRUE(gain == 1000 || gain == 2000) << gain;
        } else {
            EXPECT_EQ(gain, 0);
        }
    }
}

TEST_F(JourneyBoardTest, AKillMidWalkKeepsTheEndCellAndPaysTheCoinsOnce) {
    useMemoryDisk();
    B* board = open();
    ASSERT_NE(board, nullptr);
    // Searching from cell 7 keeps the start, six cells back, on cell 1 or later. Face 5 then lands
    // exactly on the coin cell.
    const int coinCell = firstOfType(*board, 1, 7);
    JourneyState::setTokenCell(coinCell - 6);
    board->refresh();
    const int coins = CoinWallet::balance();
    const int dice = JourneyState::dice();
    seedFace(5);
    ASSERT_TRUE(press(board->rollButton()));
    advance(1.0);
    // One second in, the token is 0.4 s into its first jump. It must still be short of the end, or
    // the restart would not fall in mid-walk.
    ASSERT_LT(board->shownTokenCell(), coinCell);
    // What is checked from here on comes from the settings committed so far: the press has to have
    // stored the end cell, the spent die and the journal entry together.
    restartOn(committedSettings());
    EXPECT_EQ(JourneyState::tokenCell(), coinCell);
    EXPECT_EQ(JourneyState::dice(), dice - 1);
    // One entry was open and is paid now. The second call below finds none, so another start
    // cannot pay the same landing again.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    const int gain = CoinWallet::balance() - coins;
    EXPECT_TRUE(gain == 1000 || gain == 2000) << gain;
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
}

TEST_F(JourneyBoardTest, ABoardDestroyedMidRollLeavesNothingRunning) {
    B* board = open();
    ASSERT_NE(board, nullptr);
    const int coinCell = firstOfType(*board, 1, 7);
    JourneyState::setTokenCell(coinCell - 6);
    board->refresh();
    const int coins = CoinWallet::balance();
    seedFace(5);
    ASSERT_TRUE(board->roll());
    advance(1.0);
    // The walk can no longer reach its landing, so the board's going has to do the landing's
    // duties: clear the running flag and pay the open entry.
    board->removeFromParent();
    frame();
    EXPECT_FALSE(JourneyState::isRunning);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0) << "the landing's coins are credited when the board goes";
    EXPECT_GT(CoinWallet::balance(), coins);
}

TEST_F(JourneyBoardTest, WithoutDiceARollSpendsNothingAndStartsNothing) {
    setDice(0);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->roll());
    EXPECT_FALSE(JourneyState::isRunning);
    EXPECT_EQ(JourneyState::dice(), 0);
    EXPECT_EQ(JourneyState::tokenCell(), 0);
    EXPECT_EQ(board->rollTimeline()->getEndFrame(), 370) << "the no-dice state";
    // The shop depends on the board's own icon: the extra-coins shop while that icon is visible,
    // the super-dice shop otherwise. The first is looked up through the name table, the second by
    // its plain name.
    const std::string shop = board->extraCoinsIconVisible() ? getNameTableString(kJourneyExtraCoinsShopNameId)
                                                            : std::string(kJourneySuperDiceShopName);
    EXPECT_NE(scene()->getChildByName(shop), nullptr) << "a boost's shop instead";
}

TEST_F(JourneyBoardTest, CloseDoesNothingDuringARollAndPostsOnceAfterIt) {
    B* board = open();
    ASSERT_NE(board, nullptr);
    PostCounter posts("check_show_layer");
    seedFace(0);
    ASSERT_TRUE(board->roll());
    // The button takes the press even now, so the result of press() says nothing about closing;
    // isClosing() shows that the board ignored it.
    EXPECT_TRUE(press(board->closeButton()));
    EXPECT_FALSE(board->isClosing());
    advance(5.0);
    ASSERT_FALSE(JourneyState::isRunning);
    EXPECT_TRUE(press(board->closeButton()));
    // The second press falls into the closing that the first began and must not post again.
    EXPECT_TRUE(press(board->closeButton()));
    advance(0.6);
    EXPECT_EQ(posts.count, 1);
    EXPECT_EQ(scene()->getChildByName(getNameTableString(JourneyBoardView::kNameId)), nullptr);
}

// --- the final building

TEST_F(JourneyBoardTest, TenPointsOnTheFinalBuildingAtNinetyFiveStopAtAHundred) {
    // Face 6 is worth 10 points, but from 95 there is room for five, so five pieces fly and the
    // stored level ends at 100, not 105. The label counts up one by one as the pieces arrive and
    // lags behind the stored level until the last one.
    JourneyState::setTokenCell(B::kLastCell);
    JourneyState::setBuildingLevel(JourneyState::kFinalBuilding, 95);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->token()->isVisible());
    EXPECT_EQ(board->finalLevelLabel()->getString(), "95/100");
    seedFace(6);
    ASSERT_TRUE(board->roll());
    EXPECT_EQ(JourneyState::buildingLevel(JourneyState::kFinalBuilding), 100) << "stored in the press";
    EXPECT_EQ(JourneyState::tokenCell(), B::kLastCell);
    advance(0.6 + 0.77);
    EXPECT_EQ(board->finalLevelLabel()->getString(), "96/100") << "the first piece has arrived";
    EXPECT_FALSE(board->completeMark()->isVisible());
    // At 2.57 s all five pieces are in. The mark shows at once, while the prize waits for the
    // completion timeline.
    advance(1.2);
    EXPECT_EQ(board->finalLevelLabel()->getString(), "100/100");
    EXPECT_TRUE(board->completeMark()->isVisible());
    EXPECT_TRUE(JourneyState::isRunning) << "the completion plays";
    EXPECT_EQ(board->completionTimeline()->getEndFrame(), 101);
    EXPECT_EQ(scene()->getChildByName(getNameTableString(kJourneyRewardLayerNameId)), nullptr);
    // Covers the completion up to its frame 101. Only then does the roll count as over and the
    // reward layer open.
    advance(1.7);
    EXPECT_FALSE(JourneyState::isRunning);
    EXPECT_NE(scene()->getChildByName(getNameTableString(kJourneyRewardLayerNameId)), nullptr) << "the end prize";
    std::size_t rewards = 0;
    // A lookup by name finds one child even if there are more, so the children are counted to rule
    // out a second prize.
    for (engine::Node* child : scene()->getChildren()) {
        if (child->getName() == getNameTableString(kJourneyRewardLayerNameId)) ++rewards;
    }
    EXPECT_EQ(rewards, 1u);
}

TEST_F(JourneyBoardTest, AKillWhileThePiecesFlyKeepsTheFinalBuildingsLevelAndTheDie) {
    useMemoryDisk();
    JourneyState::setTokenCell(B::kLastCell);
    JourneyState::setBuildingLevel(JourneyState::kFinalBuilding, 95);
    setDice(3);
    B* board = open();
    ASSERT_NE(board, nullptr);
    seedFace(6);
    ASSERT_TRUE(board->roll());
    // The first piece arrives at about 1.37 s, so at this point the label still lags behind the
    // stored 100. The check below makes sure of it, since with the label already full the restart
    // would prove nothing about pieces in flight.
    advance(1.0);
    ASSERT_NE(board->finalLevelLabel()->getString(), "100/100");
    restartOn(committedSettings());
    EXPECT_EQ(JourneyState::buildingLevel(JourneyState::kFinalBuilding), 100);
    EXPECT_EQ(JourneyState::dice(), 2);
    EXPECT_EQ(JourneyState::tokenCell(), B::kLastCell);
}

TEST_F(JourneyBoardTest, ACompletedFinalBuildingTakesNoMoreDice) {
    JourneyState::setTokenCell(B::kLastCell);
    JourneyState::setBuildingLevel(JourneyState::kFinalBuilding, 100);
    setDice(4);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->completeMark()->isVisible());
    // At 100 no point can be added, so the roll is turned down before a die is spent or the
    // running flag is set.
    EXPECT_FALSE(board->roll());
    EXPECT_EQ(JourneyState::dice(), 4);
    EXPECT_FALSE(JourneyState::isRunning);
}

// --- the chest's balloon and the journey coins

// The chest stores the balloon's move and its coins when it opens; the flight only shows them, and a
// board closed before the flight loses nothing.
TEST_F(JourneyBoardTest, TheBalloonIsStoredWhenTakenAndShownWhenReleased) {
    for (bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "board closed first" : "released");
        JourneyState::reset();
        JourneyState::setGuideStep(10);
        // With the boost a bonus cell pays at the landing; without it the balloon could end on one
        // that owes no coins.
        JourneyState::addExtraCoinsTime();
        B* board = open();
        ASSERT_NE(board, nullptr);
        const int h = board->balloonOffset();
        // An offset of 0 would mean no balloon at all. The token starts on cell 0, so the offset
        // is also the cell where it lands.
        ASSERT_GT(h, 0);
        const int entries = RewardJournal::pendingEntries();
        const int coins = CoinWallet::balance();
        EXPECT_EQ(board->takeBalloon(), h);
        EXPECT_EQ(JourneyState::tokenCell(), h);
        EXPECT_EQ(RewardJournal::pendingEntries(), entries + 1) << "the boost's coins at the landing";
        // The stored cell has moved and the drawn token has not: until the release the two differ
        // on purpose.
        EXPECT_EQ(board->shownTokenCell(), 0);
        if (closedFirst) {
            // No flight has run here, so the board's going has to pay the entry. The checks after
            // both branches are the same, because the flight may not change what is paid or where
            // the token ends.
            board->removeFromParent();
            frame();
        } else {
            board->releaseBalloon({360, 640});
            advance(4.5);
            EXPECT_EQ(board->shownTokenCell(), h);
            board->removeFromParent();
            frame();
        }
        EXPECT_EQ(RewardJournal::pendingEntries(), entries);
        const int gain = CoinWallet::balance() - coins;
        EXPECT_TRUE(gain == 1000 || gain == 2000) << gain;
        EXPECT_EQ(JourneyState::tokenCell(), h);
    }
}

TEST_F(JourneyBoardTest, JourneyCoinsShowInThousandsOnBothLabels) {
    JourneyState::setJourneyCoins(12345);
    B* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->journeyCoinsLabel(0)->getString(), "+12K");
    JourneyState::addJourneyCoins(5000);
    // The state was credited in the line before; this call brings the labels up to it and must not
    // add the coins again, or the total would be 22345 and not 12345 + 5000 = 17345.
    board->addJourneyCoins(5000);
    advance(0.6);
    EXPECT_EQ(JourneyState::journeyCoins(), 17345) << "the caller credited them once";
    EXPECT_EQ(board->journeyCoinsLabel(0)->getString(), "+17K");
    EXPECT_EQ(board->journeyCoinsLabel(1)->getString(), "+17K");
}

}  // namespace
