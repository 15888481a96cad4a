// The jigsaw board: the roll's timings and the die's end pose per face, the rolls and closes that do
// nothing, the last die's panels, the flat die that stands in for the 3D one, the new piece and the
// milestone popups, the key-set rotation, the map's layer switch and a kill after a roll.
#include <cmath>
#include <numbers>
#include <string>

#include "engine/director.h"
#include "engine/easing.h"
#include "engine/keyboard.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprite3d.h"
#include "game/inventory/chest_reward_popup.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/map/main_map_scene.h"
#include "game/minigames/jigsaw_popups.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/game/minigames/jigsaw_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using J = LayerJigsawBoard;
using tilecore::testing::EngineTest;
using tilecore::testing::ownFirst;
using tilecore::testing::seedForFace;
using tilecore::testing::openEventWindow;
using tilecore::testing::press;
using tilecore::testing::sounds;

// Opens the board in a test scene, seeds the next roll to a chosen face, presses the real buttons
// and moves the clock to fixed moments to check the die, the popups and the balances. Dice,
// pieces, tickets, guide step and last face are static on the board's class and outlive a board,
// so they are set before it opens. A roll records its outcome at the press and shows it later. In
// between its reward waits as a journal entry, which a popup, the board's removal or the next
// start-up pays out once.
void expectAngles(engine::Vec3 got, engine::Vec3 want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

template <class T>
int childrenOf(engine::Node* parent) {
    // Counts direct children only, so a popup nested deeper is missed. The cast also accepts
    // classes derived from T, and each match adds 1.
    int n = 0;
    for (engine::Node* c : parent->getChildren()) n += dynamic_cast<T*>(c) != nullptr;
    return n;
}

class JigsawBoardTest : public EngineTest {
protected:
    // Each test starts with an open window, fresh progress and the guide at its last step, so that
    // no guide step mixes with the checks. Tests of the guide set the step back themselves.
    void SetUp() override {
        EngineTest::SetUp();
        openEventWindow<J>(3600);
        J::resetProgress();
        J::setGuideStep(J::kLastGuideStep);
        // The callbacks write to this fixture's counters, so TearDown has to remove them before
        // the fixture goes. The notification center is a singleton and would otherwise keep
        // calling into a dead object.
        engine::NotificationCenter::instance().addObserver(this, "show_2d_dice", [this](engine::Object*) { ++flat; });
        engine::NotificationCenter::instance().addObserver(this, "check_show_layer", [this](engine::Object*) { ++checks; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        EngineTest::TearDown();
    }

    // Returns 0.7 s after opening, later than the half second at which the first roll guide comes.
    // Times in the tests count from there. The result may be null, so callers assert it.
    J* open() {
        auto* board = dynamic_cast<J*>(openJigsawBoard(scene()));
        EXPECT_NE(board, nullptr);
        advance(0.7);
        return board;
    }

    // Looks the board up by name, so a test can ask whether it is gone without touching a pointer
    // that may no longer be valid.
    engine::Node* boardOn(engine::Node* parent) { return parent->getChildByName(getNameTableString(kJigsawBoardNameId)); }

    // Counts the requests to swap the 3D die for the flat one. Tests set it back to 0 before the
    // step they measure.
    int flat = 0;
    // Counts the notices that follow a board's close. It stays 0 while a close is refused.
    int checks = 0;
};

TEST_F(JigsawBoardTest, RollTurnsTheDieToItsFacesPoseWhileTheHolderJumpsThenShowsTheResult) {
    for (int face = 0; face < J::kFaceCount; ++face) {
        // Fresh progress holds two dice, just enough for the two rolls made with each face.
        J::resetProgress();
        J* board = open();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->die(), nullptr);
        const std::string what = TextFormatter::numbered("face ", face);
        seedForFace(face);
        flat = 0;
        ASSERT_TRUE(press(board->rollButton()));
        EXPECT_TRUE(board->isRolling());
        EXPECT_FALSE(board->rollButton()->isEnabled());
        EXPECT_EQ(J::lastFace(), face) << what;
        const J::Angles& rest = J::endRotations[face];
        // Whole turns plus the face's resting pose: 2160 is six turns and 1440 is four. The die
        // spins visibly and still stops at an angle equal to the resting one.
        const engine::Vec3 end(2160 + rest.x, 1440 + rest.y, 1440 + rest.z);
        advance(0.5);
        // The big jump is at its top half way through its second.
        EXPECT_NEAR(board->dieHolder()->getPositionY(), 300, 6) << what;
        advance(0.2);
        // Sine ease-out: at half the time the die has turned sin(pi/4) of the way, well past half.
        const float k = std::sin(std::numbers::pi_v<float> / 4);
        // The whole turn lasts 1.4 s, so 0.7 s is half way and x has covered about 0.707 of 2160,
        // some 1527 degrees. At that speed one frame at 60 a second is close to 30 degrees, hence
        // the tolerance of 40.
        expectAngles(board->die()->getRotation3D(), end * k, 40, what + " at 0.7 s");
        advance(0.5);
        // At 1.2 s the holder is at the top of a second, lower jump, which runs from 1.0 to 1.4 s
        // and lands as the die comes to rest.
        EXPECT_NEAR(board->dieHolder()->getPositionY(), 70, 3) << what;
        advance(0.2);
        expectAngles(board->die()->getRotation3D(), end, 0.01f, what + " at rest");
        EXPECT_NEAR(board->dieHolder()->getPositionY(), 0, 0.01) << what;
        advance(0.4);
        // The roll outlasts the die's motion by about half a second. Until it ends the button
        // stays disabled and no flat die is asked for.
        EXPECT_TRUE(board->isRolling()) << what << " at 1.8 s";
        EXPECT_EQ(flat, 0);
        advance(0.1);
        EXPECT_FALSE(board->isRolling()) << what << " at 1.9 s";
        EXPECT_TRUE(board->rollButton()->isEnabled());
        EXPECT_EQ(flat, 1) << what;
        // The reward popup covers the die with its flat face.
        engine::Node* reward = scene()->getChildByName(kJigsawRewardName);
        EXPECT_NE(reward, nullptr) << what;
        EXPECT_FALSE(board->die()->isVisible());
        EXPECT_TRUE(board->flatDie()->isVisible());
        if (reward) reward->removeFromParent();
        J::showDice3d();
        // The next roll starts from the same pose within one turn and turns as far again.
        seedForFace(face);
        // If the die kept its angles from the first roll it would already stand at the end pose,
        // and this roll would not turn it. Starting again from the resting angles gives it the
        // same 2160 and 1440 degrees to cover.
        ASSERT_TRUE(press(board->rollButton()));
        advance(0.7);
        const engine::Vec3 from(rest.x, rest.y, rest.z);
        expectAngles(board->die()->getRotation3D(), from + (end - from) * k, 40, what + " second roll");
        advance(0.7);
        expectAngles(board->die()->getRotation3D(), end, 0.01f, what + " second rest");
        board->removeFromParent();
        advance(0.1);
    }
}

TEST_F(JigsawBoardTest, RollWithNoDieAndCloseDuringARollDoNothing) {
    // Takes away exactly what is there, so the count is 0 whatever the reset gave.
    J::addDice(-J::diceCount());
    J* board = open();
    ASSERT_NE(board, nullptr);
    // A marker value: a roll that went ahead would be free to overwrite it, and the sound count
    // taken next shows that no cue was played.
    J::setLastFace(2);
    const int cues = sounds("aad_app_ear");
    press(board->rollButton());
    EXPECT_FALSE(board->isRolling());
    EXPECT_EQ(J::lastFace(), 2);
    EXPECT_EQ(sounds("aad_app_ear"), cues);
    // Frame 370 is where the dice panel's emptying animation ends, so a board opened without dice
    // shows the empty panel from the start.
    EXPECT_EQ(board->dicePanelTimeline()->getCurrentFrame(), 370);

    // Two dice, so that the reward's close does not bring the shop.
    J::addDice(2);
    board->refresh();
    ASSERT_TRUE(press(board->rollButton()));
    advance(0.3);
    // Pressed 0.3 s into the roll. The press must be dropped and not kept for later, so the board
    // is still there a second on and no close notice has gone out.
    press(board->closeButton());
    advance(1.0);
    EXPECT_EQ(boardOn(scene()), board);
    EXPECT_EQ(checks, 0);
    // Now 2.3 s after the press, past the roll's end at about 1.9 s, so the reward popup is up.
    advance(1.0);
    ASSERT_FALSE(board->isRolling());
    // The roll's reward covers the board: its close first.
    auto* reward = dynamic_cast<LayerJigsawReward*>(scene()->getChildByName(kJigsawRewardName));
    ASSERT_NE(reward, nullptr);
    press(board->closeButton());
    advance(0.6);
    EXPECT_EQ(boardOn(scene()), board) << "the popup takes the touch";
    ASSERT_TRUE(press(reward->button()));
    advance(1.5);
    ASSERT_TRUE(press(board->closeButton()));
    advance(0.5);
    EXPECT_EQ(boardOn(scene()), nullptr);
    advance(1.0);
    // Exactly one notice, though the close button was pressed three times: the presses during the
    // roll and under the popup left nothing behind.
    EXPECT_EQ(checks, 1);
}

TEST_F(JigsawBoardTest, TheLastDieEmptiesTheDicePanel) {
    // Fresh progress has two dice. Taking one leaves the last die, which the roll then uses up.
    J::addDice(-1);
    J* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->dicePanelTimeline()->isPlaying());
    EXPECT_EQ(board->ticketPanelTimeline()->getCurrentFrame(), 70);
    ASSERT_TRUE(press(board->rollButton()));
    // Checked with no time passed: the die is spent at the press, not when the roll ends, and both
    // panels switch their animations at that same moment.
    EXPECT_EQ(J::diceCount(), 0);
    EXPECT_EQ(board->diceLabel()->getString(), "0");
    EXPECT_EQ(board->dicePanelTimeline()->getStartFrame(), 350);
    EXPECT_EQ(board->dicePanelTimeline()->getEndFrame(), 370);
    EXPECT_EQ(board->ticketPanelTimeline()->getStartFrame(), 0);
    EXPECT_EQ(board->ticketPanelTimeline()->getEndFrame(), 20);
    advance(0.5);
    EXPECT_EQ(board->ticketPanelTimeline()->getCurrentFrame(), 20);
}

TEST_F(JigsawBoardTest, FlatDieStandsInForThe3dDie) {
    // Set before the board opens, because the opening pose is taken from the last face: the die
    // lies as face 3 without having been rolled.
    J::setLastFace(3);
    J* board = open();
    ASSERT_NE(board, nullptr);
    auto* die = dynamic_cast<engine::Sprite3D*>(board->die());
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->getModel(), "exam/aad_equ_exam.c3b");
    EXPECT_EQ(die->getTexture(), "exam/aad_abo_fishing.png");
    EXPECT_FLOAT_EQ(die->getScale(), 50);
    EXPECT_FLOAT_EQ(die->getGlobalZOrder(), 1);
    EXPECT_FLOAT_EQ(board->root()->getGlobalZOrder(), -1);
    expectAngles(die->getRotation3D(), {0, 270, 0}, 0, "the last face's pose");
    // The picture the layout came with. It must survive the first swap to the flat die, since this
    // board has no roll of its own yet.
    const std::string layoutImage = board->flatDie()->getImageName();
    EXPECT_FALSE(board->flatDie()->isVisible());
    // Help right after opening: the last face of an earlier board is not this board's roll.
    J::showDice2d();
    EXPECT_TRUE(board->flatDie()->isVisible());
    EXPECT_FALSE(board->die()->isVisible());
    EXPECT_EQ(board->flatDie()->getImageName(), layoutImage);
    J::showDice3d();
    EXPECT_TRUE(board->die()->isVisible());
    EXPECT_FALSE(board->flatDie()->isVisible());

    seedForFace(2);
    ASSERT_TRUE(press(board->rollButton()));
    advance(2.0);
    // After the roll either die may be the one on show, but the two must not be seen together.
    EXPECT_FALSE(board->die()->isVisible() && board->flatDie()->isVisible());
    J::showDice2d();
    EXPECT_EQ(board->flatDie()->getImageName(), "hundred/right/full/head_australia.png");
}

