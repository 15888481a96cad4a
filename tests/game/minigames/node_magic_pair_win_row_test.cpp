// The two ticket games' rows on the level-complete screen: the plays and the way to the next play going
// from the old tickets to the new (straight, or past a level's cost), the banking of a won level's
// pending tickets (once, and only while the game runs), and a level played by taps whose tiles' tickets
// fly into the counter and are banked by the row.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings_store.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_magic_pair_win_row.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/minigames/node_monkey_run_win_row.h"
#include "game/minigames/ticket_counter_node.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/mahjong_tile.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/bar_trace.h"

namespace {

using tilecore::testing::BarTrace;
using tilecore::testing::expectBarRun;
using tilecore::testing::LabelChange;
using tilecore::testing::WinPanelTest;
using tilecore::testing::traceBar;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

void openMagicPair(int seconds) {
    store().setDouble(LayerMagicPairStart::kEndTimeKey, static_cast<double>(secondsNow()) + seconds);
    LayerMagicPairStart::endTime = -1;
}
void openRunGame(int seconds) {
    store().setDouble(LayerMonkeyRunStart::kEndTimeKey, static_cast<double>(secondsNow()) + seconds);
    LayerMonkeyRunStart::endTime = -1;
}

template <class Row>
Row* rowOn(engine::Node* screen) {
    return screen ? dynamic_cast<Row*>(screen->getChildByName(nameOf(Row::kNodeNameId))) : nullptr;
}

class TicketWinRowTest : public WinPanelTest {
protected:
    LayerLevelWin* win() { return winOnePair(); }
};

TEST_F(TicketWinRowTest, TheRowRunsFromTheOldTicketsToTheNewStraightOrPastALevelsCost) {
    struct Case {
        const char* what;
        bool runGame;
        int level;
        int oldTickets, newTickets;
        // Each text the label shows and the moment it first shows.
        std::vector<LabelChange> labels;
        // The bar's percent at some moments.
        std::vector<std::pair<double, float>> bar;
        // The moment the bar drops back to its start, 0 for never.
        double dropAt;
        bool startBadge;
        const char* startPlays;
        bool endBadge;
        const char* endPlays;
    } cases[] = {
        {"10 + 10 at level 1: straight in a second after half a second", false, 1, 10, 20,
         {{"10/30", 0}, {"20/30", 1.5}},
         {{0, 100.0f / 3}, {0.5, 100.0f / 3}, {1.0, 50}, {1.5, 200.0f / 3}, {2.5, 200.0f / 3}},
         0, false, "0", false, "0"},
        {"64 + 6 at level 8: to full in 0.1333 s, on to 2 of 32 in 0.0625 s", false, 8, 64, 70,
         {{"26/30", 0}, {"2/32", 0.5 + 0.13333 + 0.0625}},
         {{0, 260.0f / 3}, {0.5, 260.0f / 3}, {0.5 + 0.1, 260.0f / 3 + 10}, {1.0, 6.25f}, {2.5, 6.25f}},
         0.5 + 0.13333, true, "1", true, "2"},
        {"0 + 30 at level 1: a whole play, the new cost shows at once", false, 1, 0, 30,
         {{"0/32", 0}},
         {{0, 0}, {1.0, 0}},
         0, true, "1", true, "1"},
        {"40 + 0 at level 3: nothing moves", false, 3, 40, 40,
         {{"6/36", 0}},
         {{0, 100.0f / 6}, {1.5, 100.0f / 6}},
         0, true, "1", true, "1"},
        // The run game's row walks its own level's costs: at level 1 these would read 2/34.
        {"run game, 64 + 6 at its level 8", true, 8, 64, 70,
         {{"26/30", 0}, {"2/32", 0.5 + 0.13333 + 0.0625}},
         {{0, 260.0f / 3}, {1.0, 6.25f}},
         0.5 + 0.13333, true, "1", true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setInt(LayerMagicPairStart::kLevelKey, c.runGame ? 1 : c.level);
        store().setInt(LayerMonkeyRunStart::kLevelKey, c.runGame ? c.level : 1);
        NodeMagicPairWinRow* row = c.runGame ? NodeMonkeyRunWinRow::create(c.oldTickets, c.newTickets)
                                             : NodeMagicPairWinRow::create(c.oldTickets, c.newTickets);
        ASSERT_NE(row, nullptr);
        scene()->addChild(row);
        const int titleText = c.runGame ? NodeMonkeyRunWinRow::kTitleTextId : NodeMagicPairWinRow::kTitleTextId;
        EXPECT_EQ(row->title()->getString(), getStringById(titleText));
        const BarTrace trace = traceBar({row->bar(), row->marker(), row->label(), row->badge(), row->badgeLabel()}, 2.5);
        expectBarRun(trace, {c.labels, c.bar, c.dropAt > 0 ? 1 : 0, c.dropAt}, NodeMagicPairWinRow::kBarWidth);
        EXPECT_EQ(trace.front().badge, c.startBadge);
        EXPECT_EQ(trace.front().badgeLabel, c.startPlays);
        EXPECT_EQ(trace.back().badge, c.endBadge);
        EXPECT_EQ(trace.back().badgeLabel, c.endPlays);
        EXPECT_FALSE(row->isMoving());
        row->removeFromParent();
    }
}

TEST_F(TicketWinRowTest, ShowPlaysTheEntranceAgainAndUpdateTitleSetsTheTitleAgain) {
    NodeMagicPairWinRow* row = NodeMagicPairWinRow::create(10, 10);
    ASSERT_NE(row, nullptr);
    scene()->addChild(row);
    advance(5);
    row->setVisible(false);
    row->title()->setString("stale");
    row->show();
    row->updateTitle();
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->title()->getString(), getStringById(NodeMagicPairWinRow::kTitleTextId));
}

// A won level banks each running game's pending tickets once and stacks the rows in the order of
// their name ids; a game that is closed shows no row and keeps its pending tickets.
TEST_F(TicketWinRowTest, AWinBanksThePendingTicketsOnceWhileTheGameRuns) {
    struct Case {
        const char* what;
        bool magicOpen, runOpen;
        int magicHeld, magicPending, runHeld, runPending;
        int magicAfter, magicPendingAfter, runAfter, runPendingAfter;
        bool magicRow, runRow;
        float runRowY;
    } cases[] = {
        {"both open", true, true, 64, 6, 12, 4, 70, 0, 16, 0, true, true, 1201 - 110},
        {"magic pair closed", false, true, 64, 6, 12, 4, 64, 6, 16, 0, false, true, 1201},
        {"run game closed", true, false, 20, 3, 12, 4, 23, 0, 12, 4, true, false, 0},
        {"nothing pending", true, true, 45, 0, 30, 0, 45, 0, 30, 0, true, true, 1201 - 110},
        // A broken negative count holds none; the pending tickets are added to nothing.
        {"negative held", true, true, -8, 5, 30, 0, 5, 0, 30, 0, true, true, 1201 - 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openMagicPair(c.magicOpen ? 3600 : -10);
        openRunGame(c.runOpen ? 3600 : -10);
        store().setInt(LayerMagicPairStart::kTicketKey, c.magicHeld);
        store().setInt(LayerMonkeyRunStart::kTicketKey, c.runHeld);
        NodeMagicPairTicket::setPendingCount(c.magicPending);
        NodeMonkeyRunTicket::setPendingCount(c.runPending);
        store().setInt(LayerMagicPairStart::kLevelKey, 8);
        LayerLevelWin* screen = win();
        ASSERT_NE(screen, nullptr);
        auto check = [&] {
            EXPECT_EQ(store().getInt(LayerMagicPairStart::kTicketKey, -1), c.magicAfter);
            EXPECT_EQ(NodeMagicPairTicket::pendingCount(), c.magicPendingAfter);
            EXPECT_EQ(store().getInt(LayerMonkeyRunStart::kTicketKey, -1), c.runAfter);
            EXPECT_EQ(NodeMonkeyRunTicket::pendingCount(), c.runPendingAfter);
        };
        check();
        auto* magicRow = rowOn<NodeMagicPairWinRow>(screen);
        auto* runRow = rowOn<NodeMonkeyRunWinRow>(screen);
        EXPECT_EQ(magicRow != nullptr, c.magicRow);
        EXPECT_EQ(runRow != nullptr, c.runRow);
        if (magicRow) {
            EXPECT_EQ(magicRow->getLocalZOrder(), NodeMagicPairWinRow::kZOrder);
            EXPECT_EQ(magicRow->getPosition(), engine::Vec2(360, 1201));
            EXPECT_EQ(magicRow->label()->getString(),
                      NodeMagicPairWinRow::towardsNextPlay(LayerMagicPairStart::playsAffordable(std::max(0, c.magicHeld), 8)));
        }
        if (runRow) {
            EXPECT_EQ(runRow->getLocalZOrder(), NodeMagicPairWinRow::kZOrder);
            EXPECT_EQ(runRow->getPosition(), engine::Vec2(360, c.runRowY));
        }

        // The screen shows its panels again and each row is built once more: nothing is banked twice,
        // and one row of each name stays.
        screen->showEventPanels(3);
        NodeMagicPairWinRow::showOn(*screen, 3);
        NodeMonkeyRunWinRow::showOn(*screen, 3);
        check();
        int rows = 0;
        for (engine::Node* child : screen->getChildren())
            rows += child->getName() == nameOf(NodeMagicPairWinRow::kNodeNameId) ||
                    child->getName() == nameOf(NodeMonkeyRunWinRow::kNodeNameId);
        EXPECT_EQ(rows, (c.magicRow ? 1 : 0) + (c.runRow ? 1 : 0));
        leaveLevel();

        // A second win with nothing new pending adds nothing.
        ASSERT_NE(win(), nullptr);
        check();
        leaveLevel();
    }
}

TEST_F(TicketWinRowTest, OnATallScreenTheRowsStand160Higher) {
    setTallScreen(1);
    openMagicPair(3600);
    openRunGame(3600);
    LayerLevelWin* screen = win();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(rowOn<NodeMagicPairWinRow>(screen), nullptr);
    ASSERT_NE(rowOn<NodeMonkeyRunWinRow>(screen), nullptr);
    EXPECT_EQ(rowOn<NodeMagicPairWinRow>(screen)->getPosition(), engine::Vec2(360, 1361));
    EXPECT_EQ(rowOn<NodeMonkeyRunWinRow>(screen)->getPosition(), engine::Vec2(360, 1251));
    setTallScreen(0);
}

// A level started as the play scene starts one, while the magic pair runs at its level 8 with 64
// tickets: the first pair's tiles carry three tickets each, which fly into the level bar's counter; the
// last pair wins the level, and the row banks the six tickets once, past level 8's cost: 2 plays, 2/32.
TEST_F(TicketWinRowTest, ALevelPlayedByTapsFliesItsTicketsToTheCounterAndTheRowBanksThemOnce) {
    openMagicPair(3600);
    store().setInt(LayerMagicPairStart::kLevelKey, 8);
    store().setInt(LayerMagicPairStart::kTicketKey, 64);
    LayerMahjongGame* game = start(14, normalTiles({{0, 0, 0}, {3, 0, 0}, {0, 6, 0}, {3, 6, 0}}, {5, 5, 7, 7}));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->tiles().size(), 4u);
    ASSERT_NE(game->levelBar(), nullptr);
    engine::Node* counter = game->levelBar()->counterForTicket(static_cast<int>(TileTicket::MagicPair));
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());
    // The first pair carries three tickets a tile, the other none.
    for (const auto& tile : game->tiles()) {
        auto* normal = dynamic_cast<NodeNormalTile*>(tile.get());
        ASSERT_NE(normal, nullptr);
        for (int t = 0; t < kTileTicketKinds; ++t) normal->setTickets(static_cast<TileTicket>(t), 0);
        if (normal->kind() == 5) normal->setTickets(TileTicket::MagicPair, 3);
        normal->refresh();
    }

