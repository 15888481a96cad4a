// The level-lost dialog as the quit confirmation opens it over a level: the life it takes, the coins
// it shows, the share of the board it logs, what it drops, and where its buttons lead.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/layer_lives.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/map/quest_icon.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/platform_bridge.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/quit_test_support.h"

namespace {

using tilecore::testing::eventsStartingWith;
using tilecore::testing::messagesSent;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::QuitTest;
using tilecore::testing::timesPlayed;

std::string nameOf(int id) { return getNameTableString(id); }

// Tests add the dialog straight to a board, so they can set lives, coins and stored values before
// the loss takes effect. By the time lose() returns, the life has been taken, the saved board
// dropped and the share of the board logged, with no frame run in between.
class LevelLoseTest : public QuitTest {
protected:
    // A board of four free tiles (two pairs) on the level.
    LayerMahjongGame* fourTiles(int level) {
        // The face list puts a pair at indexes 0 and 1, which the logging test relies on when it
        // matches tiles()[0] with tiles()[1]. One match leaves 2 of 4 tiles, which is logged as 5
        // tenths.
        return board(level, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, {1, 1, 2, 2});
    }
    // The dialog as the confirmation adds it to the level.
    static LayerLevelLose* lose(engine::Node* parent) {
        LayerLevelLose* dialog = LayerLevelLose::create();
        // The parent holds the dialog from here on; a test that reads it after it has closed needs
        // a reference of its own. A failed create() comes back as null for the caller to assert
        // on.
        if (dialog) parent->addChild(dialog, 0, LayerLevelLose::kNodeName);
        return dialog;
    }
};

// --- set-up

TEST_F(LevelLoseTest, TheDialogShowsItsTextsAndTheCoinsOfTheLevel) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall ? 1 : 0);
        LayerMahjongGame* game = fourTiles(30);
        ASSERT_NE(game, nullptr);
        // Set before the dialog is added, because the labels are read right after it without
        // running a frame: 37 from the level plus 0 won gives a total of 37.
        LayerLevelBar::coinsCount = 37;
        // Dropping the sounds played so far leaves the one cue counted below to the dialog itself.
        engine::AudioEngine::clear();
        LayerLevelLose* dialog = lose(game);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title()->getString(), getStringById(83));
        EXPECT_EQ(dialog->homeButton()->getTitleRenderer()->getString(), getStringById(78));
        EXPECT_EQ(dialog->retryButton()->getTitleRenderer()->getString(), getStringById(77));
        EXPECT_EQ(dialog->closeButton()->getTag(), LayerLevelLose::kCloseTag);
        EXPECT_EQ(dialog->homeButton()->getTag(), LayerLevelLose::kHomeTag);
        EXPECT_EQ(dialog->retryButton()->getTag(), LayerLevelLose::kRetryTag);
        engine::Node* group = engine::Layout::child(dialog->panel(), nameOf(194));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(engine::Layout::child<engine::Text>(group, nameOf(755))->getString(), getStringById(79));
        EXPECT_EQ(engine::Layout::child<engine::Text>(group, nameOf(756))->getString(), getStringById(80));
        EXPECT_EQ(engine::Layout::child<engine::Text>(group, nameOf(757))->getString(), getStringById(81));
        EXPECT_EQ(dialog->levelCoinsLabel()->getString(), "37");
        EXPECT_EQ(dialog->wonCoinsLabel()->getString(), "0");
        EXPECT_EQ(dialog->totalLabel()->getString(), "37");
        EXPECT_EQ(dialog->root()->getPositionY(), tall ? 80 : 0);
        engine::Node* background = engine::Layout::child(dialog->root(), nameOf(1));
        // Asserted, not just expected, because the next line indexes the first child.
        ASSERT_EQ(background->getChildrenCount(), 1u);
        EXPECT_EQ(dynamic_cast<engine::LayerColor*>(background->getChildren()[0])->getColor4B().a, 200);
        EXPECT_EQ(dialog->timeline()->getStartFrame(), 0);
        EXPECT_EQ(dialog->timeline()->getEndFrame(), 20);
        EXPECT_EQ(timesPlayed("aad_par_declaration"), 1);
        game->removeFromParent();
        // The dialog took a life in this pass, so the count is put back before the next one.
        LayerLives::setCount(5);
    }
}

