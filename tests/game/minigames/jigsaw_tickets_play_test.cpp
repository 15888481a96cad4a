// The jigsaw as a player meets it from level 31: the schedule opens the day with two dice, won levels
// turn their stars into tickets on the level-complete panel, and the map's icon counts the dice.
#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/jigsaw_icon.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/node_jigsaw_win_panel.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/map_test_support.h"

namespace {

// Plays the jigsaw through its real screens in one long test: the map is entered too early, then
// at the opening level, four levels are won, and the map is entered again. Tickets, dice and the
// window's end are held by LayerJigsawBoard and the settings store, outside any screen, so they
// carry over from step to step. The expected numbers are therefore running totals, and moving or
// dropping a step changes the ones after it.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class JigsawTicketsPlayTest : public tilecore::testing::WinPanelTest {
protected:
    void SetUp() override {
        WinPanelTest::SetUp();
        tilecore::testing::keepOnlyChainSteps({});
        store().setBool("complete_pet_4", true);
    }
    // The level has to be set before the map runs. The 1.5 s let the map's entry play before the
    // icon is looked up. A missing map and a controller of another type both come back as null, so
    // callers assert on the result before using it.
    MapEventIcon* enterMap(int level) {
        LevelStore::setCurrentLevel(level);
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp);
        advance(1.5);
        return map ? dynamic_cast<MapEventIcon*>(map->controllerOf(JigsawIcon::kNodeNameId)) : nullptr;
    }
};

TEST_F(JigsawTicketsPlayTest, FromLevel31ThreeStarsAWinBecomeTicketsAndTheFourthWinADie) {
    // Every other event of the rotation has just ended, so that the schedule's turn is the jigsaw's.
    for (int type = 1; type < ActivityScheduleLoader::kTypeCount; ++type)
        if (type != static_cast<int>(EActivitiesType::Jigsaw))
            store().setDouble(ActivityScheduleLoader::endTimeKey(static_cast<EActivitiesType>(type)),
                              static_cast<double>(secondsNow()) - 1);
    // The end time is cleared in the store and in the static alike, so the window found at level
    // 31 must have been opened by that map entry.
    store().remove(LayerJigsawBoard::kEndTimeKey);
    LayerJigsawBoard::endTime = -1;

    MapEventIcon* icon = enterMap(30);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->iconNode()->isVisible()) << "not before level 31";
    // The icon belongs to the map that just ran, so it is not used after this reset until enterMap
    // assigns it again.
    engine::Director::instance().reset();

    // Read before the map runs, because the window is expected to end exactly kWindowSeconds after
    // this moment.
    const int start = secondsNow();
    icon = enterMap(31);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LayerJigsawBoard::endTime, start + LayerJigsawBoard::kWindowSeconds);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    // rfind with position 0 is a prefix test. The last digit stays open because entering the map
    // has already used up part of the window.
    EXPECT_EQ(icon->countdownLabel()->getString().rfind("23:59:5", 0), 0u) << icon->countdownLabel()->getString();
    EXPECT_EQ(LayerJigsawBoard::diceCount(), 2);
    EXPECT_EQ(LayerJigsawBoard::ticketCount(), 0);
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "2");
    engine::Director::instance().reset();

    // Each win adds three tickets to the total. In the last row 9 + 3 = 12, so the label wraps to
    // 12 % 10 = 2 and the badge reads the two dice plus 12 / 10 = 1 full ten.
    struct Win {
        int tickets;
        const char* from;
        const char* to;
        const char* badge;
    } wins[] = {{3, "0/10", "3/10", "2"}, {6, "3/10", "6/10", "2"}, {9, "6/10", "9/10", "2"}, {12, "9/10", "2/10", "3"}};
    for (const Win& w : wins) {
        SCOPED_TRACE(w.tickets);
        LayerLevelWin* screen = winOnePair();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(LayerJigsawBoard::ticketCount(), w.tickets);
        // The screen shows its panels again: nothing is banked twice.
        screen->showEventPanels(LayerLevelWin::kAwardedStars);
        EXPECT_EQ(LayerJigsawBoard::ticketCount(), w.tickets);
        auto* panel = dynamic_cast<NodeJigsawWinPanel*>(
            screen->getChildByName(getNameTableString(NodeJigsawWinPanel::kNodeNameId)));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->countLabel()->getString(), w.from);
        // Long enough for the start delay and the count to finish, so the label stands at its
        // final text.
        advance(2.5);
        EXPECT_EQ(panel->countLabel()->getString(), w.to);
        EXPECT_TRUE(panel->badge()->isVisible());
        EXPECT_EQ(panel->badgeLabel()->getString(), w.badge);
    }
    leaveLevel();
    EXPECT_EQ(LayerJigsawBoard::diceCount(), 2) << "the board turns the tickets into dice, not the panel";

    icon = enterMap(32);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "3") << "two dice and one for the full ten tickets";
}

}  // namespace
