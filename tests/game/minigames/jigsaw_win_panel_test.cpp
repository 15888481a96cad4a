// The jigsaw's panel on the level-complete screen: while the jigsaw runs, the stars of a won level
// become tickets, once per win, and the ticket bar runs on towards the next ten, wrapping past ten.
#include "game/minigames/node_jigsaw_win_panel.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::openEventWindow;
using tilecore::testing::WinPanelTest;

// Checks the panel from both ends: how many tickets LayerJigsawBoard holds after a win, and what
// the label, bar, knob and badge show meanwhile. The first test wins with the window closed, opens
// it and hands the stars to showOn itself, then samples the panel frame by frame; the other two
// let the win bring up the panel. The ticket and dice counts are static and outlast each screen,
// so they are set anew for every case.
constexpr double kFrame = 1.0 / 60;
// The wait before the bar moves. The count after it takes one second however many stars there are,
// so a moving bar rests at kDelay + 1.
constexpr double kDelay = 0.78333;

NodeJigsawWinPanel* panelOf(LayerLevelWin* screen) {
    return screen ? dynamic_cast<NodeJigsawWinPanel*>(
                        screen->getChildByName(getNameTableString(NodeJigsawWinPanel::kNodeNameId)))
                  : nullptr;
}

// What the panel shows over its first 2.2 s.
struct Watched {
    // The label's texts in order of appearance, a text that stays being entered once. The first is
    // taken before any frame runs.
    std::vector<std::string> labels;
    // Stays -1 when the percent never falls, that is when the count does not pass ten.
    double dropAt = -1;
    // When the bar first stood at its final percent.
    double settledAt = -1;
};

class JigsawWinPanelTest : public WinPanelTest {
protected:
    // Tests start inside an open window with the progress reset, so a win banks its stars unless
    // the test closes the window first.
    void SetUp() override {
        WinPanelTest::SetUp();
        openEventWindow<LayerJigsawBoard>(5000);
        LayerJigsawBoard::resetProgress();
    }
    // The counts are reached by adding the difference, which may be negative: asking for 0 while
    // 11 tickets are held adds -11.
    static void holding(int tickets, int dice) {
        LayerJigsawBoard::addTickets(tickets - LayerJigsawBoard::ticketCount());
        LayerJigsawBoard::addDice(dice - LayerJigsawBoard::diceCount());
    }
    // Samples once per frame for 2.2 s, past the expected rest at about 1.78 s. A bar that already
    // stands at its final percent settles at 0, which is what a case without stars expects.
    Watched watch(NodeJigsawWinPanel* panel, float finalPercent) {
        Watched w;
        w.labels.push_back(panel->countLabel()->getString());
        float last = panel->bar()->getPercent();
        if (std::abs(last - finalPercent) < 0.01f) w.settledAt = 0;
        for (double t = kFrame; t < 2.2; t += kFrame) {
            frame();
            const std::string label = panel->countLabel()->getString();
            if (label != w.labels.back()) w.labels.push_back(label);
            const float percent = panel->bar()->getPercent();
            // Keeps the first fall alone, the moment the bar wraps from full to empty.
            if (percent < last && w.dropAt < 0) w.dropAt = t;
            if (std::abs(percent - finalPercent) < 0.01f && w.settledAt < 0) w.settledAt = t;
            // Leaving the final percent clears the mark, so a value the bar merely passes through
            // is not taken for its rest.
            if (std::abs(percent - finalPercent) >= 0.01f) w.settledAt = -1;
            last = percent;
        }
        return w;
    }
};

