// The jackpot's tickets: one per won level while the jackpot runs, five making a free drop, the ticket
// panel of the level-complete screen that fills to the new count in 2 s, and the map icon that counts
// the free drops and turns five tickets into one when the map binds it.
#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/layer_jackpot_icon.h"
#include "game/minigames/layer_jackpot_ticket_progress.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::openEventWindow;
using tilecore::testing::WinPanelTest;

// Seeds the stored ticket and free-drop counts, triggers an earner or converter of tickets, then
// reads back both the store and the widgets. The same two settings keys are followed through the
// static functions of SceneJackpotDrop, the panel on the level-win screen and the icon on the map.
// Counts go in before the win or the bind, because those steps read them at once. The raw stored
// number is checked beside ticketCount(), which caps at five and would hide a higher value.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// The default of -99 keeps a missing key apart from a stored 0, so a check for 0 passes only if a
// zero was really written.
int storedTickets() { return store().getInt(SceneJackpotDrop::kTicketKey, -99); }

// Null means either no screen or no panel on it. A test that expects no panel must therefore
// assert the screen first, or a failed win would pass as a closed jackpot.
LayerJackpotTicketProgress* panelOf(LayerLevelWin* screen) {
    return screen ? dynamic_cast<LayerJackpotTicketProgress*>(
                        screen->getChildByName(getNameTableString(LayerJackpotTicketProgress::kNodeNameId)))
                  : nullptr;
}

class JackpotTicketsTest : public EngineTest {};

TEST_F(JackpotTicketsTest, TheTicketsReadCappedAtFiveAndFiveMakeOneDrop) {
    struct Case {
        int stored;
        int count;
        bool converts;
        int ticketsAfter;
    } cases[] = {
        {-3, 0, false, 0},  // a broken count reads 0
        {4, 4, false, 4},
        {5, 5, true, 0},
        {9, 5, true, 0},  // tickets above five are lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().setInt(SceneJackpotDrop::kTicketKey, c.stored);
        store().setInt(SceneJackpotDrop::kFreeDropsKey, 2);
        // The count is read before the conversion, which empties it. With 9 stored it reads 5, the
        // conversion succeeds, and 0 tickets are left, not 4.
        EXPECT_EQ(SceneJackpotDrop::ticketCount(), c.count);
        EXPECT_EQ(SceneJackpotDrop::convertTickets(), c.converts);
        // Starting from 2 drops shows that a conversion adds to the drops already there: 2 becomes
        // 3, where an overwrite would give 1.
        EXPECT_EQ(SceneJackpotDrop::freeDrops(), c.converts ? 3 : 2);
        EXPECT_EQ(SceneJackpotDrop::ticketCount(), c.ticketsAfter);
    }
    // A raise starts from the capped count.
    store().setInt(SceneJackpotDrop::kTicketKey, 9);
    // The cap applies when the count is read, not when it is written: 9 reads as 5, and 5 + 1 is
    // stored as 6. The next call reads that 6 as 5 again, so taking 2 away stores 3 and not 4.
    SceneJackpotDrop::addTickets(1);
    EXPECT_EQ(storedTickets(), 6);
    SceneJackpotDrop::addTickets(-2);
    EXPECT_EQ(storedTickets(), 3);
}

class JackpotTicketPanelTest : public WinPanelTest {
protected:
    // Both keys are written for each win, so a case in a loop inherits no tickets or drops from
    // the one before.
    LayerLevelWin* win(int tickets) {
        return winOnePair([tickets] {
            store().setInt(SceneJackpotDrop::kTicketKey, tickets);
            store().setInt(SceneJackpotDrop::kFreeDropsKey, 0);
        });
    }
};