// A milestone is reached by the piece that follows ownedBefore: the 5th brings a chest popup, the
// 11th and the 16th a positioned one, and the 6th brings none.
TEST_F(JigsawBoardTest, NewPieceComesInThenItsMilestonePopupShowsTheClaimedItems) {
    const struct {
        int ownedBefore;
        int two;
        int three;
    } cases[] = {{4, 1, 0}, {5, 0, 0}, {10, 0, 1}, {15, 0, 1}};
    for (const auto& c : cases) {
        J::resetProgress();
        ownFirst(c.ownedBefore);
        J* board = open();
        ASSERT_NE(board, nullptr);
        seedForFace(4);
        ASSERT_TRUE(press(board->rollButton()));
        // The seed fixes the face, and the piece it brings is read from the roll. A negative index
        // would mean that no piece came.
        const int piece = board->lastRoll().piece;
        ASSERT_GE(piece, 0);
        // Owned from the press; shown only when it comes in.
        EXPECT_TRUE(J::isPieceOwned(piece));
        EXPECT_FALSE(board->piece(piece)->isVisible());
        advance(2.0);
        // Called directly, without closing the reward popup first, so the piece's animation can be
        // timed from a known moment.
        board->showNewPiece();
        EXPECT_TRUE(board->piece(piece)->isVisible());
        EXPECT_FLOAT_EQ(board->piece(piece)->getRotation(), 10);
        advance(0.5);
        // The popup waits for the piece: none at 0.5 s, and there at 0.85 s, when the piece has
        // grown to 1.05 of its size.
        EXPECT_EQ(childrenOf<ChestRewardPopup>(scene()) + childrenOf<PositionedRewardPopup>(scene()), 0);
        advance(0.35);
        EXPECT_NEAR(board->piece(piece)->getScale(), 1.05f, 0.001f);
        EXPECT_EQ(childrenOf<ChestRewardPopup>(scene()), c.two) << c.ownedBefore;
        EXPECT_EQ(childrenOf<PositionedRewardPopup>(scene()), c.three) << c.ownedBefore;
        // Marks are numbered from 0, so the mark at ownedBefore belongs to the piece just won:
        // index 4 for the 5th.
        EXPECT_EQ(board->mark(c.ownedBefore)->isVisible(), true);
        if (c.ownedBefore == 15) {
            EXPECT_EQ(board->boxTimeline(2)->getCurrentFrame(), 240);
        }
        // Walks over a copy because removeFromParent changes the child list being read. Clearing
        // the whole scene also keeps this case's popups out of the next one's counts.
        for (engine::Node* n : std::vector<engine::Node*>(scene()->getChildren())) n->removeFromParent();
        advance(0.1);
    }
}

