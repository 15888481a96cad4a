// The quit-level popup and the quit-game dialog as the settings popup opens them: their texts and
// buttons, the level going on or being left for the map, the application ending.
#include <string>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/layer_lives.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/puzzle/layer_quit_game.h"
#include "game/puzzle/layer_quit_level.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/quit_test_support.h"

namespace {

using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::QuitTest;
using tilecore::testing::timesPlayed;

std::string nameOf(int id) { return getNameTableString(id); }

// The black layer over the popup's background.
int dimAlpha(engine::Node* root) {
    // The result is -1 when the background is missing, has no child or several, or when its child
    // is not a colour layer. A changed layout then fails the comparison with 200 instead of
    // reading through a null pointer.
    engine::Node* background = engine::Layout::child(root, nameOf(1));
    if (!background || background->getChildrenCount() != 1) return -1;
    auto* dim = dynamic_cast<engine::LayerColor*>(background->getChildren()[0]);
    return dim ? dim->getColor4B().a : -1;
}

// The launch hook reports success and builds no scene, so the tests work on the scene they set up
// themselves.
class TestApplication : public engine::Application {
protected:
    bool didFinishLaunching() override { return true; }
};

class QuitDialogsTest : public QuitTest {};

// --- the quit-level popup

TEST_F(QuitDialogsTest, TheQuitLevelPopupShowsItsTextsAndButtons) {
    // The screen height is set before create(), since the root's position is compared right
    // afterwards: 0 on the normal screen, 80 on the tall one.
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall ? 1 : 0);
        // The record of played sounds outlives a popup. Without this the second round would count
        // the opening cue of the first one too and find 2 instead of 1.
        engine::AudioEngine::clear();
        LayerQuitLevel* popup = LayerQuitLevel::create();
        ASSERT_NE(popup, nullptr);
        scene()->addChild(popup, 0, LayerQuitLevel::kNodeName);
        EXPECT_EQ(popup->title()->getString(), getStringById(85));
        EXPECT_EQ(popup->message()->getStringNumLines(), 2);
        EXPECT_EQ(popup->cancelButton()->getTitleRenderer()->getString(), getStringById(88));
        EXPECT_EQ(popup->quitButton()->getTitleRenderer()->getString(), getStringById(87));
        // Close and cancel carry the same tag and so ask for the same thing; only the quit button
        // has a tag of its own.
        EXPECT_EQ(popup->closeButton()->getTag(), LayerQuitLevel::kCloseTag);
        EXPECT_EQ(popup->cancelButton()->getTag(), LayerQuitLevel::kCloseTag);
        EXPECT_EQ(popup->quitButton()->getTag(), LayerQuitLevel::kQuitTag);
        EXPECT_EQ(popup->root()->getPositionY(), tall ? 80 : 0);
        EXPECT_EQ(dimAlpha(popup->root()), 200);
        // Frames 0 to 20 are the opening part of the timeline. The closing part, frames 80 to 100,
        // is checked after a press in the next test.
        EXPECT_EQ(popup->timeline()->getStartFrame(), 0);
        EXPECT_EQ(popup->timeline()->getEndFrame(), 20);
        EXPECT_EQ(timesPlayed("aad_int_variable"), 1);
        popup->removeFromParent();
    }
}

TEST_F(QuitDialogsTest, CloseAndCancelLeaveTheLevelRunning) {
    PlayScene* play = runPlayScene(30);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        // Made inside the loop, so that each round counts its own posts.
        PostCounter goTo("go_to_level");
        // Quitting sets kEnterAfterLoss. Starting from another value lets the check below notice a
        // close that took the quitting path.
        MainMapScene::fromType = kEnterAfterStartUp;
        engine::AudioEngine::clear();
        LayerQuitLevel* popup = LayerQuitLevel::create();
        ASSERT_NE(popup, nullptr);
        play->game()->addChild(popup, 0, LayerQuitLevel::kNodeName);
        ASSERT_TRUE(press(cancel ? popup->cancelButton() : popup->closeButton()));
        // The press only starts the closing: the node stays on the play layer while frames 80 to
        // 100 run. It must still be there after 0.2 seconds and be gone after 0.4.
        EXPECT_TRUE(popup->isClosing());
        EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
        EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
        advance(0.2);
        EXPECT_NE(play->game()->getChildByName(LayerQuitLevel::kNodeName), nullptr) << "still closing";
        advance(0.2);
        EXPECT_EQ(play->game()->getChildByName(LayerQuitLevel::kNodeName), nullptr);
        // One more second gives a late post or scene change time to show, so the checks below do
        // not pass merely because they came too early.
        advance(1.0);
        EXPECT_EQ(goTo.count, 0);
        EXPECT_EQ(MainMapScene::fromType, kEnterAfterStartUp);
        EXPECT_EQ(engine::Director::instance().getRunningScene(), play);
        EXPECT_EQ(LayerLives::count(), 5);
    }
}