// The labels tell the count before the conversion, so they can differ from the store. With 4
// tickets the win stores 0 and adds a drop at once, yet the panel still runs from 4/5 to 5/5.
TEST_F(JackpotTicketPanelTest, AWonLevelEarnsATicketTheFifthMakesADropAndThePanelFillsInTwoSeconds) {
    struct Case {
        int tickets;
        int storedAfter;
        int dropsAfter;
        const char* startLabel;
        float startBar;
        const char* endLabel;
        float endBar;
    } cases[] = {
        {3, 4, 0, "3/5", 60, "4/5", 80},
        {4, 0, 1, "4/5", 80, "5/5", 100},
        {0, 1, 0, "0/5", 0, "1/5", 20},
    };
    openEventWindow<SceneJackpotDrop>(3600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets);
        LayerLevelWin* screen = win(c.tickets);
        ASSERT_NE(screen, nullptr);
        // Earned and converted in the screen's first frame.
        EXPECT_EQ(storedTickets(), c.storedAfter);
        EXPECT_EQ(SceneJackpotDrop::freeDrops(), c.dropsAfter);
        LayerJackpotTicketProgress* panel = panelOf(screen);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), LayerJackpotTicketProgress::kZOrder);
        EXPECT_EQ(panel->getPositionX(), 360);
        EXPECT_EQ(panel->badge()->isVisible(), c.dropsAfter > 0);
        if (c.dropsAfter > 0) {
            EXPECT_EQ(panel->badgeLabel()->getString(), std::to_string(c.dropsAfter));
        }
        EXPECT_EQ(panel->countLabel()->getString(), c.startLabel);
        EXPECT_NEAR(panel->bar()->getPercent(), c.startBar, 1.0);

        advance(1.0);
        EXPECT_EQ(panel->countLabel()->getString(), c.startLabel) << "half way the label holds";
        // One ticket is worth 20 percent of the bar, so half of the two seconds adds 10: from 60
        // the bar stands at 70.
        EXPECT_NEAR(panel->bar()->getPercent(), c.startBar + 10, 1.0);
        EXPECT_TRUE(panel->isFilling());

        // Brings the total to 2.1 s, just past the two-second fill, so label and bar must now hold
        // their final values exactly.
        advance(1.1);
        EXPECT_FALSE(panel->isFilling());
        EXPECT_EQ(panel->countLabel()->getString(), c.endLabel);
        EXPECT_FLOAT_EQ(panel->bar()->getPercent(), c.endBar);
        // The marker travels with the bar's end: at 80 percent it stands at 0.8 of kBarLength.
        EXPECT_NEAR(panel->marker()->getPositionX(), c.endBar / 100 * LayerJackpotTicketProgress::kBarLength, 0.01);
        // Read again after the animation, because the ticket is banked when the screen opens and
        // the end of the fill must not bank another.
        EXPECT_EQ(storedTickets(), c.storedAfter) << "nothing is earned twice";
        EXPECT_EQ(SceneJackpotDrop::freeDrops(), c.dropsAfter);
        leaveLevel();
    }
}

TEST_F(JackpotTicketPanelTest, WhileTheJackpotIsClosedAWinEarnsNoTicketAndShowsNoPanel) {
    // Three ways to be closed: no time left, 50 s past the end, and more time left than a whole
    // window lasts, which means it has not begun yet.
    for (int secondsLeft : {0, -50, SceneJackpotDrop::kWindowSeconds + 100}) {
        SCOPED_TRACE(secondsLeft);
        openEventWindow<SceneJackpotDrop>(secondsLeft);
        // Four tickets make a wrong earning show in both counts: a fifth would convert and leave 0
        // tickets and 1 drop in place of 4 and 0.
        LayerLevelWin* screen = win(4);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(panelOf(screen), nullptr);
        EXPECT_EQ(storedTickets(), 4);
        EXPECT_EQ(SceneJackpotDrop::freeDrops(), 0);
        leaveLevel();
    }
}

