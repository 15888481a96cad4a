// The shell ticket meter on the level-complete screen of a level won by taps: one ticket a won level
// while the event runs and fewer than ten are held, the meter filling from the count before it.
#include <string>

#include "engine/settings_store.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_shell_win_meter.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::openEventWindow;
using tilecore::testing::WinPanelTest;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Looks among the screen's direct children for one with the meter's name. Null comes back for a
// null screen, for no such child and for a child of another type, so a test can use the same call
// to check that no meter is there.
LayerShellWinMeter* meterOf(LayerLevelWin* screen) {
    return screen ? dynamic_cast<LayerShellWinMeter*>(
                        screen->getChildByName(getNameTableString(LayerShellWinMeter::kNodeNameId)))
                  : nullptr;
}

class ShellWinMeterTest : public WinPanelTest {
protected:
    // The count is written inside the callback handed to winOnePair, so that helper decides at
    // which point of its set-up the tickets are stored.
    LayerLevelWin* win(int tickets) {
        return winOnePair([tickets] { store().setInt(LayerShellEvent::kTicketKey, tickets); });
    }
};

TEST_F(ShellWinMeterTest, AWonLevelEarnsOneTicketAndTheMeterFillsToItInTwoSeconds) {
    // Bars are percentages of ten tickets. With 4 held the fill runs from 40 to 50, so halfway
    // through its two seconds it stands at 45, while the label keeps the old count until the fill
    // ends.
    struct Case {
        int tickets;
        const char* startLabel;
        float startBar;
        const char* midLabel;
        float midBar;
        const char* endLabel;
        float endBar;
        bool full;
    } cases[] = {
        {9, "9/10", 90, "9/10", 95, "10/10", 100, true},
        {4, "4/10", 40, "4/10", 45, "5/10", 50, false},
        {0, "0/10", 0, "0/10", 5, "1/10", 10, false},
    };
    openEventWindow<LayerShellEvent>(3600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets);
        LayerLevelWin* screen = win(c.tickets);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(LayerShellEvent::ticketCount(), c.tickets + 1) << "earned in the screen's first frame";
        LayerShellWinMeter* meter = meterOf(screen);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->getLocalZOrder(), LayerShellWinMeter::kZOrder);
        EXPECT_EQ(meter->getPositionX(), 360);
        // The full mark follows the count with the new ticket in it: starting from 9 it shows at
        // once, although the label still reads 9/10.
        EXPECT_EQ(meter->fullMark()->isVisible(), c.full);
        // The screen's first frames may have run: the fill is at most a few frames in.
        EXPECT_EQ(meter->countLabel()->getString(), c.startLabel);
        // The fill gains 5 points a second, so a tolerance of 0.5 allows for about 0.1 s of frames
        // already run.
        EXPECT_NEAR(meter->bar()->getPercent(), c.startBar, 0.5);

        advance(1.0);
        EXPECT_EQ(meter->countLabel()->getString(), c.midLabel);
        EXPECT_NEAR(meter->bar()->getPercent(), c.midBar, 0.5);
        EXPECT_TRUE(meter->isFilling());

        advance(1.1);
        EXPECT_FALSE(meter->isFilling());
        EXPECT_EQ(meter->countLabel()->getString(), c.endLabel);
        EXPECT_FLOAT_EQ(meter->bar()->getPercent(), c.endBar);
        EXPECT_NEAR(meter->marker()->getPositionX(), c.endBar / 100 * LayerShellWinMeter::kBarLength, 0.01);
        EXPECT_EQ(meter->fullMark()->isVisible(), c.full);
        EXPECT_EQ(LayerShellEvent::ticketCount(), c.tickets + 1) << "nothing is earned twice";
        leaveLevel();
    }
}

TEST_F(ShellWinMeterTest, NoTicketAndNoMeterWithTenTicketsOrTheEventOver) {
    // Three ways to get nothing: ten tickets already held, no time left, and an end further away
    // than a whole window, which does not count as a running event.
    struct Case {
        int tickets;
        int secondsLeft;
    } cases[] = {{10, 3600}, {3, 0}, {3, LayerShellEvent::kWindowSeconds + 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets);
        openEventWindow<LayerShellEvent>(c.secondsLeft);
        LayerLevelWin* screen = win(c.tickets);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(meterOf(screen), nullptr);
        EXPECT_EQ(store().getInt(LayerShellEvent::kTicketKey, -1), c.tickets);
        leaveLevel();
    }
}

TEST_F(ShellWinMeterTest, ShowingThePanelsAgainReplacesTheMeterAndEarnsOnlyWhileBelowTen) {
    openEventWindow<LayerShellEvent>(3600);
    LayerLevelWin* screen = win(8);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(meterOf(screen), nullptr);
    // The screen shows its panels once a win: a second call earns nothing.
    screen->showEventPanels(3);
    EXPECT_EQ(LayerShellEvent::ticketCount(), 9);
    // showOn earns by itself: the win took 8 to 9, this call takes 9 to 10, and its meter starts
    // from 9.
    LayerShellWinMeter::showOn(*screen, 3);
    EXPECT_EQ(LayerShellEvent::ticketCount(), 10);
    const std::string name = getNameTableString(LayerShellWinMeter::kNodeNameId);
    int meters = 0;
    // The comparison adds 1 for each child with the name; a lookup by name would not reveal a
    // second one.
    for (engine::Node* child : screen->getChildren()) meters += child->getName() == name;
    EXPECT_EQ(meters, 1) << "the earlier meter made way";
    ASSERT_NE(meterOf(screen), nullptr);
    EXPECT_EQ(meterOf(screen)->baseCount(), 9);
    // Showing the meter plays its entry up to kShowTo with the label still at the base count, 9,
    // not at the 10 now stored.
    meterOf(screen)->show();
    EXPECT_EQ(meterOf(screen)->timeline()->getEndFrame(), LayerShellWinMeter::kShowTo);
    EXPECT_EQ(meterOf(screen)->countLabel()->getString(), "9/10");
    // At ten the earlier meter goes and none comes.
    LayerShellWinMeter::showOn(*screen, 3);
    EXPECT_EQ(meterOf(screen), nullptr);
    EXPECT_EQ(LayerShellEvent::ticketCount(), 10);
}

}  // namespace
