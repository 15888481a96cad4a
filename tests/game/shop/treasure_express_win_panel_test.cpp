// The treasure express's panel on the level-complete screen of a level won by taps: what it banks into
// the held tickets, once per win, and what the bar, labels and badge end on.
#include "game/shop/treasure_express_win_panel.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_express_level_node.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::WinPanelTest;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

// Gives null for a null screen, for a screen with no child of that name and for a child of another
// type, so a test can use it both to find the panel and to show that there is none.
TreasureExpressWinPanel* panelOf(LayerLevelWin* screen) {
    return screen ? dynamic_cast<TreasureExpressWinPanel*>(
                        screen->getChildByName(nameOf(TreasureExpressWinPanel::kNodeNameId)))
                  : nullptr;
}

class TreasureExpressWinPanelTest : public WinPanelTest {
protected:
    void SetUp() override {
        WinPanelTest::SetUp();
        openSale(3600);
    }
    // The end is stored as an absolute time, so a negative argument puts it in the past. endTime
    // is a static that outlives a test and must go back to -1 after the store is written, or the
    // end of an earlier sale could still stand.
    static void openSale(int seconds) {
        store().setDouble(TreasureExpressLayer::kEndTimeKey, static_cast<double>(secondsNow()) + seconds);
        TreasureExpressLayer::endTime = -1;
    }
    // A level of one free pair won by taps, with these tickets held and pending when it ends.
    LayerLevelWin* win(int held, int pending) {
        // The values are captured by copy because winOnePair decides when the lambda runs. The
        // held count is the first of the nine '*' fields: win(8, 5) stores 8*1*8*0*0*0*0*0*1.
        // Clearing configs drops what was read from the former string.
        return winOnePair([held, pending] {
            store().setString(TreasureExpressLayer::kConfigKey, std::to_string(held) + "*1*8*0*0*0*0*0*1");
            TreasureExpressLayer::configs.clear();
            TreasureExpressLevelNode::setPendingCount(pending);
        });
    }
    static std::string storedConfig() { return store().getString(TreasureExpressLayer::kConfigKey); }
};

TEST_F(TreasureExpressWinPanelTest, ThePanelBanksOncePerWinAndEndsOnTheHeldTickets) {
    // The store keeps the whole sum while the panel shows it in tens. With 4 held and 23 pending,
    // 27 is stored, the label ends on 7/10, the badge on 2 and the bar on 70. With -6 and 3 the
    // stored sum is 3, not -3, as the negative count is taken as 0.
    struct Case {
        int held, pending;
        const char* stored;
        const char* startLabel;
        bool startBadge;
        const char* endLabel;
        bool endBadge;
        const char* endBadgeNumber;
        float endBar;
    } cases[] = {
        {8, 5, "13*1*8*0*0*0*0*0*1", "8/10", false, "3/10", true, "1", 30},
        {3, 4, "7*1*8*0*0*0*0*0*1", "3/10", false, "7/10", false, "0", 70},
        {6, 0, "6*1*8*0*0*0*0*0*1", "6/10", false, "6/10", false, "0", 60},
        {4, 23, "27*1*8*0*0*0*0*0*1", "4/10", false, "7/10", true, "2", 70},
        // A broken negative count is none.
        {-6, 3, "3*1*8*0*0*0*0*0*1", "0/10", false, "3/10", false, "0", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held * 100 + c.pending);
        LayerLevelWin* screen = win(c.held, c.pending);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(storedConfig(), c.stored) << "banked in the screen's first frame";
        EXPECT_EQ(TreasureExpressLevelNode::pendingCount(), 0);
        TreasureExpressWinPanel* panel = panelOf(screen);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), TreasureExpressWinPanel::kZOrder);
        EXPECT_EQ(panel->getPosition(), engine::Vec2(360, 1201));
        EXPECT_EQ(panel->title()->getString(), "Treasure Express");
        // The store already holds the sum here, but the label still starts from the held count:
        // 8/10 while 13 is stored. The panel shows afterwards what has been banked before.
        EXPECT_EQ(panel->countLabel()->getString(), c.startLabel);
        EXPECT_EQ(panel->badge()->isVisible(), c.startBadge);

        // The screen shows its panels again: nothing is banked twice.
        screen->showEventPanels(3);
        EXPECT_EQ(storedConfig(), c.stored);
        EXPECT_EQ(panelOf(screen), panel);

        advance(2.5);
        EXPECT_EQ(panel->countLabel()->getString(), c.endLabel);
        EXPECT_EQ(panel->badge()->isVisible(), c.endBadge);
        EXPECT_EQ(panel->badgeLabel()->getString(), c.endBadgeNumber);
        EXPECT_FLOAT_EQ(panel->bar()->getPercent(), c.endBar);
        // The knob follows the bar's end: at 30 percent it stands at 0.3 of kBarWidth.
        EXPECT_NEAR(panel->knob()->getPositionX(), c.endBar / 100 * TreasureExpressWinPanel::kBarWidth, 0.01);
        leaveLevel();
    }
}

TEST_F(TreasureExpressWinPanelTest, APanelThatCannotBeMadeStillBanksTheTickets) {
    engine::Layout::setStrict(false);
    // This layout is a bare root without the title, bar, labels or badge that the panel needs, so
    // making the panel fails while the level is still won.
    writeAsset("layouts/treasure_express_win_panel.json", R"({"version": 1, "root": {"type": "Node", "name": "bare"}})");
    LayerLevelWin* screen = win(8, 5);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panelOf(screen), nullptr);
    // The 8 held and 5 pending are added up although no panel exists, so the banking must not
    // depend on the panel being made.
    EXPECT_EQ(TreasureExpressLayer::ticket(), 13);
    EXPECT_EQ(TreasureExpressLevelNode::pendingCount(), 0);
    EXPECT_TRUE(engine::Log::contains("treasure express panel could not be made; what the level collected is banked",
                                      engine::LogLevel::Warning));
    engine::Layout::setStrict(true);
}

TEST_F(TreasureExpressWinPanelTest, WithTheSaleOverThePendingTicketsAreLeftAlone) {
    // Replaces the hour opened by SetUp with an end one second ago, before the level is won.
    openSale(-1);
    LayerLevelWin* screen = win(8, 5);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panelOf(screen), nullptr);
    EXPECT_EQ(TreasureExpressLayer::ticket(), 8);
    EXPECT_EQ(storedConfig(), "8*1*8*0*0*0*0*0*1");
    // The pending count keeps its 5, where a banked win sets it to 0.
    EXPECT_EQ(TreasureExpressLevelNode::pendingCount(), 5);
}

}  // namespace
