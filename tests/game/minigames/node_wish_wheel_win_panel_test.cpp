// The wish wheel's panel on the level-complete screen of a level won by taps: it banks the level's
// tickets once, counts up and ends on the new tickets; and a level played to the end by the scripted
// player, its tickets flying into the counter and banked by the panel.
#include <algorithm>
#include <string>
#include <vector>

#include "app/scripted_player.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/map/play_scene.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/minigames/node_wish_wheel_win_panel.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/mahjong_tile.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::WinPanelTest;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

NodeWishWheelWinPanel* panelOf(LayerLevelWin* screen) {
    return screen ? dynamic_cast<NodeWishWheelWinPanel*>(screen->getChildByName(nameOf(NodeWishWheelWinPanel::kNodeNameId)))
                  : nullptr;
}

class WishWheelWinPanelTest : public WinPanelTest {
protected:
    void SetUp() override {
        WinPanelTest::SetUp();
        openWheel();
    }
    static void openWheel() {
        store().setDouble(LayerWishWheel::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
        LayerWishWheel::endTime = -1;
    }
    // A level of one free pair won by taps, with these tickets stored and pending when it ends.
    LayerLevelWin* win(int tickets, int pending) {
        return winOnePair([tickets, pending] {
            store().setInt("wwt", tickets);
            NodeWishWheelTicket::setPendingCount(pending);
        });
    }
};

TEST_F(WishWheelWinPanelTest, ThePanelBanksOnceAndEndsOnTheNewTickets) {
    struct Case {
        int tickets, pending;
        int banked;
        const char* startLabel;
        bool startBadge;
        const char* endLabel;
        bool endBadge;
        const char* endBadgeNumber;
        float endBar;
    } cases[] = {
        {7, 5, 12, "7/10", false, "2/10", true, "1", 20},
        {3, 4, 7, "3/10", false, "7/10", false, "0", 70},
        {4, 0, 4, "4/10", false, "4/10", false, "0", 40},
        // Whole spins: nothing to count, but the panel shows them.
        {15, 10, 25, "5/10", true, "5/10", true, "2", 50},
        // A broken negative count is none.
        {-6, 3, 3, "0/10", false, "3/10", false, "0", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets);
        LayerLevelWin* screen = win(c.tickets, c.pending);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(store().getInt("wwt", -1), c.banked) << "banked in the screen's first frame";
        EXPECT_EQ(NodeWishWheelTicket::pendingCount(), 0);
        NodeWishWheelWinPanel* panel = panelOf(screen);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), NodeWishWheelWinPanel::kZOrder);
        EXPECT_EQ(panel->getPosition(), engine::Vec2(360, 1201));
        EXPECT_EQ(panel->title()->getString(), "Wish Wheel");
        if (c.pending % 10 != 0) {
            EXPECT_EQ(panel->countLabel()->getString(), c.startLabel);
            EXPECT_EQ(panel->badge()->isVisible(), c.startBadge);
        }

        // The screen shows its panels again, and a panel is built once more: nothing is banked twice.
        screen->showEventPanels(3);
        NodeWishWheelWinPanel::showOn(*screen, 3);
        EXPECT_EQ(store().getInt("wwt", -1), c.banked);
        panel = panelOf(screen);
        ASSERT_NE(panel, nullptr);

        advance(2.5);
        EXPECT_EQ(panel->countLabel()->getString(), c.endLabel);
        EXPECT_EQ(panel->badge()->isVisible(), c.endBadge);
        EXPECT_EQ(panel->badgeLabel()->getString(), c.endBadgeNumber);
        EXPECT_FLOAT_EQ(panel->bar()->getPercent(), c.endBar);
        EXPECT_NEAR(panel->knob()->getPositionX(), c.endBar / 100 * NodeWishWheelWinPanel::kBarWidth, 0.01);
        leaveLevel();
    }
}

TEST_F(WishWheelWinPanelTest, TheLabelCountsUpFromTheOldTicketsTowardsTen) {
    LayerLevelWin* screen = win(7, 5);
    ASSERT_NE(screen, nullptr);
    NodeWishWheelWinPanel* panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> shown;
    for (int f = 0; f < 60 * 2; ++f) {
        const std::string s = panel->countLabel()->getString();
        if (shown.empty() || shown.back() != s) shown.push_back(s);
        frame();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"7/10", "8/10", "9/10", "10/10", "2/10"}));
}

TEST_F(WishWheelWinPanelTest, WithTheWheelClosedThePendingTicketsAreLeftAlone) {
    store().setDouble(LayerWishWheel::kEndTimeKey, static_cast<double>(secondsNow()) - 1);
    LayerWishWheel::endTime = -1;
    LayerLevelWin* screen = win(7, 5);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panelOf(screen), nullptr);
    EXPECT_EQ(store().getInt("wwt", -1), 7);
}

// A level of the play scene played to the end by the scripted player while the wheel runs.
TEST_F(WishWheelWinPanelTest, ALevelPlayedByTapsFliesItsTicketsToTheCounterAndBanksThem) {
    writeLevel(14, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
    writeStoredInt("game_stage", 14);
    PlayScene* play = PlayScene::create();
    ASSERT_NE(play, nullptr);
    engine::Director::instance().runWithScene(play);
    frame();
    ASSERT_NE(play->game(), nullptr);
    store().setInt("wwt", 6);
    // One tile carries five wheel tickets, the others none.
    for (const auto& tile : play->game()->tiles())
        if (auto* normal = dynamic_cast<NodeNormalTile*>(tile.get())) normal->setTickets(TileTicket::WishWheel, 0);
    auto* carrier = dynamic_cast<NodeNormalTile*>(play->game()->tiles()[0].get());
    ASSERT_NE(carrier, nullptr);
    carrier->setTickets(TileTicket::WishWheel, 5);
    carrier->refresh();
    const int carried = 5;
    engine::Node* counter = play->game()->levelBar()->counterForTicket(static_cast<int>(TileTicket::WishWheel));
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());

    ScriptedPlayer player;
    int seenPending = 0;
    for (int f = 0; f < 60 * 60 && play->game() && !levelWinOf(play->game()); ++f) {
        player.step(*play->game());
        engine::Director::instance().step(1.0f / 60);
        seenPending = std::max(seenPending, NodeWishWheelTicket::pendingCount());
    }
    LayerLevelWin* screen = levelWinOf(play->game());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(seenPending, carried) << "the tickets flew into the level bar's counter";
    EXPECT_EQ(store().getInt("wwt", -1), 6 + carried);
    EXPECT_EQ(NodeWishWheelTicket::pendingCount(), 0);
    ASSERT_NE(panelOf(screen), nullptr);
    advance(2.5);
    EXPECT_EQ(panelOf(screen)->countLabel()->getString(), "1/10");
    EXPECT_TRUE(panelOf(screen)->badge()->isVisible());

    // The window passes: the counter hides.
    engine::WallClock::advance(3600);
    advance(1.5);
    play->game()->levelBar()->arrangeEventCounters();
    EXPECT_FALSE(counter->isVisible());
}

}  // namespace