TEST_F(JackpotTicketPanelTest, ALevelWonByTapsBanksOneTicketOnce) {
    openEventWindow<SceneJackpotDrop>(3600);
    LayerLevelWin* screen = win(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(storedTickets(), 2);
    // The screen shows its panels once a win: a second call earns nothing.
    screen->showEventPanels(3);
    // Longer than the fill, so the label is at its final 2/5 before show() is called a second
    // time. That call must neither bank a ticket nor restart the label from 1/5.
    advance(3.0);
    EXPECT_EQ(storedTickets(), 2);
    ASSERT_NE(panelOf(screen), nullptr);
    panelOf(screen)->show();
    EXPECT_EQ(panelOf(screen)->timeline()->getEndFrame(), LayerJackpotTicketProgress::kShowTo);
    EXPECT_EQ(panelOf(screen)->countLabel()->getString(), "2/5");
}

class JackpotIconTest : public EngineTest {
protected:
    // The icon's own layout as the map would hold it, bound with the style.
    MapEventIcon* bindIcon() {
        // EXPECT and an early return are used because ASSERT macros need a function that returns
        // void. Callers assert the returned pointer themselves.
        engine::Node* node = engine::Layout::loadNode(getNameTableString(LayerJackpotIcon::kLayoutId));
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        scene()->addChild(node);
        return MapEventIcon::bind(node, scene(), LayerJackpotIcon::style());
    }
    // The bind leaves two nodes in the scene, the icon's layout and its controller. The layout
    // goes first because it is reached through the controller, which may be gone once it leaves
    // its parent.
    void unbind(MapEventIcon* icon) {
        icon->iconNode()->removeFromParent();
        icon->removeFromParent();
    }
};

TEST_F(JackpotIconTest, TheBindTurnsFiveTicketsIntoADropAndTheBadgeCountsTheDrops) {
    struct Case {
        int tickets;
        int drops;
        int dropsAfter;
        int ticketsAfter;
    } cases[] = {
        {5, 0, 1, 0},
        {5, 2, 3, 0},
        {4, 0, 0, 4},
        {4, 2, 2, 4},
    };
    openEventWindow<SceneJackpotDrop>(3600);
    for (const Case& c : cases) {
        // The trace joins both inputs into one number, 52 for 5 tickets and 2 drops, since the
        // ticket count alone repeats between cases.
        SCOPED_TRACE(c.tickets * 10 + c.drops);
        store().setInt(SceneJackpotDrop::kTicketKey, c.tickets);
        store().setInt(SceneJackpotDrop::kFreeDropsKey, c.drops);
        MapEventIcon* icon = bindIcon();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(scene()->getChildByName(LayerJackpotIcon::kNodeName), icon);
        EXPECT_EQ(SceneJackpotDrop::freeDrops(), c.dropsAfter);
        EXPECT_EQ(storedTickets(), c.ticketsAfter);
        ASSERT_NE(icon->badge(), nullptr);
        EXPECT_EQ(icon->badge()->isVisible(), c.dropsAfter > 0);
        if (c.dropsAfter > 0) {
            EXPECT_EQ(icon->badgeLabel()->getString(), std::to_string(c.dropsAfter));
        }
        unbind(icon);
    }
    // The badge follows the drops at the next tick.
    store().setInt(SceneJackpotDrop::kFreeDropsKey, 0);
    // The last case left 4 tickets in the store, too few for a drop, so this bind converts nothing
    // and the badge starts hidden.
    MapEventIcon* icon = bindIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->badge()->isVisible());
    SceneJackpotDrop::addFreeDrops(4);
    advance(1.0);
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "4");
}

class JackpotMapIconTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // An empty list leaves no popup step in the map's chain, so the running map shows just the
        // icon's own work.
        tilecore::testing::keepOnlyChainSteps({});
    }
};

TEST_F(JackpotMapIconTest, TheMapsIconTurnsFiveTicketsIntoADrop) {
    LevelStore::setCurrentLevel(30);
    openEventWindow<SceneJackpotDrop>(7200);
    store().setInt(SceneJackpotDrop::kTicketKey, 5);
    store().setInt(SceneJackpotDrop::kFreeDropsKey, 0);
    // The five tickets are stored before the map runs because the conversion happens while it
    // binds its icon. Stored later, they would still be there and the badge would have no drop to
    // count.
    MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp);
    ASSERT_NE(map, nullptr);
    advance(1.5);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(LayerJackpotIcon::kNodeId));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(map->getChildByName(LayerJackpotIcon::kNodeName), icon);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(SceneJackpotDrop::freeDrops(), 1);
    EXPECT_EQ(storedTickets(), 0);
    EXPECT_EQ(icon->badgeLabel()->getString(), "1");
}

}  // namespace