TEST_F(LevelLoseTest, LosingTakesOneLifeAndNeverGoesBelowNone) {
    struct Case {
        int lives, after;
        // The refill clock starts when the count leaves the full five: 5 to 4 stores the current
        // second, while 3 to 2 leaves the stored time alone. With no life left there is nothing to
        // take, and the clock stays untouched too.
        bool clockStarts;
    } cases[] = {{5, 4, true}, {3, 2, false}, {1, 0, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        LayerLives::setCount(c.lives);
        // A known 0 stops the time stored by the 5-life case from leaking into the later ones. The
        // read below defaults to -1, so a missing key would not pass for an untouched 0.
        writeStoredInt("lose_lives_time", 0);
        LayerMahjongGame* game = fourTiles(30);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(lose(game), nullptr);
        EXPECT_EQ(LayerLives::count(), c.after);
        EXPECT_EQ(readStoredInt("lose_lives_time", -1), c.clockStarts ? secondsNow() : 0);
        game->removeFromParent();
    }
}

TEST_F(LevelLoseTest, NothingOfTheLostLevelGoesToTheMapAndItsBoardIsNotResumed) {
    LayerMahjongGame* game = fourTiles(30);
    ASSERT_NE(game, nullptr);
    game->saveBoard();
    ItemStarProgress::starsCount = 2;
    QuestIcon::setPending(6);
    // Confirms that there is a board to drop; otherwise the last check would pass without the
    // dialog doing anything.
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    ASSERT_NE(lose(game), nullptr);
    EXPECT_EQ(ItemStarProgress::stars(), 0);
    EXPECT_EQ(QuestIcon::tempCount, 0);
    // With a default of -1, a key that is merely absent fails here: the dialog has to leave a 0 in
    // the store.
    EXPECT_EQ(readStoredInt(QuestIcon::kPendingKey, -1), 0) << "the stored pending count is cleared too";
    // Reads the count back from the store, as the in-memory zero alone would not show what a later
    // run sees.
    QuestIcon::loadPending();
    EXPECT_EQ(QuestIcon::tempCount, 0) << "a restart does not bring it back";
    EXPECT_FALSE(LayerMahjongGame::hasSavedBoard());
}

// --- the analytics of the board left

TEST_F(LevelLoseTest, TheTenthsOfTheBoardLeftAreTakenInSinglePrecision) {
    struct Case {
        // The result is cut, not rounded: 143 of 144 is 9.93 tenths and gives 9, and 2 of 3 is
        // 6.67 and gives 6. A total of zero gives 0 instead of dividing, and a negative count
        // gives 0 as well.
        int left, total, tenths;
    } cases[] = {{20, 144, 1}, {144, 144, 10}, {0, 144, 0}, {72, 144, 5}, {143, 144, 9},
                 {2, 3, 6},    {1, 3, 3},      {5, 0, 0},  {-4, 10, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerLevelLose::leftTenths(c.left, c.total), c.tenths) << c.left << " of " << c.total;
    }
    // The digit in the name fits the level divided by 50 and cut: 30 gives 0, 123 gives 2 (in the
    // next test) and 499 gives 9.
    EXPECT_EQ(LayerLevelLose::analyticsName(30), "a_lose_left_bubbles_percent0");
    EXPECT_EQ(LayerLevelLose::analyticsName(499), "a_lose_left_bubbles_percent9");
    // The level is padded to three digits, followed by the tenths: 20 of 144 is 1.39, so 1.
    EXPECT_EQ(LayerLevelLose::analyticsParams(7, 20, 144), "007@1");
}

TEST_F(LevelLoseTest, TheDialogLogsTheShareOfTheBoardLeftBelowLevelFiveHundred) {
    struct Case {
        int level;
        int matchedPairs;
        int total;  // -1: as the play layer set it
        const char* name;
        const char* params;  // null: nothing logged
    } cases[] = {
        {30, 0, -1, "a_lose_left_bubbles_percent0", "030@10"},
        {30, 1, -1, "a_lose_left_bubbles_percent0", "030@5"},
        {30, 0, 0, "a_lose_left_bubbles_percent0", "030@0"},
        {30, 0, 40, "a_lose_left_bubbles_percent0", "030@1"},
        {123, 1, -1, "a_lose_left_bubbles_percent2", "123@5"},
        {499, 0, -1, "a_lose_left_bubbles_percent9", "499@10"},
        {500, 0, -1, "a_lose_left_bubbles_percent", nullptr},
        {731, 0, -1, "a_lose_left_bubbles_percent", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        platform::Device::instance().reset();
        LayerMahjongGame* game = fourTiles(c.level);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(LayerLevelLose::totalTileCount, 4) << "set when the board was laid";
        for (int p = 0; p < c.matchedPairs; ++p) game->matchTiles(game->tiles()[0].get(), game->tiles()[1].get());
        // The override has to follow fourTiles(), since laying the board sets the total to 4. With
        // 40 here, the 4 tiles left come to 1 tenth.
        if (c.total >= 0) LayerLevelLose::totalTileCount = c.total;
        ASSERT_NE(lose(game), nullptr);
        // The prefix leaves out the digit, so from level 500 on an event under any digit would be
        // caught, and below it one under a wrong digit shows up in the name check.
        const auto events = eventsStartingWith("a_lose_left_bubbles_percent");
        if (!c.params) {
            EXPECT_TRUE(events.empty());
        } else {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].name, c.name);
            EXPECT_EQ(events[0].params, c.params);
        }
        game->removeFromParent();
        advance(1.0);
    }
}

