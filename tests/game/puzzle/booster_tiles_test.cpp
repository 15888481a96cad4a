/*
 * Opens the layer that flies booster tiles onto the board and steps the engine clock by fractions
 * of a second, checking the state between steps. Every test goes through the fixture's open(),
 * which puts the layer into the scene, then calls flyIn and reads the tile, its streak and the
 * landing effect back from the node tree. Sounds are judged by the played-file log. The steps are
 * chosen to fall just before and just after a deadline, so changing a duration in the layer means
 * changing the steps here.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/effects.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/puzzle/layer_add_booster_tiles.h"
#include "game/puzzle/mahjong_tile.h"
#include "game/services/display_helpers.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

// Matches the whole path, so a cue counts only when played from the light folder as an .ogg file.
int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

// Looks at direct children only, and the dynamic_cast counts subclasses of T too.
template <class T>
int countChildren(const engine::Node* parent) {
    int n = 0;
    for (const auto& c : parent->getChildren())
        if (dynamic_cast<const T*>(c)) ++n;
    return n;
}

class BoosterTilesTest : public EngineTest {
protected:
    // Returns null when creation fails, so callers assert on the result before using it. Once
    // added, the layer belongs to the scene.
    LayerAddBoosterTiles* open() {
        LayerAddBoosterTiles* layer = LayerAddBoosterTiles::create();
        if (layer) scene()->addChild(layer, 0, LayerAddBoosterTiles::kNodeName);
        return layer;
    }
};

TEST_F(BoosterTilesTest, OpensItsPanelAndCuesAfterOneSecond) {
    for (bool tall : {false, true}) {
        setTallScreen(tall ? 1 : 0);
        LayerAddBoosterTiles* layer = open();
        ASSERT_NE(layer, nullptr);
        engine::Node* root = layer->getChildByName("addBoosterTiles");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getPositionY(), tall ? 80.0f : 0.0f);
        // On a tall screen the slots rise with the panel: 230 + 80 = 310.
        const engine::Vec2 slot0 = layer->slotStart(0), slot1 = layer->slotStart(1);
        EXPECT_LT(slot0.x, slot1.x);
        EXPECT_EQ(slot0.y, tall ? 310.0f : 230.0f);
        layer->removeFromParent();
    }
    setTallScreen(0);
    open();
    // Counting from a baseline keeps the check independent of anything played earlier in the test.
    const int before = timesPlayed("aad_int_northeast");
    // 0.95 s falls just short of the one-second cue, and the further 0.1 s makes 1.05 s, just past
    // it.
    advance(0.95);
    EXPECT_EQ(timesPlayed("aad_int_northeast"), before);
    advance(0.1);
    EXPECT_EQ(timesPlayed("aad_int_northeast"), before + 1);
}

TEST_F(BoosterTilesTest, SlotImagesShowTheFrameGiven) {
    LayerAddBoosterTiles* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int slot : {0, 1}) {
        layer->setSlotImage(slot, "template/french/holiday/may_shout.png");
        ASSERT_NE(layer->slotImage(slot), nullptr);
        EXPECT_EQ(layer->slotImage(slot)->getSpriteFrameName(), "template/french/holiday/may_shout.png");
    }
    EXPECT_EQ(layer->slotImage(2), nullptr);
    EXPECT_EQ(layer->slotImage(-1), nullptr);
}

TEST_F(BoosterTilesTest, TileFliesFromItsSlotToTheTargetInOneSecond) {
    LayerAddBoosterTiles* layer = open();
    ASSERT_NE(layer, nullptr);
    const engine::Vec2 start = layer->slotStart(1);
    const engine::Vec2 target(600, 900);
    // The Ref keeps the tile alive after the layer drops it on landing; the checks at the end
    // still read its parent, position and scale.
    engine::Ref<NodeMahjongTile> tile = NodeRocketTile::create();
    layer->flyIn(1, target, tile.get());
    EXPECT_EQ(timesPlayed("aad_cla_process"), 1);
    EXPECT_EQ(tile->getParent(), layer);
    EXPECT_EQ(tile->getPosition(), start);
    EXPECT_FLOAT_EQ(tile->getScale(), 0.35f);

    ASSERT_EQ(countChildren<engine::MotionStreak>(layer), 1);
    engine::MotionStreak* streak = nullptr;
    for (const auto& c : layer->getChildren())
        if (auto* s = dynamic_cast<engine::MotionStreak*>(c)) streak = s;
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 0.7f);
    EXPECT_FLOAT_EQ(streak->getMinSegment(), 5.0f);
    EXPECT_FLOAT_EQ(streak->getStrokeWidth(), 30.0f);
    EXPECT_EQ(streak->getTextureFile(), "pop/year/terr_prime.png");
    EXPECT_TRUE(streak->isAdditive());

    // Half way, the scale must lie strictly between the 0.35 it starts with and the 0.5 it lands
    // with, and the streak must sit exactly on the tile.
    advance(0.5);
    EXPECT_EQ(tile->getParent(), layer);
    EXPECT_GT(tile->getScale(), 0.35f);
    EXPECT_LT(tile->getScale(), 0.5f);
    EXPECT_TRUE(streak->isVisible());
    EXPECT_EQ(streak->getPosition(), tile->getPosition());
    EXPECT_EQ(timesPlayed("aad_sci_clique"), 0);

    // Measured from the start read before the flight, since the tile's own position changes with
    // each step.
    const float whole = (target - start).length();
    advance(0.4);
    EXPECT_EQ(tile->getParent(), layer);
    EXPECT_LT((target - tile->getPosition()).length(), 0.2f * whole);
    EXPECT_LT(tile->getScale(), 0.5f);

    // 0.5 + 0.4 + 0.1 reaches the full second: the tile leaves the layer but keeps the target
    // position, and the streak goes with the landing.
    advance(0.1);
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(tile->getPosition(), target);
    EXPECT_FLOAT_EQ(tile->getScale(), 0.5f);
    EXPECT_EQ(countChildren<engine::MotionStreak>(layer), 0);
    EXPECT_EQ(timesPlayed("aad_sci_clique"), 1);
    engine::Node* effect = layer->getChildByName("tileLanding");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getPosition(), target);
    EXPECT_FLOAT_EQ(effect->getScale(), 1.5f);
    // The landing effect lasts 30 frames.
    advance(0.45);
    EXPECT_NE(layer->getChildByName("tileLanding"), nullptr);
    advance(0.1);
    EXPECT_EQ(layer->getChildByName("tileLanding"), nullptr);
}

TEST_F(BoosterTilesTest, TargetLeftOfTheSlotTakesTheMirroredCurve) {
    // The slots stand mirrored about the panel's centre, so mirrored targets give mirrored flights.
    LayerAddBoosterTiles* layer = open();
    ASSERT_NE(layer, nullptr);
    const engine::Vec2 s0 = layer->slotStart(0), s1 = layer->slotStart(1);
    ASSERT_EQ(s0.y, s1.y);
    const float centre = (s0.x + s1.x) / 2;
    const engine::Vec2 rightTarget(s0.x + 300, s0.y + 600);
    // Reflecting rightTarget about the centre gives this point: 2 * centre - (s0.x + 300) equals
    // s1.x - 300.
    const engine::Vec2 leftTarget(s1.x - 300, s1.y + 600);
    engine::Ref<engine::Node> right = engine::Node::create(), left = engine::Node::create();
    layer->flyIn(0, rightTarget, right.get());
    layer->flyIn(1, leftTarget, left.get());
    // Samples at 0.25, 0.5 and 0.75 s. A sample at 1 s would find both nodes on their targets,
    // where the bend is zero.
    for (int step = 0; step < 3; ++step) {
        advance(0.25);
        SCOPED_TRACE(step);
        EXPECT_NEAR(right->getPositionX() - centre, -(left->getPositionX() - centre), 0.01f);
        EXPECT_NEAR(right->getPositionY(), left->getPositionY(), 0.01f);
        // Both bend out of the straight line, the right flight to the right of its way (clockwise).
        const engine::Vec2 d = rightTarget - s0, p = right->getPosition() - s0;
        // The cross product is zero on the straight line and negative to the right of it. With d =
        // (300, 600), a point p = (160, 300) gives 90000 - 96000 = -6000. The bound of -1000 is a
        // sideways distance of about 1.5 units, enough to rule out rounding.
        EXPECT_LT(d.x * p.y - d.y * p.x, -1000.0f);
    }
}

TEST_F(BoosterTilesTest, OnlySlotsZeroAndOneFly) {
    LayerAddBoosterTiles* layer = open();
    ASSERT_NE(layer, nullptr);
    const std::size_t children = layer->getChildren().size();
    for (int slot : {2, -1, 7}) {
        engine::Ref<engine::Node> tile = engine::Node::create();
        layer->flyIn(slot, {100, 100}, tile.get());
        EXPECT_EQ(tile->getParent(), nullptr) << slot;
    }
    // A null tile is ignored even for a valid slot. The unchanged child count also shows that no
    // streak was left behind by the refused calls.
    layer->flyIn(0, {100, 100}, nullptr);
    EXPECT_EQ(layer->getChildren().size(), children);
    EXPECT_EQ(timesPlayed("aad_cla_process"), 0);
}

TEST_F(BoosterTilesTest, TileWithAParentIsNotTakenAndATileTakenInFlightStaysWithItsTaker) {
    LayerAddBoosterTiles* layer = open();
    ASSERT_NE(layer, nullptr);
    engine::Node* board = engine::Node::create();
    scene()->addChild(board);
    engine::Node* placed = engine::Node::create();
    board->addChild(placed);
    layer->flyIn(0, {100, 100}, placed);
    EXPECT_EQ(placed->getParent(), board);
    EXPECT_TRUE(engine::Log::contains("already has a parent"));

    engine::Ref<engine::Node> tile = engine::Node::create();
    layer->flyIn(0, {500, 700}, tile.get());
    // Taken at 0.9 s, before the landing. The flight still ends with its cue at 1 s, but must not
    // pull the tile away from its new parent.
    advance(0.9);
    reparentNode(tile.get(), board);
    advance(0.2);
    EXPECT_EQ(tile->getParent(), board);
    EXPECT_EQ(timesPlayed("aad_sci_clique"), 1);
}

}  // namespace