TEST_F(JigsawBoardTest, HelpShopAndPlayCoverTheDieAndTheBoxTipsShowAlone) {
    J* board = open();
    ASSERT_NE(board, nullptr);
    const struct {
        engine::Button* button;
        std::string popup;
    } covers[] = {{board->helpButton(), kJigsawHelpName}, {board->shopButton(), getNameTableString(kJigsawShopNameId)}};
    for (const auto& c : covers) {
        flat = 0;
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(flat, 1);
        EXPECT_FALSE(board->die()->isVisible());
        engine::Node* popup = scene()->getChildByName(c.popup);
        ASSERT_NE(popup, nullptr) << c.popup;
        popup->removeFromParent();
        // The popup was removed directly and not closed by its button, so the 3D die is brought
        // back by hand before the next button is tried.
        J::showDice3d();
    }
    flat = 0;
    // A value that is not the level-start layer, so the check below proves that the press set it.
    MainMapScene::layerToShow = -1;
    ASSERT_TRUE(press(board->playButton()));
    EXPECT_EQ(flat, 1);
    EXPECT_EQ(MainMapScene::layerToShow, kLayerLevelStart);
    EXPECT_EQ(boardOn(scene()), board);
    for (int box = 0; box < 3; ++box) {
        ASSERT_TRUE(press(board->boxButton(box)));
        advance(1.0);
        // Opening one box's tip must leave the other two and the dice tip at scale 0. At 2.45 s
        // after the press the open tip has closed by itself.
        for (int other = 0; other < 3; ++other)
            EXPECT_FLOAT_EQ(board->boxTip(other)->getScale(), other == box ? 1.0f : 0.0f) << box << " " << other;
        EXPECT_FLOAT_EQ(board->diceTip()->getScale(), 0);
        advance(1.45);
        EXPECT_FLOAT_EQ(board->boxTip(box)->getScale(), 0) << box;
    }
}