    const auto firstPair = std::vector<NodeMahjongTile*>{game->tiles()[0].get(), game->tiles()[1].get()};
    ASSERT_TRUE(tap(firstPair[0]));
    ASSERT_TRUE(tap(firstPair[1]));
    frame();
    EXPECT_EQ(NodeMagicPairTicket::pendingCount(), 6) << "taken by the counter in the frame of the match";
    int flying = 0;
    for (engine::Node* child : counter->getChildren()) flying += child->getName() == "flyingTicket";
    EXPECT_EQ(flying, 2);
    advance(2);
    ASSERT_NE(TicketCounterNode::of(counter), nullptr);
    EXPECT_EQ(TicketCounterNode::of(counter)->label()->getString(), "x6");
    EXPECT_EQ(store().getInt(LayerMagicPairStart::kTicketKey, -1), 64) << "not banked before the win";

    LayerLevelWin* screen = winByTaps(game);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(store().getInt(LayerMagicPairStart::kTicketKey, -1), 70);
    EXPECT_EQ(NodeMagicPairTicket::pendingCount(), 0);
    auto* row = rowOn<NodeMagicPairWinRow>(screen);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->label()->getString(), "26/30");
    EXPECT_EQ(row->badgeLabel()->getString(), "1");
    EXPECT_TRUE(row->isMoving());
    advance(2);
    EXPECT_FALSE(row->isMoving());
    EXPECT_EQ(row->label()->getString(), "2/32");
    EXPECT_EQ(row->badgeLabel()->getString(), "2");
    EXPECT_NEAR(row->bar()->getPercent(), 6.25, 0.01);
    screen->showEventPanels(3);
    EXPECT_EQ(store().getInt(LayerMagicPairStart::kTicketKey, -1), 70);
}

}  // namespace
