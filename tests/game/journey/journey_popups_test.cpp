// The journey's small popups: the two help pages and the restart popup after the end-of-track prize,
// what they show, how they close, and the board behind the restart popup brought back to its start.
#include <string>

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/journey/asia_journey_icon.h"
#include "game/journey/journey_help_pages.h"
#include "game/journey/journey_state.h"
#include "game/journey/journey_win_layer.h"
#include "game/journey/layer_asia_journey_restart.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"
#include "tests/game/journey/fake_journey_board.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::sounds;

// Row n of the journey's text table, the source of the expected strings below.
std::string row(int n) { return TextFormatter::getCsvString("exciting_asia_journey.csv", n); }
std::string nameOf(int id) { return getNameTableString(id); }
// Changes the stored language index. The tests set it before creating a popup, so that the popup
// is built in that language.
void setLanguage(int index) { engine::SettingsStore::instance().setInt("exciting_index", index); }

// Adds no state of its own; it gives these tests a separate name over the common engine fixture.
class JourneyPopupsTest : public EngineTest {};

TEST_F(JourneyPopupsTest, EachHelpPageShowsItsRowsAndClosesWithoutPosting) {
    // Each page has three lines: rows names the table row of each and styles the line-breaking
    // style passed with it. Only the first line of the first page uses style 4.
    struct Case {
        const char* name;
        int rows[3];
        int styles[3];
    } cases[] = {
        {LayerAsiaJourneyHelp::kNodeName, {2, 3, 4}, {4, 3, 3}},
        {LayerAsiaJourneyBuildHelp::kNodeName, {24, 25, 26}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        // The index also switches the tall screen, so two passes cover the first language on a
        // normal screen and the second on a tall one.
        for (int language : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(language));
            setLanguage(language);
            setTallScreen(language);
            // Sounds are counted from zero in each pass, so the exact counts below hold.
            engine::AudioEngine::clear();
            const bool build = std::string(c.name) == LayerAsiaJourneyBuildHelp::kNodeName;
            // The two page classes are handled through their common base; the cast gives both
            // branches of the choice one type.
            JourneyHelpPage* page = build ? static_cast<JourneyHelpPage*>(LayerAsiaJourneyBuildHelp::open(scene()))
                                          : LayerAsiaJourneyHelp::open(scene());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->getName(), c.name);
            // One of a kind at a time.
            EXPECT_EQ(build ? static_cast<JourneyHelpPage*>(LayerAsiaJourneyBuildHelp::open(scene()))
                            : LayerAsiaJourneyHelp::open(scene()),
                      page);
            // Still one after two opens: the second returns the page already there without
            // sounding again.
            EXPECT_EQ(sounds("aad_tea_import"), 1);
            EXPECT_EQ(sounds("aad_int_variable"), 0);
            // A tall screen raises the root by 80.
            EXPECT_FLOAT_EQ(page->root()->getPositionY(), language == 1 ? 80.0f : 0.0f);
            EXPECT_EQ(page->timeline()->getStartFrame(), 0);
            EXPECT_EQ(page->timeline()->getEndFrame(), 108);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(page->line(i)->getString(), breakLongString(row(c.rows[i]), c.styles[i]));
            // The first language shows the title as a picture, the other as text; the text is
            // filled in both cases, even while hidden.
            EXPECT_EQ(page->titlePicture()->isVisible(), language == 0);
            EXPECT_EQ(page->titleText()->isVisible(), language != 0);
            EXPECT_EQ(page->titleText()->getString(), row(1));

            // Counts from before the close press until the page is gone, so a post at either
            // moment would be seen.
            PostCounter checks("check_show_layer");
            ASSERT_TRUE(press(page->closeButton()));
            // Sent straight to the handler, so the page itself has to ignore a press that arrives
            // while it is closing.
            page->onButtonTouch(page->closeButton(), engine::TouchEventType::Ended);
            EXPECT_EQ(page->timeline()->getStartFrame(), 120);
            EXPECT_EQ(page->timeline()->getEndFrame(), 140);
            EXPECT_EQ(sounds("aad_abs_ghost"), 1) << "the second press does nothing";
            // The closing part is 20 frames long: the page is still there at 0.3 s and gone by
            // 0.35 s.
            advance(0.3);
            EXPECT_NE(scene()->getChildByName(c.name), nullptr);
            advance(0.05);
            EXPECT_EQ(scene()->getChildByName(c.name), nullptr);
            EXPECT_EQ(checks.count, 0) << "the screen behind it is still open";
        }
    }
}