// --- the buttons

TEST_F(LevelLoseTest, HomeAndCloseGoBackToTheMapWhichStartsTheLevelAfresh) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home);
        PlayScene* play = runPlayScene(30);
        ASSERT_NE(play, nullptr);
        ASSERT_NE(play->game(), nullptr);
        play->game()->saveBoard();
        LayerLives::setCount(5);
        // Reset after the play scene is up, so the messages counted below belong to the dialog.
        platform::Device::instance().reset();
        // A value other than the expected one, so that kEnterAfterLoss further down can only have
        // been set by the way out of the dialog.
        MainMapScene::fromType = kEnterAfterStartUp;
        PostCounter goTo("go_to_level");
        LayerLevelLose* dialog = lose(play->game());
        ASSERT_NE(dialog, nullptr);
        engine::AudioEngine::clear();
        ASSERT_TRUE(press(home ? dialog->homeButton() : dialog->closeButton()));
        // The first press settles the way out. These two come while the dialog is closing and must
        // add no sound, no second post and no level start.
        press(dialog->retryButton());
        press(dialog->homeButton());
        EXPECT_EQ(timesPlayed("itemtaped"), 1);
        EXPECT_EQ(dialog->timeline()->getStartFrame(), 80);
        EXPECT_EQ(dialog->timeline()->getEndFrame(), 100);
        // The closing run is 20 frames long, about a third of a second at 60 frames a second:
        // still going after 0.2 s, finished by 0.4 s. The post and the interstitial message wait
        // for its end.
        advance(0.2);
        EXPECT_EQ(goTo.count, 0) << "the dialog closes first";
        EXPECT_EQ(messagesSent(kMessageInterstitial), 0);
        advance(0.2);
        EXPECT_EQ(goTo.count, 1);
        EXPECT_EQ(messagesSent(kMessageInterstitial), 1);
        EXPECT_EQ(MainMapScene::fromType, kEnterAfterLoss);
        EXPECT_EQ(LayerLives::count(), 4) << "one life for the lost level";

        MainMapScene* map = waitForScene<MainMapScene>();
        ASSERT_NE(map, nullptr);
        // This decides the route: with a saved board the map's play button would go straight into
        // the play scene, and no level start would open below.
        EXPECT_FALSE(LayerMahjongGame::hasSavedBoard());
        advance(0.6);
        ASSERT_TRUE(press(map->playButton()));
        auto* start = map->getChildByName<LayerLevelStart>(getNameTableString(MainMapScene::kLevelStartNameId));
        ASSERT_NE(start, nullptr) << "no saved board: the level start opens";
        advance(0.6);
        ASSERT_TRUE(press(start->playButton()));
        PlayScene* again = waitForScene<PlayScene>();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again->game(), nullptr);
        EXPECT_EQ(again->game()->level(), 30);
        EXPECT_FALSE(again->game()->isRestored()) << "the lost level is dealt afresh";
        // Starting a level costs nothing; the count is still the 5 less the one taken by the loss.
        EXPECT_EQ(LayerLives::count(), 4);
        engine::Director::instance().reset();
    }
}