TEST_F(JigsawBoardTest, ARewardClaimGoesOnceToAPopupOrIsCreditedWhenTheBoardGoes) {
    J* board = open();
    ASSERT_NE(board, nullptr);
    const int coins = CoinWallet::balance();
    seedForFace(1);
    ASSERT_TRUE(press(board->rollButton()));
    EXPECT_EQ(board->lastRoll().amount, 2000);
    advance(0.5);
    // Half a second into the roll the reward has not been shown, so the board still holds the
    // claim. The first take gets it and the second gets null.
    engine::Ref<PendingRewardNode> taken = board->takeRewardClaim();
    ASSERT_NE(taken.get(), nullptr);
    EXPECT_EQ(board->takeRewardClaim(), nullptr);
    EXPECT_EQ(RewardJournal::pendingCount(taken->entry()), 2000);
    // Dropping the last reference to an unshown claim pays it out. Before that the 2000 coins
    // stood only as a pending entry in the journal.
    taken = nullptr;
    advance(0.1);
    EXPECT_EQ(CoinWallet::balance(), coins + 2000);

    // Not taken: a board that goes (its scene torn down) before its reward shows credits it.
    advance(2.0);
    // The first roll has ended by now, so its popup is taken away before the second press, or it
    // would take the touch.
    for (const char* popup : {kJigsawRewardName, kJigsawConvertName})
        if (engine::Node* p = scene()->getChildByName(popup)) p->removeFromParent();
    seedForFace(1);
    ASSERT_TRUE(press(board->rollButton()));
    advance(0.5);
    // Removed in the middle of the roll, with the claim still on the board. The total of 4000 is
    // two rolls of 2000 each, and an empty journal shows that nothing is left to be paid again.
    board->removeFromParent();
    advance(1.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 4000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(JigsawBoardTest, MilestoneItemsReachTheInventoryOnceThroughThePopup) {
    ownFirst(4);
    J* board = open();
    ASSERT_NE(board, nullptr);
    const int hints = ItemInventory::count(kItemHint);
    const int rockets = ItemInventory::count(kItemRocket);
    seedForFace(5);
    ASSERT_TRUE(press(board->rollButton()));
    advance(2.0);
    board->showNewPiece();
    // Time enough for the milestone popup to run to its end untouched. Removing the board
    // afterwards must add nothing to the 2 hints and 1 rocket.
    advance(10.0);
    board->removeFromParent();
    advance(1.0);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints + 2);
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(JigsawBoardTest, KillAfterARollLosesNothingAndCreditsNothingTwice) {
    useMemoryDisk();
    ownFirst(4);
    J* board = open();
    ASSERT_NE(board, nullptr);
    const int hints = ItemInventory::count(kItemHint);
    seedForFace(4);
    ASSERT_TRUE(press(board->rollButton()));
    // The roll gets a single frame before the restart, so the spent die, the new piece and the
    // pending reward must all be committed within it.
    frame();
    restartOn(committedSettings());
    // Pays the entries that the killed run left pending. The second call below returns 0 and
    // leaves the hint count alone, so a paid entry is not paid again.
    RewardJournal::settleAtStartUp();
    EXPECT_EQ(J::ownedPieceCount(), 5);
    EXPECT_EQ(J::diceCount(), 1);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints + 2);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints + 2);

    // An item face: its coins survive a kill in the roll's own frame.
    useMemoryDisk();
    openEventWindow<J>(3600);
    board = open();
    ASSERT_NE(board, nullptr);
    const int coins = CoinWallet::balance();
    seedForFace(1);
    ASSERT_TRUE(press(board->rollButton()));
    frame();
    restartOn(committedSettings());
    RewardJournal::settleAtStartUp();
    EXPECT_EQ(CoinWallet::balance(), coins + 2000);
    // The first half left one die of two, and this roll used it. A 1 here would mean the kill had
    // given the die back while its coins were kept.
    EXPECT_EQ(J::diceCount(), 0);
}

