/*
 * Drives the lightning layer with simulated time and checks its sounds, its strike nodes and the
 * shake it gives the board. The fixture puts the layer under a play layer holding one pair, so
 * that a strike has a board to shake. Tests then strike, advance the clock and read back child
 * nodes, positions and the list of played files. Expected moments follow from summed advances, so
 * changing one step shifts the checks after it.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/timeline.h"
#include "game/puzzle/layer_lightning.h"
#include "game/services/display_helpers.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"

using tilecore::testing::playedFiles;
using tilecore::testing::PuzzleTest;

namespace {

int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

// Keeps the order of the children, which the position checks rely on: index 0 must be the earlier
// strike.
std::vector<engine::Node*> strikes(const engine::Node* layer) {
    std::vector<engine::Node*> out;
    for (const auto& c : layer->getChildren())
        if (c->getName() == "lightningStrike") out.push_back(c);
    return out;
}

class LightningTest : public PuzzleTest {
protected:
    LayerMahjongGame* game = nullptr;
    LayerLightning* lightning = nullptr;

    // Returns void because the fatal assertions need it. Call it before using game or lightning,
    // which are null until then.
    void openOnBoard() {
        game = board(20, {{0, 0, 0}, {2, 0, 0}}, {5, 5});
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->boardNode(), nullptr);
        lightning = LayerLightning::create();
        ASSERT_NE(lightning, nullptr);
        game->addChild(lightning, 0, LayerLightning::kNodeName);
    }
};

TEST_F(LightningTest, OpensWithItsCueAndTimeline) {
    for (bool tall : {false, true}) {
        setTallScreen(tall ? 1 : 0);
        // Played files add up over both passes, so the cue is measured against a count taken just
        // before the layer is created.
        const int cues = timesPlayed("aad_int_variable");
        LayerLightning* layer = LayerLightning::create();
        ASSERT_NE(layer, nullptr);
        scene()->addChild(layer);
        EXPECT_EQ(timesPlayed("aad_int_variable"), cues + 1);
        ASSERT_EQ(layer->getChildren().size(), 1u);
        EXPECT_EQ(layer->getChildren()[0]->getPositionY(), tall ? 80.0f : 0.0f);
        layer->removeFromParent();
    }
}

TEST_F(LightningTest, EachStrikeShowsAtItsPointForAboutHalfASecond) {
    openOnBoard();
    const engine::Vec2 points[] = {{200, 500}, {460, 820}};
    lightning->strikeAt(points[0]);
    advance(1.0 / 3.0);
    lightning->strikeAt(points[1]);
    EXPECT_EQ(timesPlayed("aad_inv_sequential"), 2);
    auto shown = strikes(lightning);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getPosition(), points[0]);
    EXPECT_EQ(shown[1]->getPosition(), points[1]);
    // The first leaves 0.55 s after its strike, the second 1/3 s later.
    advance(0.2);
    ASSERT_EQ(strikes(lightning).size(), 2u);
    // The first strike is now 0.583 s old and past its 0.55 s, while the second is only 0.25 s
    // old.
    advance(0.05);
    shown = strikes(lightning);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getPosition(), points[1]);
    // Brings the second strike to 0.59 s.
    advance(0.34);
    EXPECT_TRUE(strikes(lightning).empty());
}

TEST_F(LightningTest, StrikeShakesTheBoardAndPutsItBack) {
    openOnBoard();
    engine::Node* boardNode = game->boardNode();
    ASSERT_EQ(boardNode->getPosition(), engine::Vec2(0, 0));
    lightning->strikeAt({300, 600});
    int moved = 0;
    for (int i = 0; i < 30; ++i) {
        advance(1.0 / 12.0);
        const engine::Vec2 p = boardNode->getPosition();
        EXPECT_LE(std::abs(p.x), 10.0f);
        EXPECT_LE(std::abs(p.y), 10.0f);
        if (p.x != 0 || p.y != 0) ++moved;
    }
    // A sample may find the board exactly at its origin, so 21 moved samples out of 30 are enough.
    EXPECT_GT(moved, 20);
    // Thirty steps and a last one of 1/12 s each: about 2.58 s.
    EXPECT_NE(lightning->getChildByName(LayerLightning::kShakeName), nullptr);
    // 2.5 s have passed, so this reaches 2.62 s, just beyond the last step.
    advance(0.12);
    EXPECT_EQ(boardNode->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(lightning->getChildByName(LayerLightning::kShakeName), nullptr);
}

TEST_F(LightningTest, ShakeOutlivesNoPlayLayer) {
    openOnBoard();
    lightning->strikeAt({300, 600});
    advance(0.5);
    // The play layer goes (and the lightning layer with it) while the board shakes.
    LayerLightning* alone = LayerLightning::create();
    ASSERT_NE(alone, nullptr);
    // Added to the scene, not to the play layer, so it survives the removal below and can strike
    // with no board present.
    scene()->addChild(alone);
    game->removeFromParent();
    game = nullptr;
    EXPECT_EQ(LayerMahjongGame::instance, nullptr);
    alone->strikeAt({100, 100});
    advance(3.0);
    EXPECT_EQ(alone->getChildByName(LayerLightning::kShakeName), nullptr);
    EXPECT_TRUE(strikes(alone).empty());
}

}  // namespace
