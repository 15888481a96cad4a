// The journey's panel on the level-complete screen of a level won by taps: the stars become pieces,
// once per win, and the piece bar runs towards the next 12, wrapping when 12 are complete.
#include "game/journey/journey_win_layer.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/journey/journey_state.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::WinPanelTest;

std::string nameOf(int id) { return getNameTableString(id); }

constexpr double kFrame = 1.0 / 60;
constexpr double kDelay = 0.78333;

JourneyWinLayer* panelOf(LayerLevelWin* screen) {
    return screen ? dynamic_cast<JourneyWinLayer*>(screen->getChildByName(nameOf(JourneyWinLayer::kNodeNameId)))
                  : nullptr;
}

class JourneyWinLayerTest : public WinPanelTest {
protected:
    void SetUp() override {
        WinPanelTest::SetUp();
        tilecore::testing::openEventWindow<JourneyState>(5000);
        JourneyState::reset();
    }
    static void holding(int pieces, int dice) {
        JourneyState::addPieces(pieces - JourneyState::pieces());
        JourneyState::addDice(dice - JourneyState::dice());
    }
    LayerLevelWin* win() { return winOnePair(); }
};

// 10 pieces and the 3 stars of a win: the bar runs from 83.3 % to full in 2/3 s, drops to empty and
// runs to 8.3 % in 1/3 s; the label rises to 12/12 and ends on 1/12; the badge grows by 3.
TEST_F(JourneyWinLayerTest, TenPiecesAndThreeStarsCompleteABarAndThreeDice) {
    holding(10, 0);
    LayerLevelWin* screen = win();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(JourneyState::pieces(), 13) << "banked in the screen's first frame";
    EXPECT_EQ(JourneyState::configs[0], 13);
    JourneyWinLayer* panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), JourneyWinLayer::kZOrder);
    EXPECT_EQ(panel->title()->getString(), "Asia Journey");
    EXPECT_EQ(panel->countLabel()->getString(), "10/12");
    EXPECT_FALSE(panel->badge()->isVisible());
    EXPECT_NEAR(panel->bar()->getPercent(), 1000.0 / 12, 0.01);
    EXPECT_NEAR(panel->knob()->getPositionX(), 1000.0 / 12 / 100 * 222, 0.01);

    std::vector<std::string> labels{panel->countLabel()->getString()};
    double dropAt = -1;
    float last = panel->bar()->getPercent();
    for (double t = kFrame; t < 2.2; t += kFrame) {
        frame();
        if (panel->countLabel()->getString() != labels.back()) labels.push_back(panel->countLabel()->getString());
        if (panel->bar()->getPercent() < last && dropAt < 0) dropAt = t;
        last = panel->bar()->getPercent();
    }
    EXPECT_NEAR(dropAt, kDelay + 2.0 / 3, kFrame + 0.002);
    EXPECT_EQ(labels, (std::vector<std::string>{"10/12", "11/12", "12/12", "1/12"}));
    EXPECT_NEAR(panel->bar()->getPercent(), 100.0 / 12, 0.01);
    EXPECT_NEAR(panel->knob()->getPositionX(), 100.0 / 12 / 100 * 222, 0.01);
    EXPECT_TRUE(panel->badge()->isVisible());
    EXPECT_EQ(panel->badgeLabel()->getString(), "3");

    // No stars: the pieces stay and nothing moves.
    JourneyWinLayer::showOn(*screen, 0);
    JourneyWinLayer* still = panelOf(screen);
    ASSERT_NE(still, nullptr);
    EXPECT_NE(still, panel);
    EXPECT_EQ(JourneyState::pieces(), 13);
    for (int f = 0; f < 150; ++f) {
        frame();
        ASSERT_EQ(still->countLabel()->getString(), "1/12");
        ASSERT_NEAR(still->bar()->getPercent(), 100.0 / 12, 0.01);
        ASSERT_TRUE(still->badge()->isVisible());
        ASSERT_EQ(still->badgeLabel()->getString(), "3");
    }
}

// A run from its start: four wins add 3 pieces each, banked once per win; the fourth completes 12
// pieces, the badge going from the 2 dice of a fresh track to 5.
TEST_F(JourneyWinLayerTest, FourWinsFromAFreshTrackBankThreePiecesEach) {
    struct Win {
        int pieces;
        const char* label;
        const char* badge;
    } wins[] = {{3, "3/12", "2"}, {6, "6/12", "2"}, {9, "9/12", "2"}, {12, "0/12", "5"}};
    for (const Win& w : wins) {
        SCOPED_TRACE(w.pieces);
        LayerLevelWin* screen = win();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(JourneyState::pieces(), w.pieces);
        // The screen shows its panels again: nothing is banked twice.
        screen->showEventPanels(LayerLevelWin::kAwardedStars);
        EXPECT_EQ(JourneyState::pieces(), w.pieces);
        JourneyWinLayer* panel = panelOf(screen);
        ASSERT_NE(panel, nullptr);
        advance(2.5);
        EXPECT_EQ(panel->countLabel()->getString(), w.label);
        EXPECT_TRUE(panel->badge()->isVisible());
        EXPECT_EQ(panel->badgeLabel()->getString(), w.badge);
    }
    EXPECT_EQ(JourneyState::dice(), 2) << "the board turns the pieces into dice, not the panel";
}

TEST_F(JourneyWinLayerTest, AnEndedJourneyShowsNoPanelAndKeepsItsPieces) {
    holding(10, 1);
    tilecore::testing::openEventWindow<JourneyState>(-1);
    LayerLevelWin* screen = win();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panelOf(screen), nullptr);
    EXPECT_EQ(JourneyState::pieces(), 10);
}

TEST_F(JourneyWinLayerTest, APanelThatCannotBeMadeStillBanksThePieces) {
    engine::Layout::setStrict(false);
    writeAsset("layouts/journey_win_panel.json", R"({"version": 1, "root": {"type": "Node", "name": "bare"}})");
    holding(4, 0);
    LayerLevelWin* screen = win();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panelOf(screen), nullptr);
    EXPECT_EQ(JourneyState::pieces(), 7);
    EXPECT_TRUE(engine::Log::contains("journey panel could not be made; the pieces are banked",
                                      engine::LogLevel::Warning));
    engine::Layout::setStrict(true);
}

}  // namespace