TEST_F(JigsawBoardTest, LetterKeysTurnTheHolderAndKeepTheirAnglesAcrossBoards) {
    J* board = open();
    ASSERT_NE(board, nullptr);
    expectAngles(board->dieHolder()->getRotation3D(), {230, 60, 96}, 0, "start");
    J::keyRotation = {359, 0, 0};
    // Each release of Q adds one degree to x and wraps at 360: 359 goes to 0, 1 and then 2.
    for (int i = 0; i < 3; ++i) engine::Director::instance().releaseKey(engine::KeyCode::Q);
    EXPECT_FLOAT_EQ(J::keyRotation.x, 2);
    // Each row goes on from the one before. A takes x from 2 to 1, S takes y from 0 down to 359, W
    // brings it back, D and E do the same for z, and a key without a meaning here changes nothing.
    const struct {
        engine::KeyCode key;
        engine::Vec3 after;
    } keys[] = {{engine::KeyCode::A, {1, 0, 0}}, {engine::KeyCode::S, {1, 359, 0}}, {engine::KeyCode::W, {1, 0, 0}},
                {engine::KeyCode::D, {1, 0, 359}}, {engine::KeyCode::E, {1, 0, 0}}, {static_cast<engine::KeyCode>(7), {1, 0, 0}}};
    for (const auto& k : keys) {
        engine::Director::instance().releaseKey(k.key);
        expectAngles(board->dieHolder()->getRotation3D(), k.after, 0, TextFormatter::numbered("key ", static_cast<int>(k.key)));
    }
    board->removeFromParent();
    advance(0.1);
    board = open();
    ASSERT_NE(board, nullptr);
    expectAngles(board->dieHolder()->getRotation3D(), {230, 60, 96}, 0, "a new board");
    engine::Director::instance().releaseKey(engine::KeyCode::E);
    // The first key replaces the layout's pose with the shared angles, (1, 0, 0) from the earlier
    // board plus one degree of z, and does not add to 230, 60, 96.
    expectAngles(board->dieHolder()->getRotation3D(), {1, 0, 1}, 0, "a new board after a key");
}

