/*
 * Checks the three kinds of chest on the merge scene and the tickets that turn into ordinary
 * chests. The saved counts change in the frame of an action, while labels, lid and flying chests
 * catch up later, so many checks come in pairs: the count at once, then the label after time has
 * been advanced. Fifteen tickets make one chest. The last test drives the ticket progress row by
 * itself, without the merge scene. Counts and tickets are written to the settings store before the
 * scene opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_ticket_gain.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class MergeChestTest : public EngineTest {
protected:
    // The base fixture is set up first; the values after it are what the scene needs to open:
    // level 30, an end time an hour ahead and the guide value 3.
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(30);
        store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
        store().setInt(SceneMerge::kGuideKey, 3);
    }
    SceneMerge* open() { return SceneMerge::openOn(scene()); }
    static std::string label(const NodeMergeChest* chest) { return chest->label()->getString(); }
    // Counts the items on the live board. The usable check comes first in the && so that cell() is
    // asked for usable cells alone; each true result adds 1.
    static int items(const LayerMergeBoard* board) {
        int n = 0;
        for (int row = 0; row < LayerMergeBoard::kRows; ++row)
            for (int col = 0; col < LayerMergeBoard::kCols; ++col)
                n += LayerMergeBoard::isUsableCell(col, row) && !board->cell(col, row)->isEmpty();
        return n;
    }
};

TEST_F(MergeChestTest, CountsDefaultToTwoOrdinaryChestsAndAWindowResetsThem) {
    EXPECT_EQ(NodeMergeChest::count(0), 2);
    EXPECT_EQ(NodeMergeChest::count(1), 0);
    EXPECT_EQ(NodeMergeChest::count(2), 0);
    // The amount comes first and the kind second. Taking 5 from a kind with none leaves 0.
    NodeMergeChest::addChests(-5, 1);
    EXPECT_EQ(NodeMergeChest::count(1), 0) << "never below 0";
    NodeMergeChest::addChests(4, 2);
    store().setInt(NodeMergeChest::kTicketKey, -3);
    EXPECT_EQ(NodeMergeChest::ticketCount(), 0);
    // A stored -3 is read as 0 before the addition, so the sum is 4 and not 1.
    NodeMergeChest::addTickets(4);
    EXPECT_EQ(NodeMergeChest::ticketCount(), 4);
    // Chests go back to their defaults of 2, 0 and 0, but the tickets are kept.
    NodeMergeChest::resetProgress();
    EXPECT_EQ(NodeMergeChest::count(0), 2);
    EXPECT_EQ(NodeMergeChest::count(2), 0);
    EXPECT_EQ(NodeMergeChest::ticketCount(), 4);
}

TEST_F(MergeChestTest, OnlyTheBestKindHeldShows) {
    // The highest kind with a count above 0 is the one shown, so {4, 0, 2} shows kind 2 despite
    // the four ordinary chests. With none held at all, kind 0 stays visible.
    struct Case {
        int counts[3];
        int shown;
    } cases[] = {
        {{2, 3, 1}, 2},
        {{2, 3, 0}, 1},
        {{0, 0, 0}, 0},
        {{4, 0, 2}, 2},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 3; ++kind) store().setInt(NodeMergeChest::countKey(kind), c.counts[kind]);
        SceneMerge* merge = open();
        ASSERT_NE(merge, nullptr);
        for (int kind = 0; kind < 3; ++kind) {
            NodeMergeChest* chest = merge->chest(kind);
            ASSERT_NE(chest, nullptr);
            EXPECT_EQ(chest->chestNode()->isVisible(), kind == c.shown) << "kind " << kind << " of case " << c.shown;
            // A hidden chest still carries its own count on its label.
            EXPECT_EQ(label(chest), std::string("x").append(std::to_string(c.counts[kind])));
        }
        merge->removeFromParent();
        frame();
    }
}

TEST_F(MergeChestTest, AChestIsTakenInTheFrameItsItemsSpawn) {
    // Several kind 1 chests and a single kind 2: when the last kind 2 chest is used up, kind 1 has
    // to take its place.
    store().setInt(NodeMergeChest::countKey(1), 3);
    store().setInt(NodeMergeChest::countKey(2), 1);
    SceneMerge* merge = open();
    ASSERT_NE(merge, nullptr);
    // Compared with the count before the press, so the six new items are checked whatever the
    // board starts with.
    const int before = items(merge->board());
    ASSERT_TRUE(press(merge->chest(2)->button()));
    EXPECT_EQ(NodeMergeChest::count(2), 0) << "taken with the press";
    EXPECT_EQ(items(merge->board()), before + 6);
    int saved = 0;
    // The saved board is counted as well: if the chest were taken but its items not yet saved,
    // quitting now would lose them.
    for (const auto& [type, level] : savedPlate()) saved += type != 0;
    EXPECT_EQ(saved, before + 6) << "and saved";
    EXPECT_EQ(label(merge->chest(2)), "x1") << "the label drops after the lid";
    EXPECT_TRUE(merge->chest(2)->chestNode()->isVisible());
    advance(1.0);
    // The press lands on the button, yet the scene refuses to close until the lid has finished.
    ASSERT_TRUE(press(merge->closeButton()));
    EXPECT_FALSE(merge->isClosing()) << "no close while the lid plays";
    advance(0.7);
    EXPECT_TRUE(merge->chest(2)->chestNode()->isVisible());
    // About 1.9 seconds after the press the label drops to x0, and the chest on show changes from
    // kind 2 to kind 1.
    advance(0.2);
    EXPECT_EQ(label(merge->chest(2)), "x0");
    EXPECT_FALSE(merge->chest(2)->chestNode()->isVisible());
    EXPECT_TRUE(merge->chest(1)->chestNode()->isVisible());
    ASSERT_TRUE(press(merge->closeButton()));
    EXPECT_TRUE(merge->isClosing());
}

TEST_F(MergeChestTest, AFullBoardShowsTheRoomTipAndSpawnsNothing) {
    MergeCellMap full;
    int left = 5;
    for (int row = 0; row < LayerMergeBoard::kRows; ++row)
        for (int col = 0; col < LayerMergeBoard::kCols; ++col)
            if (LayerMergeBoard::isUsableCell(col, row)) {
                // Leaves the first five usable cells of row 0 empty, which is too few for an
                // ordinary chest. The assertion on freeCellCount below confirms that exactly five
                // are left.
                if (row == 0 && left > 0) {
                    --left;
                    continue;
                }
                // Types run from 1 to 8 and levels from 1 to 5. Column 2 of row 1 gets type 1 + 9
                // % 8 = 2 and level 1 + 3 % 5 = 4.
                full[{col, row}] = {1 + (col + row * 7) % 8, 1 + (col + row) % 5};
            }
    store().setString(LayerMergeBoard::kPlateKey, mergePlate(full));
    SceneMerge* merge = open();
    ASSERT_NE(merge, nullptr);
    ASSERT_EQ(merge->board()->freeCellCount(), 5);
    // Emptied so that a text left by an earlier tip can't satisfy the check.
    ItemTips::contentString.clear();
    ASSERT_TRUE(press(merge->chest(0)->button()));
    EXPECT_EQ(ItemTips::contentString, getStringById(446));
    // The chest is not used up when its items don't fit.
    EXPECT_EQ(NodeMergeChest::count(0), 2);
    EXPECT_EQ(merge->board()->freeCellCount(), 5);
}

TEST_F(MergeChestTest, TicketsBecomeChestsAsTheSceneOpens) {
    // 31 / 15 gives two chests with one ticket left over, so the default 2 ordinary chests become
    // 4.
    store().setInt(NodeMergeChest::kTicketKey, 31);
    SceneMerge* merge = open();
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(NodeMergeChest::count(0), 4) << "taken and added in the opening frame";
    EXPECT_EQ(NodeMergeChest::ticketCount(), 1);
    // The label still shows the old count, since it waits for the flying chests to land, between
    // 1.5 and 2 seconds after the opening.
    EXPECT_EQ(label(merge->chest(0)), "x2");
    advance(1.5);
    EXPECT_EQ(label(merge->chest(0)), "x2") << "the chests are still flying";
    advance(0.5);
    EXPECT_EQ(label(merge->chest(0)), "x4");
    EXPECT_EQ(NodeMergeChest::count(0), 4);
}

TEST_F(MergeChestTest, TheTicketRowRunsFromTheOldPartOfABarToTheNew) {
    struct Case {
        const char* what;
        int held;
        int gained;
        const char* before;
        const char* after;
        int badgeAfter;
    } cases[] = {
        {"past a full bar", 13, 4, "13/15", "2/15", 3},
        {"within a bar", 3, 4, "3/15", "7/15", 2},
        {"nothing gained", 5, 0, "5/15", "5/15", 2},
    };
    for (const Case& c : cases) {
        // The setting holds the new total, matching the second argument of create; the first is
        // the total before the gain.
        store().setInt(NodeMergeChest::kTicketKey, c.held + c.gained);
        LayerMergeTicketGain* row = LayerMergeTicketGain::create(c.held, c.held + c.gained);
        ASSERT_NE(row, nullptr);
        scene()->addChild(row);
        EXPECT_EQ(row->progressLabel()->getString(), c.gained ? c.before : c.after) << c.what;
        advance(0.7);
        // After 0.7 seconds the bar must still stand at the old part. The % is applied before the
        // /, so 13 held gives 13 / 15 * 100, about 86.67.
        EXPECT_NEAR(row->bar()->getPercent(), c.held % 15 / 15.0f * 100, 0.01) << c.what;
        advance(1.2);
        EXPECT_EQ(row->progressLabel()->getString(), c.after) << c.what;
        EXPECT_NEAR(row->bar()->getPercent(), (c.held + c.gained) % 15 / 15.0f * 100, 0.01) << c.what;
        // The marker follows the bar over a width of 222: 2 of 15 puts it at 29.6 while the bar
        // reads about 13.33 percent.
        EXPECT_NEAR(row->marker()->getPositionX(), (c.held + c.gained) % 15 / 15.0f * 222, 0.01) << c.what;
        EXPECT_TRUE(row->badge()->isVisible());
        EXPECT_EQ(row->badgeLabel()->getString(), std::to_string(c.badgeAfter)) << c.what;
        row->removeFromParent();
    }
}

}  // namespace