TEST_F(QuitDialogsTest, QuitReturnsToTheMapWithEntryTypeTwoAndTheBoardResumesLater) {
    PlayScene* play = runPlayScene(30);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    // No pair has been matched in this test, so the board is stored by hand. The last step needs
    // it: the map's play button can only resume a board that was saved.
    play->game()->saveBoard();
    PostCounter goTo("go_to_level");
    LayerQuitLevel* popup = LayerQuitLevel::create();
    ASSERT_NE(popup, nullptr);
    play->game()->addChild(popup, 0, LayerQuitLevel::kNodeName);
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(popup->quitButton()));
    // These two presses come after the popup has acted. Their results are not checked, only that
    // they change nothing: still one post, and no closing sound from the cancel button.
    press(popup->quitButton());
    press(popup->cancelButton());
    EXPECT_EQ(goTo.count, 1) << "one press leaves";
    // The map is entered with the same type as after a loss, yet the checks here and below show
    // that no level-lost dialog opens and no life is taken.
    EXPECT_EQ(MainMapScene::fromType, kEnterAfterLoss);
    // This cue belongs to the closing of the popup. Leaving the level goes without it.
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 0);
    EXPECT_EQ(play->game()->getChildByName(LayerLevelLose::kNodeName), nullptr) << "no level-lost dialog";

    // Steps frames until the map is running and its fade is over, for at most 120 frames, which is
    // two seconds.
    MainMapScene* map = waitForScene<MainMapScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(LayerLives::count(), 5) << "quitting costs no life";
    // The board of the quit level is still there: the map's play button resumes it.
    advance(0.6);
    ASSERT_TRUE(press(map->playButton()));
    PlayScene* again = waitForScene<PlayScene>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->game(), nullptr);
    // A restored board proves that quitting left the stored board alone; a freshly dealt one would
    // answer false here.
    EXPECT_TRUE(again->game()->isRestored());
}

// --- the quit-game dialog

TEST_F(QuitDialogsTest, TheQuitGameDialogSharesTheLayoutAndShowsItsOwnTexts) {
    setTallScreen(1);
    LayerQuitGame* dialog = LayerQuitGame::create();
    ASSERT_NE(dialog, nullptr);
    scene()->addChild(dialog, 0, LayerQuitGame::kNodeName);
    // Both dialogs are built from one layout, so a change to it for one of them also moves or
    // renames the nodes of the other.
    EXPECT_EQ(LayerQuitGame::kLayoutId, LayerQuitLevel::kLayoutId);
    EXPECT_EQ(dialog->title()->getString(), getStringById(97));
    EXPECT_EQ(dialog->message()->getStringNumLines(), 2);
    EXPECT_EQ(dialog->stayButton()->getTitleRenderer()->getString(), getStringById(88));
    EXPECT_EQ(dialog->quitButton()->getTitleRenderer()->getString(), getStringById(87));
    EXPECT_EQ(dialog->closeButton()->getTag(), LayerQuitGame::kCloseTag);
    EXPECT_EQ(dialog->stayButton()->getTag(), LayerQuitGame::kCloseTag);
    EXPECT_EQ(dialog->quitButton()->getTag(), LayerQuitGame::kQuitTag);
    EXPECT_EQ(dialog->root()->getPositionY(), 80);
    EXPECT_EQ(dimAlpha(dialog->root()), 200);
    EXPECT_EQ(timesPlayed("aad_int_variable"), 1);
}

TEST_F(QuitDialogsTest, QuitEndsTheApplication) {
    TestApplication app;
    LayerQuitGame* dialog = LayerQuitGame::create();
    ASSERT_NE(dialog, nullptr);
    scene()->addChild(dialog, 0, LayerQuitGame::kNodeName);
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(dialog->quitButton()));
    // Checked without advancing any frame: the application ends within the press itself, not after
    // a closing animation.
    EXPECT_TRUE(engine::Director::instance().hasEnded());
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_TRUE(dialog->hasActed());
}

// Both ways of staying are followed by a press on quit, to show that a dialog which has begun to
// close no longer accepts an answer.
TEST_F(QuitDialogsTest, CloseAndStayOnlyCloseTheQuitGameDialog) {
    for (bool stay : {false, true}) {
        SCOPED_TRACE(stay);
        TestApplication app;
        LayerQuitGame* dialog = LayerQuitGame::create();
        ASSERT_NE(dialog, nullptr);
        scene()->addChild(dialog, 0, LayerQuitGame::kNodeName);
        engine::AudioEngine::clear();
        ASSERT_TRUE(press(stay ? dialog->stayButton() : dialog->closeButton()));
        // The result is ignored, because what counts is the effect: the director has not ended and
        // the quitting cue was not played.
        press(dialog->quitButton());
        EXPECT_FALSE(engine::Director::instance().hasEnded()) << "the dialog is closing; quit does nothing";
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
        EXPECT_EQ(timesPlayed("aad_far_if"), 0);
        EXPECT_EQ(dialog->timeline()->getStartFrame(), 80);
        // The same 0.4 seconds that the quit-level popup gets to play its closing frames and leave
        // its parent.
        advance(0.4);
        EXPECT_EQ(scene()->getChildByName(LayerQuitGame::kNodeName), nullptr);
    }
}

}  // namespace