TEST_F(LevelLoseTest, TryAgainOpensTheLevelStartOverTheLostBoardAndStartsItAfresh) {
    PlayScene* play = runPlayScene(30);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    play->game()->saveBoard();
    LayerLives::setCount(3);
    platform::Device::instance().reset();
    PostCounter goTo("go_to_level");
    LayerLevelLose* dialog = lose(play->game());
    engine::Ref<LayerLevelLose> keep(dialog);  // read after it has closed
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(LayerLives::count(), 2);
    ASSERT_TRUE(press(dialog->retryButton()));
    press(dialog->retryButton());
    press(dialog->homeButton());
    // Checked before any frame runs: on a retry the interstitial message goes out with the press,
    // whereas home and close send it once the dialog has closed. The two extra presses above add
    // none.
    EXPECT_EQ(messagesSent(kMessageInterstitial), 1);
    // One level-start popup, marked as a retry, where the dialog was.
    auto* start = play->game()->getChildByName<LayerLevelStart>(getNameTableString(MainMapScene::kLevelStartNameId));
    ASSERT_NE(start, nullptr);
    // The mark matters when the popup is closed: a retry popup then posts go_to_level and enters
    // the map as after a loss, which an ordinary one does not.
    EXPECT_TRUE(start->isRetry());
    advance(0.6);
    EXPECT_EQ(dialog->getParent(), nullptr) << "the dialog has closed";
    ASSERT_TRUE(press(start->playButton()));
    PlayScene* again = waitForScene<PlayScene>();
    ASSERT_NE(again, nullptr);
    // The old scene is a PlayScene as well, so the type alone would not prove that a new one has
    // replaced it.
    EXPECT_NE(again, play);
    ASSERT_NE(again->game(), nullptr);
    EXPECT_EQ(again->game()->level(), 30);
    EXPECT_FALSE(again->game()->isRestored());
    EXPECT_EQ(goTo.count, 0);
    EXPECT_EQ(MainMapScene::instance, nullptr) << "no map is shown";
    EXPECT_EQ(LayerLives::count(), 2) << "only the loss took a life";
    EXPECT_EQ(messagesSent(kMessageInterstitial), 1);
}

TEST_F(LevelLoseTest, TryAgainWithoutALifeLeftAsksForLivesAndClosingGoesToTheMap) {
    PlayScene* play = runPlayScene(30);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    LayerLives::setCount(1);
    PostCounter goTo("go_to_level");
    LayerLevelLose* dialog = lose(play->game());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(LayerLives::count(), 0);
    // Retry opens the level start even with no life left; lives are checked when its play button
    // is pressed.
    ASSERT_TRUE(press(dialog->retryButton()));
    auto* start = play->game()->getChildByName<LayerLevelStart>(getNameTableString(MainMapScene::kLevelStartNameId));
    ASSERT_NE(start, nullptr);
    advance(0.6);
    ASSERT_TRUE(press(start->playButton()));
    // The refill popup is added to the game, beside the level start and not inside it, so it is
    // looked up there.
    ASSERT_NE(play->game()->getChildByName(LayerLevelStart::kLivesRefillName), nullptr) << "no life: the refill popup";
    // Taken away without refilling, which leaves the count at 0 and clears the way to the close
    // button beneath.
    play->game()->getChildByName(LayerLevelStart::kLivesRefillName)->removeFromParent();
    ASSERT_TRUE(press(start->closeButton()));
    advance(0.5);
    // The post comes from closing the retry popup, as the lost dialog sends none when retry is
    // chosen.
    EXPECT_EQ(goTo.count, 1);
    EXPECT_EQ(MainMapScene::fromType, kEnterAfterLoss);
    EXPECT_NE(waitForScene<MainMapScene>(), nullptr);
    EXPECT_FALSE(LayerMahjongGame::hasSavedBoard());
}

}  // namespace
