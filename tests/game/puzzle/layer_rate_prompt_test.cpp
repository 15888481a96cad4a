// The rate prompt: the levels at which the map's chain may show it, once a run and until the rate
// button has been pressed twice, and what its buttons store and send.
#include <string>

#include "engine/layout.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/app/game_statics.h"
#include "game/puzzle/layer_rate_prompt.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/platform_bridge.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/quit_test_support.h"
#include "tests/support/fixture.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::messagesSent;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::timesPlayed;

// The store and the process statics are handled apart here: restart() resets the statics, which
// hold the shown-this-run flag, and leaves the stored rate count alone. That split lets a test
// play several runs in a row.
class RatePromptTest : public EngineTest {
protected:
    // Builds the prompt without asking shouldShow(), so a test can open it at whatever level is
    // current and even after it was shown in this run. The node name is what the later lookup by
    // kNodeName relies on. The result is null when create() fails, so callers assert on it first.
    LayerRatePrompt* open() {
        LayerRatePrompt* prompt = LayerRatePrompt::create();
        if (prompt) scene()->addChild(prompt, 0, LayerRatePrompt::kNodeName);
        return prompt;
    }
    // A later start of the game: the store stays, the process is fresh.
    static void restart() { resetGameStatics(); }
};

// The unlisted levels include neighbours of listed ones, such as 6 and 8 around 7, so a range
// check would fail. A count of 2 or 7 blocks a listed level, while -3 still counts as fewer than
// two. No prompt is opened in the loop, so the once-a-run flag stays out of the results.
TEST_F(RatePromptTest, OnlyTheListedLevelsAskWhileRatedFewerThanTwice) {
    struct Case {
        int level;
        int goodTime;
        bool shows;
    } cases[] = {
        {7, 0, true},    {20, 0, true},   {38, 1, true},  {49, 0, true},   {62, 0, true},  {79, 0, true},
        {95, 0, true},   {123, 1, true},  {150, 0, true}, {6, 0, false},   {8, 0, false},  {21, 0, false},
        {151, 0, false}, {300, 0, false}, {7, 2, false},  {150, 2, false}, {20, 7, false}, {38, -3, true},
    };
    for (const Case& c : cases) {
        LevelStore::setCurrentLevel(c.level);
        writeStoredInt(LayerRatePrompt::kGoodTimeKey, c.goodTime);
        EXPECT_EQ(LayerRatePrompt::shouldShow(), c.shows) << "level " << c.level << ", good_time " << c.goodTime;
    }
}

TEST_F(RatePromptTest, APromptIsShownOnceARun) {
    LevelStore::setCurrentLevel(7);
    ASSERT_TRUE(LayerRatePrompt::shouldShow());
    LayerRatePrompt* prompt = open();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(LayerRatePrompt::hasShow);
    ASSERT_TRUE(press(prompt->laterButton()));
    // Lets the closing finish first, so the refusal below comes from the flag and not from a
    // prompt still on the scene.
    advance(0.5);
    EXPECT_FALSE(LayerRatePrompt::shouldShow()) << "the map entered again at level 7 shows nothing";
    LevelStore::setCurrentLevel(20);
    EXPECT_FALSE(LayerRatePrompt::shouldShow()) << "nor at the next listed level in the same run";
    // Level 20 is still current and nothing was rated, so the reset of the statics alone turns the
    // answer back to true.
    restart();
    EXPECT_TRUE(LayerRatePrompt::shouldShow()) << "a new run asks again";
}