// The tickets and dice held, the stars handed to the panel: the label's steps, the bar's drop past ten,
// when the bar comes to rest and the badge (dice plus full tens) before and after.
TEST_F(JigsawWinPanelTest, TheStarsBecomeTicketsAndTheBarRunsOnPastTen) {
    // With 8 tickets and 3 stars the bar goes 80, 90, 100 and then wraps to 10, so it drops after
    // two of its three steps, at kDelay + 2/3. With 18 tickets and 2 dice the badge goes from 2 +
    // 1 = 3 to 2 + 2 = 4, as 21 tickets hold two full tens.
    struct Case {
        int tickets, dice, stars;
        int ticketsAfter;
        std::vector<std::string> labels;
        double dropAt;
        double settledAt;
        float percentAfter;
        const char* badgeBefore;  // "" hidden
        const char* badgeAfter;
    } cases[] = {
        {8, 0, 3, 11, {"8/10", "9/10", "10/10", "1/10"}, kDelay + 2.0 / 3, kDelay + 1, 10, "", "1"},
        {0, 0, 2, 2, {"0/10", "1/10", "2/10"}, -1, kDelay + 1, 20, "", ""},
        {18, 2, 3, 21, {"8/10", "9/10", "10/10", "1/10"}, kDelay + 2.0 / 3, kDelay + 1, 10, "3", "4"},
        {5, 1, 0, 5, {"5/10"}, -1, 0, 50, "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets * 100 + c.stars);
        // The screen of a win while the jigsaw is closed, so that the stars are the case's own.
        openEventWindow<LayerJigsawBoard>(-1);
        LayerLevelWin* screen = winOnePair();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(panelOf(screen), nullptr);
        openEventWindow<LayerJigsawBoard>(5000);
        holding(c.tickets, c.dice);

        NodeJigsawWinPanel::showOn(*screen, c.stars);
        // Checked before a frame has run: showOn banks the stars at once, and the animation merely
        // shows them.
        EXPECT_EQ(LayerJigsawBoard::ticketCount(), c.ticketsAfter);
        EXPECT_EQ(LayerJigsawBoard::configs[LayerJigsawBoard::kTicketEntry], c.ticketsAfter);
        NodeJigsawWinPanel* panel = panelOf(screen);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), NodeJigsawWinPanel::kZOrder);
        EXPECT_EQ(panel->title()->getString(), "Jigsaw Puzzle");
        // The bar shows the tickets past the last full ten: 18 gives 8, so 80 percent, and the
        // knob stands at 0.8 * 222 = 177.6.
        const float before = static_cast<float>(c.tickets % 10) * 10;
        EXPECT_NEAR(panel->bar()->getPercent(), before, 0.01);
        EXPECT_NEAR(panel->knob()->getPositionX(), before / 100 * 222, 0.01);
        EXPECT_EQ(panel->badge()->isVisible(), *c.badgeBefore != '\0');
        if (*c.badgeBefore) {
            EXPECT_EQ(panel->badgeLabel()->getString(), c.badgeBefore);
        }

        // A lone label means that no stars were handed over, and then the panel must not count at
        // all.
        const bool moves = c.labels.size() > 1;
        EXPECT_EQ(panel->isCounting(), moves);
        const Watched w = watch(panel, c.percentAfter);
        EXPECT_FALSE(panel->isCounting());
        EXPECT_EQ(w.labels, c.labels);
        if (c.dropAt < 0) {
            EXPECT_LT(w.dropAt, 0);
        } else {
            // Sampling can be late by up to a frame, hence the tolerance of one frame and a little
            // slack.
            EXPECT_NEAR(w.dropAt, c.dropAt, kFrame + 0.002);
        }
        EXPECT_NEAR(w.settledAt, c.settledAt, kFrame + 0.002);
        EXPECT_NEAR(panel->bar()->getPercent(), c.percentAfter, 0.01);
        EXPECT_NEAR(panel->knob()->getPositionX(), c.percentAfter / 100 * 222, 0.01);
        EXPECT_EQ(panel->badge()->isVisible(), *c.badgeAfter != '\0');
        if (*c.badgeAfter) {
            EXPECT_EQ(panel->badgeLabel()->getString(), c.badgeAfter);
        }
        EXPECT_EQ(LayerJigsawBoard::diceCount(), c.dice) << "the board turns tickets into dice, not the panel";
    }
}

TEST_F(JigsawWinPanelTest, AClosedJigsawShowsNoPanelAndAddsNoTicket) {
    // Besides a window that has run out, one with more time left than a whole window lasts counts
    // as closed.
    for (const int secondsLeft : {0, -100, LayerJigsawBoard::kWindowSeconds + 100}) {
        SCOPED_TRACE(secondsLeft);
        openEventWindow<LayerJigsawBoard>(secondsLeft);
        holding(4, 1);
        LayerLevelWin* screen = winOnePair();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(panelOf(screen), nullptr);
        EXPECT_EQ(LayerJigsawBoard::ticketCount(), 4);
    }
}

TEST_F(JigsawWinPanelTest, APanelThatCannotBeMadeStillBanksTheTickets) {
    // Strict layouts are turned off so that a layout holding nothing but a bare root ends in a
    // warning and no panel. The setting is static, so it is turned back on at the end.
    engine::Layout::setStrict(false);
    writeAsset("layouts/jigsaw_win_panel.json", R"({"version": 1, "root": {"type": "Node", "name": "bare"}})");
    holding(4, 0);
    LayerLevelWin* screen = winOnePair();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panelOf(screen), nullptr);
    // The 4 tickets held and the win's three stars.
    EXPECT_EQ(LayerJigsawBoard::ticketCount(), 7);
    EXPECT_TRUE(engine::Log::contains("jigsaw panel could not be made; the tickets are banked",
                                      engine::LogLevel::Warning));
    engine::Layout::setStrict(true);
}

}  // namespace
