/*
 * Drives a whole merge board through its public handlers and compares three views of the result:
 * the cells in memory, the plate text in the settings store, and the selection, hints or bubbles.
 * A test usually opens a board from a map of items, drops one item on a point, and reads cells and
 * store back in the same frame; timed effects are then reached with advance(). Boards, bubble
 * records and the random seed live in shared state, so loops over cases remove the board before
 * opening the next. Coordinates are column first, then row, with row 0 at the top of the screen.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/notification_center.h"
#include "engine/touch.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/services/game_clock.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

using Cell = std::pair<int, int>;
using Item = std::pair<int, int>;
// Cell and Item are the same pair type, so the compiler won't catch a swapped argument. Type 0 at
// level 0 stands for an empty cell.
const Item kEmpty{0, 0};

class MergeBoardTest : public EngineTest {
protected:
    LayerMergeBoard* open(const MergeCellMap& items) { return openMergeBoard(scene(), items); }
    // Plays a drag followed by the release at the same point, calling the board's handlers
    // directly without the touch dispatcher.
    void drop(LayerMergeBoard* board, Cell from, engine::Vec2 at) {
        board->onItemDragged(from.first, from.second, at);
        board->onItemDropped(from.first, from.second, at);
    }
    // Releases at the centre of the target cell. Callers spell out Cell{1, 0} because a bare {1,
    // 0} could also build a Vec2 and make the call ambiguous.
    void drop(LayerMergeBoard* board, Cell from, Cell to) {
        drop(board, from, LayerMergeBoard::cellPosition(to.first, to.second));
    }
    // Counts what lies on the cells, so bubbles are included, unlike in heldItems().
    static std::map<int, int> countByType(const LayerMergeBoard* board) {
        std::map<int, int> n;
        for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
            for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
                if (!board->cell(col, row)->isEmpty()) ++n[board->cell(col, row)->type()];
            }
        }
        return n;
    }
    // Returns the first bubble in row order, or nullptr when the board has none; callers assert on
    // that before using it.
    static ItemMergeCell* bubbleCell(const LayerMergeBoard* board) {
        for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
            for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
                if (board->cell(col, row)->isBubble()) return board->cell(col, row);
            }
        }
        return nullptr;
    }
};

// The stone rows follow the copy limits: a level-2 stone reaches level 10, so it turns into a copy
// of the level-9 item, while a level-1 stone stops at 8 and merely swaps. A refused drop leaves
// the selection on the source cell; a drop on a valid target moves it there.
TEST_F(MergeBoardTest, DropsMergeSwapCopyOrReturn) {
    const Cell src{0, 0};
    const Cell dst{1, 0};
    const struct {
        const char* what;
        Item source, target;
        engine::Vec2 at;  // where the item is let go; (0, 0): on the target cell
        Item sourceAfter, targetAfter;
        Cell selection;
    } cases[] = {
        {"two level-3 flowers merge", {4, 3}, {4, 3}, {}, kEmpty, {4, 4}, dst},
        {"different items swap", {4, 3}, {2, 2}, {}, {2, 2}, {4, 3}, dst},
        {"equal chains of other levels swap", {4, 3}, {4, 5}, {}, {4, 5}, {4, 3}, dst},
        {"tasty at its top is refused", {8, 14}, {8, 14}, {}, {8, 14}, {8, 14}, dst},
        {"a level-1 stone swaps with a level-9 item", {15, 1}, {3, 9}, {}, {3, 9}, {15, 1}, dst},
        {"a level-2 stone copies a level-9 item", {15, 2}, {3, 9}, {}, {3, 9}, {3, 9}, dst},
        {"two stones swap", {15, 1}, {15, 3}, {}, {15, 3}, {15, 1}, dst},
        {"an item on a stone swaps", {3, 2}, {15, 3}, {}, {15, 3}, {3, 2}, dst},
        {"a stone on an empty cell moves", {15, 3}, kEmpty, {}, kEmpty, {15, 3}, dst},
        {"the corner is not a target", {4, 3}, kEmpty, LayerMergeBoard::cellPosition(5, 7), {4, 3}, kEmpty, src},
        {"past the last column (x - 12 = 602)", {4, 3}, kEmpty, {614.0f, 700.0f}, {4, 3}, kEmpty, src},
        {"outside the board with no storage", {4, 3}, kEmpty, {300.0f, 1000.0f}, {4, 3}, kEmpty, src},
        {"on itself", {4, 3}, kEmpty, LayerMergeBoard::cellPosition(0, 0), {4, 3}, kEmpty, src},
    };
    for (const auto& c : cases) {
        MergeCellMap items{{src, c.source}};
        if (c.target != kEmpty) items[dst] = c.target;
        LayerMergeBoard* board = open(items);
        // A default point of (0, 0) in the table means the target cell, so a case can't use that
        // exact point as its own release position.
        const engine::Vec2 at = (c.at.x == 0 && c.at.y == 0) ? LayerMergeBoard::cellPosition(1, 0) : c.at;
        drop(board, src, at);
        EXPECT_EQ(itemAt(board, 0, 0), c.sourceAfter) << c.what;
        EXPECT_EQ(itemAt(board, 1, 0), c.targetAfter) << c.what;
        // The plate text is read right after the drop with no time advanced, so the board has to
        // save as part of the drop itself.
        EXPECT_EQ(savedAt(0, 0), c.sourceAfter) << c.what;
        EXPECT_EQ(savedAt(1, 0), c.targetAfter) << c.what;
        EXPECT_EQ(board->selection(), c.selection) << c.what;
        EXPECT_EQ(board->selectionFrame()->isVisible(), true) << c.what;
        // Closes the board so that the next case starts from its own items rather than next to a
        // live board.
        board->removeFromParent();
    }
}

TEST_F(MergeBoardTest, ADragHighlightsTheSourceOverAnItemItCanJoin) {
    const struct {
        const char* what;
        Item source, target;
        bool targetBubble;
        engine::Vec2 at;  // (0, 0): over the target cell
        bool shown;
    } cases[] = {
        {"over its twin", {5, 3}, {5, 3}, false, {}, true},
        {"over another level", {5, 3}, {5, 4}, false, {}, false},
        {"over a bubble twin", {5, 3}, {5, 3}, true, {}, false},
        {"a level-2 stone over a level-9 item", {15, 2}, {3, 9}, false, {}, true},
        {"a level-1 stone over a level-9 item", {15, 1}, {3, 9}, false, {}, false},
        {"a stone over an empty cell", {15, 3}, kEmpty, false, {}, false},
        {"two stones", {15, 3}, {15, 3}, false, {}, false},
        {"outside the board", {5, 3}, {5, 3}, false, {300.0f, 1000.0f}, false},
    };
    for (const auto& c : cases) {
        MergeCellMap items{{{0, 0}, c.source}};
        if (c.target != kEmpty) items[{1, 0}] = c.target;
        LayerMergeBoard* board = open(items);
        // Turns the twin into a bubble with 60 seconds to live. Equal items with a bubble among
        // them swap instead of merging, so no highlight may promise a merge.
        if (c.targetBubble) board->cell(1, 0)->setBubble(true, true, 60);
        const engine::Vec2 at = (c.at.x == 0 && c.at.y == 0) ? LayerMergeBoard::cellPosition(1, 0) : c.at;
        // The drag first passes over the target, then goes to the tested point. In the outside
        // case this lights the highlight beforehand, so the check shows that leaving the board
        // turns it off.
        board->onItemDragged(0, 0, LayerMergeBoard::cellPosition(1, 0));
        board->onItemDragged(0, 0, at);
        const engine::Node* highlight = board->cell(0, 0)->getChildByName("mergeHighlight");
        // The highlight child may not exist yet when nothing has been lit; a missing node counts
        // as hidden.
        EXPECT_EQ(highlight != nullptr && highlight->isVisible(), c.shown) << c.what;
        board->removeFromParent();
        // Making a bubble also writes its record to the store, and removing the board doesn't
        // clear it, so it is wiped before the next case.
        store().setString(ItemMergeCell::kBubblesKey, "");
    }
}

TEST_F(MergeBoardTest, AMergeRestartsTheHintCycle) {
    // Two pairs are needed: the merge uses up the first, and the second is left to show the pulse.
    LayerMergeBoard* board = open({{{0, 0}, {5, 2}}, {{1, 0}, {5, 2}}, {{3, 3}, {2, 1}}, {{5, 5}, {2, 1}}});
    advance(6.5);  // the first pulse came at 6 s
    // The drop happens at 6.5 s, between two hint ticks. It must put the counter back to 0, so the
    // tick at 7 s opens a new cycle and pulses the remaining pair.
    drop(board, {0, 0}, Cell{1, 0});
    EXPECT_EQ(board->hintCounter(), 0);
    ItemMergeCell* a = board->cell(3, 3);
    advance(0.6);  // without the restart the tick at 7 s would be the cycle's second, which pulses nothing
    // By 7.1 s the merged level-3 item has no twin and must stay at rest, while the item at (3, 3)
    // is in mid-pulse.
    EXPECT_FLOAT_EQ(board->cell(1, 0)->getScaleX(), 1.0f);
    EXPECT_GT(a->getScaleX(), 1.0f);
}

TEST_F(MergeBoardTest, AMergeSavesAndRecordsTheItemsOwned) {
    LayerMergeBoard* board = open({{{0, 0}, {4, 1}}, {{3, 2}, {4, 1}}, {{6, 8}, {2, 2}}});
    // One matching pair gives two entries here; the lone item adds none.
    ASSERT_EQ(board->hintPairs().size(), 2u);
    int changes = 0;
    // The observer captures a local counter by reference, so it has to be removed before the test
    // returns.
    engine::NotificationCenter::instance().addObserver(board, LayerMergeBoard::kChangedNotification,
                                                       [&](engine::Object*) { ++changes; });
    drop(board, {0, 0}, Cell{3, 2});
    EXPECT_EQ(savedAt(3, 2), (Item{4, 2}));
    EXPECT_EQ(heldItems(), (std::vector<MergeItemData>{{4, 2, 1}}));  // the corner item was dropped
    // One complete drag and drop posts a single change notification, even though it empties one
    // cell and changes another.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(board->hintPairs().empty());
    engine::NotificationCenter::instance().removeAllObservers(board);
}

TEST_F(MergeBoardTest, AnItemDroppedOnTheStorageLeavesTheBoardInThatFrame) {
    LayerMergeBoard* board = open({{{2, 3}, {5, 4}}, {{4, 4}, {2, 5}}});
    TakingStorageButton* storage = TakingStorageButton::create();
    scene()->addChild(storage);
    // Without a storage button the same drop outside the board returns the item to its cell, as
    // the drop table shows.
    board->setStorageButton(storage);
    const engine::Vec2 off(360.0f, 1100.0f);

    drop(board, {2, 3}, off);
    EXPECT_EQ(storage->taken, (Item{5, 4}));
    EXPECT_TRUE(board->cell(2, 3)->isEmpty());
    EXPECT_EQ(savedAt(2, 3), kEmpty);
    // Column and row -1 mean that nothing is selected; the item has left, so the frame has no cell
    // to mark.
    EXPECT_EQ(board->selection(), (Cell{-1, -1}));

    // A bubble is never offered to the storage: it returns.
    board->cell(4, 4)->setBubble(true, true, 60);
    drop(board, {4, 4}, off);
    // The count is still the one from the first drop, which shows that the bubble was turned back
    // before the storage was asked.
    EXPECT_EQ(storage->offers, 1);
    EXPECT_EQ(itemAt(board, 4, 4), (Item{2, 5}));
    EXPECT_EQ(board->selection(), (Cell{4, 4}));
}

TEST_F(MergeBoardTest, ABubbleMovesWithItsItemOnASwap) {
    LayerMergeBoard* board = open({{{0, 0}, {2, 5}}, {{2, 0}, {4, 1}}, {{4, 0}, {2, 5}}});
    board->cell(0, 0)->setBubble(true, true, 60);
    ASSERT_EQ(ItemMergeCell::bubblesEndTime.size(), 1u);
    // The end time is absolute. Moving a bubble must carry this number along unchanged; writing a
    // new one would give the bubble a fresh minute.
    const int end = ItemMergeCell::bubblesEndTime[0].end;
    advance(15.0);
    const int left = ItemMergeCell::bubbleSecondsLeft(0, 0);
    // 60 seconds less the 15 that passed leaves 45, with one second of slack because the clock is
    // read in whole seconds.
    EXPECT_NEAR(left, 45, 1);
    drop(board, {0, 0}, Cell{2, 0});
    EXPECT_EQ(itemAt(board, 2, 0), (Item{2, 5}));
    EXPECT_TRUE(board->cell(2, 0)->isBubble());
    EXPECT_FALSE(board->cell(0, 0)->isBubble());
    EXPECT_EQ(ItemMergeCell::bubbleSecondsLeft(2, 0), left);
    EXPECT_EQ(ItemMergeCell::bubbleSecondsLeft(0, 0), 0);
    // The record is now stored under column 2, row 0 with the old end time, and nothing remains
    // for column 0.
    EXPECT_EQ(store().getString(ItemMergeCell::kBubblesKey), "2*0*" + std::to_string(end));

    // Equal items where one is a bubble swap rather than merge, and the bubble keeps its seconds.
    drop(board, {4, 0}, Cell{2, 0});
    EXPECT_EQ(itemAt(board, 2, 0), (Item{2, 5}));
    EXPECT_EQ(itemAt(board, 4, 0), (Item{2, 5}));
    // The two items are equal, so their types and levels can't tell a swap from a no-op; the
    // bubble flag and its record do.
    EXPECT_TRUE(board->cell(4, 0)->isBubble());
    EXPECT_EQ(ItemMergeCell::bubbleSecondsLeft(4, 0), left);
}

// Two level-4 items of chain 2 make a level-5 one, which is a bubble source, so the merge also
// places a bubble with the same item in another cell.
TEST_F(MergeBoardTest, AMergedBubbleSourceFloatsACopyThatPopsAfterAMinute) {
    LayerMergeBoard* board = open({{{0, 0}, {2, 4}}, {{1, 0}, {2, 4}}});
    drop(board, {0, 0}, Cell{1, 0});
    EXPECT_EQ(itemAt(board, 1, 0), (Item{2, 5}));
    ItemMergeCell* bubble = bubbleCell(board);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(itemAt(board, bubble->col(), bubble->row()), (Item{2, 5}));
    EXPECT_EQ(heldItems().size(), 1u);  // the bubble is not owned
    advance(0.6);
    // The selection first goes to the merged item and passes to the bubble once it has floated
    // over, so it is checked after 0.6 s.
    EXPECT_EQ(board->selection(), (Cell{bubble->col(), bubble->row()}));
    // 0.6 + 58 = 58.6 s is still inside the minute; 2 more seconds make 60.6 s and the bubble is
    // gone. The cell object stays on the board, so the pointer remains usable and reads as empty.
    advance(58.0);
    EXPECT_TRUE(bubble->isBubble());
    advance(2.0);
    EXPECT_FALSE(bubble->isBubble());
    EXPECT_TRUE(bubble->isEmpty());
    EXPECT_EQ(board->selection(), (Cell{-1, -1}));
}

TEST_F(MergeBoardTest, ABubbleAcrossAClosedBoard) {
    const struct {
        double closedFor;
        bool stays;
        int secondsLeft;
    } cases[] = {{30.0, true, 30}, {70.0, false, 0}};
    for (const auto& c : cases) {
        store().setString(ItemMergeCell::kBubblesKey, "");
        LayerMergeBoard* board = open({{{0, 0}, {2, 4}}, {{1, 0}, {2, 4}}});
        drop(board, {0, 0}, Cell{1, 0});
        ItemMergeCell* bubble = bubbleCell(board);
        ASSERT_NE(bubble, nullptr);
        // Column and row are copied now because the bubble's cell belongs to the board that is
        // removed on the next line.
        const Cell at{bubble->col(), bubble->row()};
        board->removeFromParent();
        // The bubble's time runs on with no board open: after 30 s, 30 remain, while 70 s is past
        // the end and the item must be dropped on reopening.
        advance(c.closedFor);
        EXPECT_EQ(LayerMergeBoard::instance, nullptr);

        // Calls create() directly rather than the helper, so the new board reads the plate and
        // bubble records that the closed one left.
        board = LayerMergeBoard::create();
        scene()->addChild(board);
        EXPECT_EQ(board->cell(at.first, at.second)->isBubble(), c.stays) << c.closedFor;
        EXPECT_EQ(itemAt(board, at.first, at.second), (c.stays ? Item{2, 5} : kEmpty)) << c.closedFor;
        EXPECT_NEAR(ItemMergeCell::bubbleSecondsLeft(at.first, at.second), c.secondsLeft, 1) << c.closedFor;
        EXPECT_EQ(savedAt(at.first, at.second), (c.stays ? Item{2, 5} : kEmpty)) << c.closedFor;
        // Reopening has to clean up after an expired bubble in both places: its item leaves the
        // plate and its record leaves the bubble text.
        EXPECT_EQ(store().getString(ItemMergeCell::kBubblesKey).empty(), !c.stays) << c.closedFor;
        board->removeFromParent();
    }
}

TEST_F(MergeBoardTest, TheFreshBoardHoldsItsCountsAndLeavesTheCornerEmpty) {
    for (uint32_t seed : {1u, 7u, 12345u, 99991u}) {
        engine::Random::seed(seed);
        store().setString(LayerMergeBoard::kPlateKey, "");
        LayerMergeBoard* board = LayerMergeBoard::create();
        scene()->addChild(board);
        // The counts are fixed whatever the seed: 9 + 2 + 7 + 9 + 8 = 35 items. The seed may move
        // them about, except for the two of chain 4, which have set cells.
        EXPECT_EQ(countByType(board), (std::map<int, int>{{2, 9}, {4, 2}, {5, 7}, {7, 9}, {8, 8}})) << seed;
        EXPECT_EQ(itemAt(board, 5, 1), (Item{4, 1}));
        EXPECT_EQ(itemAt(board, 6, 1), (Item{4, 1}));
        for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
            for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
                const ItemMergeCell* cell = board->cell(col, row);
                if (!LayerMergeBoard::isUsableCell(col, row)) {
                    EXPECT_TRUE(cell->isEmpty()) << col << "," << row;
                }
                if (!cell->isEmpty()) {
                    EXPECT_EQ(cell->level(), 1);
                }
            }
        }
        // heldItems() lists items one by one, not grouped by kind: 35 entries although there are
        // just five kinds.
        EXPECT_EQ(heldItems().size(), 35u);
        // Rebuilds the plate text from the cells and compares it with the store, so a fresh board
        // must save itself on creation, before any move.
        EXPECT_EQ(store().getString(LayerMergeBoard::kPlateKey), mergePlate([&] {
                      MergeCellMap m;
                      for (int r = 0; r < 9; ++r)
                          for (int col = 0; col < 7; ++col)
                              if (!board->cell(col, r)->isEmpty()) m[{col, r}] = itemAt(board, col, r);
                      return m;
                  }()));
        board->removeFromParent();
    }
}

TEST_F(MergeBoardTest, WhichSavedTextsCountAsABoard) {
    const std::string empty = mergePlate({});
    // 63 cells take 4 characters each as "0*0*", which gives 252.
    ASSERT_EQ(empty.size(), 252u);
    const struct {
        const char* what;
        std::string text;
        bool fresh;
    } cases[] = {
        {"63 empty records", empty, false},
        {"125 characters", empty.substr(0, 125), true},
        {"nothing", "", true},
        {"extra pairs and junk", empty + "4*1*4*1*", false},
        {"126 characters of junk", std::string(126, 'x'), true},
        {"numbers out of range", "99*3*4*-5*4*99*" + empty, false},
    };
    for (const auto& c : cases) {
        store().setString(LayerMergeBoard::kPlateKey, c.text);
        LayerMergeBoard* board = LayerMergeBoard::create();
        scene()->addChild(board);
        const int items = static_cast<int>(heldItems().size());
        // 35 held items serve as the sign of a fresh board; none of the accepted texts holds that
        // many.
        EXPECT_EQ(items == 35, c.fresh) << c.what << ": " << items << " items";
        for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
            for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
                const ItemMergeCell* cell = board->cell(col, row);
                if (!cell->isEmpty()) {
                    // Catches pairs such as 4*99, whose level lies beyond the chain and must not
                    // reach a cell unchanged.
                    EXPECT_LE(cell->level(), ItemMergeCell::maxLevels[static_cast<size_t>(cell->type())]);
                }
            }
        }
        board->removeFromParent();
    }
}

TEST_F(MergeBoardTest, AddItemTakesTheFirstFreeCellAndSaves) {
    MergeCellMap full;
    for (int row = 0; row < LayerMergeBoard::kRows; ++row)
        for (int col = 0; col < LayerMergeBoard::kCols; ++col)
            if (LayerMergeBoard::isUsableCell(col, row) && !(col == 3 && row == 0)) full[{col, row}] = {1, 1};
    LayerMergeBoard* board = open(full);
    EXPECT_TRUE(board->hasFreeCells(1));
    // hasFreeCells asks for at least that many cells. hasFreeCellCount(0) is false with one cell
    // free, so it doesn't work as a minimum.
    EXPECT_FALSE(board->hasFreeCells(2));
    EXPECT_TRUE(board->hasFreeCellCount(1));
    EXPECT_FALSE(board->hasFreeCellCount(0));
    EXPECT_TRUE(board->addItem(9, 4));
    EXPECT_EQ(savedAt(3, 0), (Item{9, 4}));
    EXPECT_EQ(heldItems().size(), 59u);
    // With the board full, addItem must report failure so that the caller knows the item was not
    // placed.
    EXPECT_FALSE(board->addItem(9, 4));
    EXPECT_TRUE(board->removeItem(9, 4));
    EXPECT_EQ(savedAt(3, 0), kEmpty);
    EXPECT_FALSE(board->removeItem(9, 4));
}

TEST_F(MergeBoardTest, ASpawnOfSixAtLevelThree) {
    LayerMergeBoard* board = open({});
    // Arguments are the number of items and the highest level. The upper limit of 8 for the type
    // below comes from the 8 chains open at build index 0.
    board->spawnRandomItems(6, 3);
    int placed = 0;
    for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
        for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
            const ItemMergeCell* cell = board->cell(col, row);
            if (cell->isEmpty()) continue;
            ++placed;
            EXPECT_TRUE(LayerMergeBoard::isUsableCell(col, row));
            EXPECT_GE(cell->level(), 1);
            EXPECT_LE(cell->level(), 3);
            EXPECT_GE(cell->type(), 1);
            EXPECT_LE(cell->type(), 8);
            EXPECT_EQ(savedAt(col, row), itemAt(board, col, row));  // saved in the frame of the spawn
            // The item is already in its cell and saved, but stays hidden while its flight is
            // shown; after 2 s it must be visible and exactly in place.
            EXPECT_FALSE(cell->isVisible());
        }
    }
    EXPECT_EQ(placed, 6);
    advance(2.0);
    for (int row = 0; row < LayerMergeBoard::kRows; ++row)
        for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
            EXPECT_TRUE(board->cell(col, row)->isVisible());
            EXPECT_NEAR(board->cell(col, row)->getPosition().x, LayerMergeBoard::cellPosition(col, row).x, 0.01f);
            EXPECT_NEAR(board->cell(col, row)->getPosition().y, LayerMergeBoard::cellPosition(col, row).y, 0.01f);
        }
}

TEST_F(MergeBoardTest, ASpawnNeedsRoomAndKeepsEveryItemWithinItsChain) {
    MergeCellMap items;
    for (int i = 0; i < 54; ++i) items[{i % 7, i / 7}] = {1, 1};  // 5 usable cells left
    LayerMergeBoard* board = open(items);
    ASSERT_EQ(board->freeCellCount(), 5);
    // Six items don't fit in five cells, and the call then places none at all rather than filling
    // what is left.
    board->spawnRandomItems(6, 3);
    EXPECT_EQ(board->freeCellCount(), 5);

    // Levels that no open chain reaches still end in an item its chain holds.
    board->spawnRandomItems(5, 16);
    EXPECT_EQ(board->freeCellCount(), 0);
    for (int row = 0; row < LayerMergeBoard::kRows; ++row)
        for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
            const ItemMergeCell* cell = board->cell(col, row);
            if (!cell->isEmpty()) {
                EXPECT_LE(cell->level(), ItemMergeCell::maxLevels[static_cast<size_t>(cell->type())]);
            }
        }
}

TEST_F(MergeBoardTest, HintsPulseFromSixSeconds) {
    // The twins sit in far corners, as a hint doesn't need them to be neighbours.
    LayerMergeBoard* board = open({{{0, 0}, {5, 2}}, {{6, 6}, {5, 2}}});
    ItemMergeCell* a = board->cell(0, 0);
    ItemMergeCell* b = board->cell(6, 6);
    advance(5.95);
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    advance(0.2);
    EXPECT_GT(a->getScaleX(), 1.05f);
    EXPECT_GT(b->getScaleX(), 1.05f);
    // Total time is now 6.85 s: the pulse has ended and the scale must be back at exactly 1, not
    // left slightly enlarged.
    advance(0.7);
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.0f);
    advance(1.2);  // 8.05 s: the second pulse of the cycle
    EXPECT_GT(a->getScaleX(), 1.0f);
}

TEST_F(MergeBoardTest, CellPositionsAndTheFlightCurve) {
    EXPECT_FLOAT_EQ(LayerMergeBoard::cellPosition(0, 8).x, 53.0f);
    EXPECT_FLOAT_EQ(LayerMergeBoard::cellPosition(0, 8).y, 55.0f);
    // From (0, 8) to (6, 0) the centres move 516.857 across in 6 steps and 690.667 up in 8, so a
    // cell is about 86.14 wide and 86.33 high.
    EXPECT_NEAR(LayerMergeBoard::cellPosition(6, 0).x, 569.857f, 0.01f);
    EXPECT_NEAR(LayerMergeBoard::cellPosition(6, 0).y, 745.667f, 0.01f);
    // Flying straight up, the curve bends to the right: 3/5 of (0, 100) + 50 * (1, 0).
    const engine::Vec2 p = LayerMergeBoard::curveControlPoint({0, 0}, {0, 100});
    // The 3/5 applies to the whole sum: (0, 100) + (50, 0) = (50, 100), and 3/5 of that is (30,
    // 60).
    EXPECT_NEAR(p.x, 30.0f, 0.01f);
    EXPECT_NEAR(p.y, 60.0f, 0.01f);
}

TEST_F(MergeBoardTest, AFingerDragsAnItemOntoItsTwin) {
    LayerMergeBoard* board = open({{{0, 0}, {4, 1}}, {{2, 1}, {4, 1}}});
    frame();
    auto& touches = engine::TouchDispatcher::instance();
    const engine::Vec2 from = LayerMergeBoard::cellPosition(0, 0);
    const engine::Vec2 to = LayerMergeBoard::cellPosition(2, 1);

    // A touch on an empty cell is taken, hides the frame and moves nothing.
    board->setSelection(0, 0);
    // Setting the selection is followed by refresh() so that the frame is showing before the touch
    // is expected to hide it.
    board->refresh();
    ASSERT_TRUE(board->selectionFrame()->isVisible());
    EXPECT_TRUE(touches.dispatch(engine::TouchPhase::Began, 1, LayerMergeBoard::cellPosition(4, 4)));
    EXPECT_FALSE(board->selectionFrame()->isVisible());
    touches.dispatch(engine::TouchPhase::Moved, 1, to);
    touches.dispatch(engine::TouchPhase::Ended, 1, to);
    EXPECT_EQ(itemAt(board, 4, 4), kEmpty);
    EXPECT_EQ(itemAt(board, 2, 1), (Item{4, 1}));

    ASSERT_TRUE(touches.dispatch(engine::TouchPhase::Began, 2, from));
    touches.dispatch(engine::TouchPhase::Moved, 2, from + engine::Vec2(40, -40));
    // The cell's own node follows the finger. The touch began at its centre, so its position
    // equals the finger's point.
    EXPECT_EQ(board->cell(0, 0)->getPosition(), from + engine::Vec2(40, -40));
    touches.dispatch(engine::TouchPhase::Moved, 2, to);
    touches.dispatch(engine::TouchPhase::Ended, 2, to);
    EXPECT_EQ(itemAt(board, 2, 1), (Item{4, 2}));
    EXPECT_TRUE(board->cell(0, 0)->isEmpty());
    // The node that was dragged is the slot itself, now empty, and must return to its place or
    // later items in that cell would appear elsewhere.
    EXPECT_EQ(board->cell(0, 0)->getPosition(), from);
    EXPECT_EQ(board->selection(), (Cell{2, 1}));
}

TEST_F(MergeBoardTest, ResetEmptiesTheBoardAndItsBubbles) {
    store().setString(LayerMergeBoard::kPlateKey, mergePlate({{{0, 0}, {3, 5}}}));
    store().setString(ItemMergeCell::kBubblesKey, "1*1*" + std::to_string(secondsNow() + 30));
    // Runs as a static call with no board open, so it has to clear the stored plate and bubble
    // records directly.
    LayerMergeBoard::reset();
    EXPECT_EQ(store().getString(LayerMergeBoard::kPlateKey), "");
    EXPECT_EQ(store().getString(ItemMergeCell::kBubblesKey), "");
    LayerMergeBoard* board = LayerMergeBoard::create();
    scene()->addChild(board);
    EXPECT_EQ(heldItems().size(), 35u);  // the next board is a fresh one
}

}  // namespace