// The prize has started the track over: the popup only closes, bringing an open board back to the
// start of its track and redrawing it.
TEST_F(JourneyPopupsTest, TheRestartPopupBringsAnOpenBoardBackToItsStart) {
    struct Case {
        const char* what;
        bool board;
        bool closeButton;
    } cases[] = {
        {"the restart button on an open board", true, false},
        {"the close button on an open board", true, true},
        {"no board open", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tilecore::testing::openEventWindow<JourneyState>(5000);
        JourneyState::reset();
        // Taken after the reset and before the popup exists, to show at the end that the popup has
        // written nothing to the journey's state.
        const std::string stored = engine::SettingsStore::instance().getString("asiajourney_config", "");
        // Stays null in the case without a board, where the popup must still close normally and
        // the board checks are skipped.
        FakeJourneyBoard* board = nullptr;
        if (c.board) {
            board = FakeJourneyBoard::create();
            scene()->addChild(board, 0, nameOf(JourneyBoardView::kNameId));
            // Scrolled to the far end, so that the return to 0 is a visible change.
            board->scroll->jumpToPercentVertical(100);
        }
        engine::AudioEngine::clear();
        auto* popup = LayerAsiaJourneyRestart::create();
        ASSERT_NE(popup, nullptr);
        scene()->addChild(popup, 0, "LayerAsiaJourneyRestart");
        EXPECT_EQ(sounds("aad_int_variable"), 1);
        EXPECT_EQ(popup->timeline()->getEndFrame(), 20);
        EXPECT_EQ(popup->titleText()->getString(), row(0));
        EXPECT_EQ(popup->restartLabel()->getString(), row(63));
        EXPECT_EQ(popup->textLabel()->getString(), breakLongString(row(16), 2));
        EXPECT_EQ(popup->restartButton()->getTag(), 0);
        EXPECT_EQ(popup->closeButton()->getTag(), 0);

        PostCounter checks("check_show_layer");
        engine::Button* button = c.closeButton ? popup->closeButton() : popup->restartButton();
        ASSERT_TRUE(press(button));
        // The second press goes to the restart button whichever was used first, so in the close
        // button's case it also shows that the two share one guard.
        popup->onButtonTouch(popup->restartButton(), engine::TouchEventType::Ended);
        EXPECT_EQ(sounds("aad_abs_ghost"), 1);
        EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
        EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
        advance(0.3);
        ASSERT_NE(scene()->getChildByName("LayerAsiaJourneyRestart"), nullptr);
        if (board) {
            // The board stays untouched while the popup is closing; it is moved and redrawn only
            // once the popup goes.
            EXPECT_EQ(board->refreshes, 0);
            EXPECT_FLOAT_EQ(board->scroll->getScrolledPercentVertical(), 100);
        }
        advance(0.05);
        EXPECT_EQ(scene()->getChildByName("LayerAsiaJourneyRestart"), nullptr);
        if (board) {
            EXPECT_EQ(board->refreshes, 1) << "once, whatever was pressed twice";
            // The fake records its scroll position at the moment of the redraw, so this checks the
            // order as well: first back to the start, then the redraw.
            EXPECT_FLOAT_EQ(board->percentAtRefresh, 0) << "at the track's start when it redraws";
            board->removeFromParent();
        }
        EXPECT_EQ(checks.count, 0);
        EXPECT_EQ(engine::SettingsStore::instance().getString("asiajourney_config", ""), stored)
            << "the prize's claim started the track over; the popup changes nothing";
    }
}

// The fixture runs in strict mode: every child a screen looks up is in its layout.
TEST_F(JourneyPopupsTest, EveryLayoutHoldsTheChildrenItsScreenLooksUp) {
    // Both languages are built, since a screen may look up different children for each; creating
    // the popups is enough, they need not be shown.
    for (int language : {0, 1}) {
        setLanguage(language);
        EXPECT_NE(LayerAsiaJourneyHelp::create(), nullptr);
        EXPECT_NE(LayerAsiaJourneyBuildHelp::create(), nullptr);
        EXPECT_NE(LayerAsiaJourneyRestart::create(), nullptr);
        EXPECT_NE(JourneyWinLayer::create(10, 13), nullptr);
    }
    engine::Timeline* icon = engine::Layout::loadTimeline(nameOf(AsiaJourneyIcon::kTimelineLayoutId));
    ASSERT_NE(icon, nullptr);
    // The icon's loop runs up to kLoopTo, so its timeline has to be at least that long.
    EXPECT_GE(icon->getDuration(), AsiaJourneyIcon::kLoopTo);
    engine::Timeline* panel = engine::Layout::loadTimeline(nameOf(JourneyWinLayer::kLayoutId));
    ASSERT_NE(panel, nullptr);
    // The prize panel's timeline must reach frame 275 in the same way.
    EXPECT_GE(panel->getDuration(), 275);
    // Checked last, so a lookup that failed in either language or in the timelines above is
    // counted.
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

}  // namespace