TEST_F(RatePromptTest, ThePromptShowsItsTextsAndButtons) {
    setTallScreen(1);
    LayerRatePrompt* prompt = open();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->title()->getString(), getStringById(90));
    EXPECT_EQ(prompt->message()->getStringNumLines(), 2);
    EXPECT_EQ(prompt->note()->getString(), getStringById(92));
    EXPECT_EQ(prompt->rateButton()->getTitleRenderer()->getString(), getStringById(93));
    EXPECT_EQ(prompt->laterButton()->getTitleRenderer()->getString(), getStringById(93));
    EXPECT_EQ(prompt->closeButton()->getTag(), LayerRatePrompt::kCloseTag);
    EXPECT_EQ(prompt->laterButton()->getTag(), LayerRatePrompt::kLaterTag);
    EXPECT_EQ(prompt->rateButton()->getTag(), LayerRatePrompt::kRateTag);
    EXPECT_EQ(prompt->root()->getPositionY(), 80);
    EXPECT_EQ(prompt->timeline()->getEndFrame(), 20);
    EXPECT_EQ(timesPlayed("aad_int_variable"), 1);
    engine::Node* background = engine::Layout::child(prompt->root(), getNameTableString(1));
    // This has to be an assertion that stops the test, because the next line reads child 0.
    ASSERT_EQ(background->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<engine::LayerColor*>(background->getChildren()[0])->getColor4B().a, 200);
}

TEST_F(RatePromptTest, EveryButtonClosesAndLetsTheChainGoOnOnlyRateCounts) {
    enum Which { kClose, kLater, kRate };
    for (Which which : {kClose, kLater, kRate}) {
        SCOPED_TRACE(which);
        // All three passes share one fixture, so messages, sounds and the stored count are cleared
        // each time. Without this the second pass would find two closing sounds instead of one.
        platform::Device::instance().reset();
        engine::AudioEngine::clear();
        writeStoredInt(LayerRatePrompt::kGoodTimeKey, 0);
        PostCounter chain("check_show_layer");
        LayerRatePrompt* prompt = open();
        ASSERT_NE(prompt, nullptr);
        engine::Button* button = which == kRate    ? prompt->rateButton()
                                 : which == kLater ? prompt->laterButton()
                                                   : prompt->closeButton();
        ASSERT_TRUE(press(button));
        // The prompt is already closing, so neither this press nor the one on the rate button may
        // act. In the kRate pass the rate button is pressed three times, yet the count goes from 0
        // to 1 and one message is sent.
        press(button);
        press(prompt->rateButton());
        EXPECT_EQ(readStoredInt(LayerRatePrompt::kGoodTimeKey, -1), which == kRate ? 1 : 0);
        EXPECT_EQ(messagesSent(kMessageRateGame), which == kRate ? 1 : 0);
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
        EXPECT_EQ(prompt->timeline()->getStartFrame(), 80);
        EXPECT_EQ(prompt->timeline()->getEndFrame(), 100);
        // The chain is told only when the closing animation is over: not yet after 0.2 seconds,
        // but by 0.4 seconds, when the prompt has also left the scene.
        advance(0.2);
        EXPECT_EQ(chain.count, 0);
        advance(0.2);
        EXPECT_EQ(chain.count, 1);
        EXPECT_EQ(scene()->getChildByName(LayerRatePrompt::kNodeName), nullptr);
    }
}

TEST_F(RatePromptTest, RatingTwiceOverTwoRunsEndsThePromptForGood) {
    LevelStore::setCurrentLevel(7);
    ASSERT_TRUE(LayerRatePrompt::shouldShow());
    LayerRatePrompt* first = open();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(press(first->rateButton()));
    advance(0.5);
    EXPECT_EQ(readStoredInt(LayerRatePrompt::kGoodTimeKey, -1), 1);

    // Clears the shown flag but keeps the stored count of 1, which is below two, so level 20 may
    // ask again.
    restart();
    LevelStore::setCurrentLevel(20);
    ASSERT_TRUE(LayerRatePrompt::shouldShow());
    LayerRatePrompt* second = open();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(press(second->rateButton()));
    advance(0.5);
    EXPECT_EQ(readStoredInt(LayerRatePrompt::kGoodTimeKey, -1), 2);

    // With the flag cleared once more, the stored count of 2 is the one thing left that can refuse
    // the listed levels.
    restart();
    for (int level : LayerRatePrompt::kLevels) {
        LevelStore::setCurrentLevel(level);
        EXPECT_FALSE(LayerRatePrompt::shouldShow()) << level;
    }
}

}  // namespace