TEST_F(JigsawBoardTest, CountdownShowsZeroOnceTheWindowIsOver) {
    // The window lasts 2 s and the test runs 5.7 s. The label must stop at zero, and the board
    // must stay open, not close by itself.
    openEventWindow<J>(2);
    J* board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->countdown(), nullptr);
    advance(5.0);
    EXPECT_EQ(board->countdown()->label()->getString(), formatCountdown(0));
    EXPECT_EQ(boardOn(scene()), board);
}

TEST_F(JigsawBoardTest, MapLayerSwitchOpensOneBoard) {
    tilecore::testing::keepOnlyChainSteps();
    MainMapScene* map = tilecore::testing::runMap(0);
    ASSERT_NE(map, nullptr);
    advance(0.5);
    // Stored after the map has started and before the board opens, because the opening converts
    // the tickets. 12 tickets and 1 die become 2 tickets and 3 dice, and the bar stands at 2 of
    // 10, or 20 percent.
    tilecore::testing::storeEventConfig<J>("12*1");
    MainMapScene::showLayer(kLayerJigsawBoard);
    advance(0.5);
    auto* jigsaw = dynamic_cast<J*>(boardOn(map));
    ASSERT_NE(jigsaw, nullptr);
    engine::Node* board = jigsaw;
    // Made: 10 of the 12 tickets became 2 dice.
    EXPECT_EQ(J::ticketCount(), 2);
    EXPECT_EQ(J::diceCount(), 3);
    EXPECT_EQ(jigsaw->ticketLabel()->getString(), "2/10");
    EXPECT_FLOAT_EQ(jigsaw->ticketBar()->getPercent(), 20);
    EXPECT_EQ(jigsaw->diceLabel()->getString(), "3");
    // A second switch makes no second board, so nothing is converted again.
    J::addTickets(10);
    MainMapScene::showLayer(kLayerJigsawBoard);
    advance(0.5);
    EXPECT_EQ(J::ticketCount(), 12);
    // Opening while a board is there returns that same board, so callers can use the result either
    // way.
    EXPECT_EQ(openJigsawBoard(map), board);
    EXPECT_EQ(childrenOf<J>(map), 1);
    EXPECT_EQ(findJigsawBoard(map), dynamic_cast<JigsawBoardView*>(board));
}

}  // namespace

namespace {

class JigsawBoardGuideTest : public JigsawBoardTest {};

TEST_F(JigsawBoardGuideTest, RollGuidesComeHalfASecondInAndOnTheDiesReturnWithDiceOnly) {
    for (int dice : {0, 2}) {
        SCOPED_TRACE(dice);
        J::setGuideStep(1);
        // Adds the difference to reach the exact count, whatever the previous round left.
        J::addDice(dice - J::diceCount());
        tilecore::testing::keepOnlyChainSteps();
        MainMapScene* map = tilecore::testing::runMap(0);
        ASSERT_NE(map, nullptr);
        advance(0.5);
        ASSERT_NE(openJigsawBoard(map), nullptr);
        // Still short of half a second, so no guide yet. At 0.6 s the step moves to 2, and the 3D
        // die's return moves it to 3. Without dice it stays at 1, since there is nothing to roll.
        advance(0.4);
        EXPECT_EQ(J::guideStep(), 1);
        advance(0.2);
        EXPECT_EQ(J::guideStep(), dice > 0 ? 2 : 1);
        J::showDice3d();
        EXPECT_EQ(J::guideStep(), dice > 0 ? 3 : 1);
        // Drops the running map with its board, so the next count starts on a new one.
        engine::Director::instance().reset();
    }
}

}  // namespace

namespace {

class JigsawBoardPlayTest : public JigsawBoardTest {};

// Takes the player's route: the reward's own button brings the piece in, with no direct call to
// showNewPiece. The 5th piece then opens one chest popup, which must pay its items a single time.
TEST_F(JigsawBoardPlayTest, TheFifthPieceComesInWhenItsRewardClosesAndPaysItsItemsOnce) {
    ownFirst(4);
    J* board = open();
    ASSERT_NE(board, nullptr);
    const int hints = ItemInventory::count(kItemHint);
    const int rockets = ItemInventory::count(kItemRocket);
    seedForFace(4);
    ASSERT_TRUE(press(board->rollButton()));
    const int piece = board->lastRoll().piece;
    advance(2.0);
    auto* reward = dynamic_cast<LayerJigsawReward*>(scene()->getChildByName(kJigsawRewardName));
    ASSERT_NE(reward, nullptr);
    advance(1.0);
    ASSERT_TRUE(press(reward->button()));
    advance(1.5);
    EXPECT_TRUE(board->piece(piece)->isVisible());
    EXPECT_EQ(childrenOf<ChestRewardPopup>(scene()), 1);
    advance(10.0);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints + 2);
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    // Once the popups are through, the 3D die must be back in view, ready for the next roll.
    EXPECT_TRUE(board->die()->isVisible());
}

}  // namespace
