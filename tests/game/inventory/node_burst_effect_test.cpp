/*
 * Predicts the random look and flight of a burst's children by replaying its draws. A test seeds
 * the generator, plays the effect, seeds it again with the same number and takes the draws in the
 * same order, child by child. It then moves time forward and compares scales, positions and the
 * moment things are removed. Changing the number or order of draws in the effect therefore breaks
 * these checks even when the burst looks the same.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/seams.h"
#include "game/inventory/node_burst_effect.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

// Two children on the holder, which carries no custom data.
constexpr const char* kPlainBurst = R"({
  "version": 1,
  "root": { "type": "Node", "name": "plainBurst", "children": [
    { "type": "Node", "name": "contentHolder", "children": [
      { "type": "Sprite", "name": "a", "frame": "effects/spark.png", "position": [10, 0] },
      { "type": "Sprite", "name": "b", "frame": "effects/spark.png", "position": [0, -40] } ] } ] }
})";

// The draws a child takes, in the order the burst takes them.
struct ChildDraws {
    int scale, rotation, opacity, time, endScale, turn, kx, ky;
};
// Must use up exactly as many draws as the effect does for one child, six for a fade and eight for
// a flying burst. One draw too many or too few shifts the values of each later child.
ChildDraws nextDraws(bool flies) {
    ChildDraws d{};
    d.scale = engine::Random::cRand() % 5;
    d.rotation = engine::Random::cRand() % 360;
    d.opacity = engine::Random::cRand() % 127;
    d.time = engine::Random::cRand() % 6;
    d.endScale = engine::Random::cRand() % 6;
    d.turn = engine::Random::cRand() % 20;
    // A fade burst stops after six draws, and kx and ky keep the zero from the initialiser.
    if (flies) {
        d.kx = engine::Random::cRand() % 5;
        d.ky = engine::Random::cRand() % 5;
    }
    return d;
}

class BurstEffectTest : public EngineTest {
protected:
    // A missing holder gives an empty list, so the size assertion fails instead of a null pointer
    // being followed.
    std::vector<engine::Node*> children(const BurstEffectBase* effect) {
        return effect->holder() ? effect->holder()->getChildren() : std::vector<engine::Node*>{};
    }
};

// Keys may come in any order and missing ones keep their defaults. In "time*soon*colour*3" the
// word reads as time 0, not as the default 1, and the unknown key is skipped with its number. A
// key without a number, as in "start", changes nothing.
TEST_F(BurstEffectTest, CustomDataReadsPairsOfKeyAndNumber) {
    struct Case {
        const char* text;
        float start, end, time, distance;
    } cases[] = {
        {"", 30, 0, 1, 50},
        {"start*45*end*5", 45, 5, 1, 50},
        {"distance*12.5*time*20*start*100*end*40", 100, 40, 20, 12.5f},
        {"time*soon*colour*3", 30, 0, 0, 50},
        {"start", 30, 0, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BurstParameters p = BurstParameters::parse(c.text);
        EXPECT_FLOAT_EQ(p.start, c.start);
        EXPECT_FLOAT_EQ(p.end, c.end);
        EXPECT_FLOAT_EQ(p.time, c.time);
        EXPECT_FLOAT_EQ(p.distance, c.distance);
    }
}

TEST_F(BurstEffectTest, WithoutCustomDataTheBurstUsesTheDefaultsAndRemovesItself) {
    writeAsset("layouts/plain_burst.json", kPlainBurst);
    // The seed has to be set before play, which takes the draws while it creates the burst.
    engine::Random::cSeed(77);
    NodeFadeBurstEffect* effect = NodeFadeBurstEffect::play("plain_burst.csb", scene());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), scene());
    const BurstParameters& p = effect->parameters();
    EXPECT_FLOAT_EQ(p.start, 30);
    EXPECT_FLOAT_EQ(p.end, 0);
    EXPECT_FLOAT_EQ(p.time, 1);
    EXPECT_FLOAT_EQ(p.distance, 50);

    // Plain pointers, usable only until the children's runs end and they leave the holder; nothing
    // below reads them after that.
    const std::vector<engine::Node*> kids = children(effect);
    ASSERT_EQ(kids.size(), 2u);
    engine::Random::cSeed(77);
    float longest = 0;
    for (engine::Node* child : kids) {
        const ChildDraws d = nextDraws(false);
        // The base is half the start percentage: start 30 gives 0.15, and draws of 0 to 4 raise it
        // to at most 0.35.
        EXPECT_FLOAT_EQ(child->getScale(), 0.15f + 0.05f * static_cast<float>(d.scale));
        EXPECT_FLOAT_EQ(child->getRotation(), static_cast<float>(d.rotation));
        EXPECT_EQ(child->getOpacity(), 128 + d.opacity);
        // A run lasts one frame plus 0.05 s per step, so the largest draw, 5, gives about 0.267 s.
        longest = std::max(longest, 1.0f / 60 + 0.05f * static_cast<float>(d.time));
    }
    const engine::Vec2 b = kids[1]->getPosition();
    advance(0.01);
    EXPECT_EQ(kids[1]->getPosition(), b) << "a fade burst does not move its children";

    // Even the longest run ends before the effect goes at about 0.317 s, so there is a moment when
    // the holder is empty and the effect is still on the scene.
    advance(longest + 0.01);
    EXPECT_EQ(effect->holder()->getChildrenCount(), 0u) << "every child is gone after its run";
    EXPECT_EQ(effect->getParent(), scene());
    // One frame and 0.3 s after the start.
    advance(1.0 / 60 + 0.3 - longest);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(BurstEffectTest, TheBurstThrowsItsChildrenOutAlongTheirRays) {
    // The shipped sparkles: start 60, end 10, 12 frames, distance 80; children at (40, 0), (0, 40),
    // (-20, -20) and (30, -30), the farthest 42 away.
    engine::Random::cSeed(5);
    NodeBurstEffect* effect = NodeBurstEffect::play("effects/burst_sparkles.csb", scene());
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->parameters().start, 60);
    EXPECT_FLOAT_EQ(effect->parameters().distance, 80);
    const std::vector<engine::Node*> kids = children(effect);
    ASSERT_EQ(kids.size(), 4u);

    engine::Random::cSeed(5);
    std::vector<ChildDraws> draws;
    // All draws are taken before any is used, since the last child's values come after those of
    // the three before it.
    for (std::size_t i = 0; i < kids.size(); ++i) draws.push_back(nextDraws(true));
    EXPECT_FLOAT_EQ(kids[0]->getScale(), 0.3f + 0.05f * static_cast<float>(draws[0].scale));

    // Half-way through the shorter run of the first and the last child (each run is a whole number of
    // frames: 12 and 3 more per step).
    const int frames0 = 12 + 3 * draws[0].time;
    const int frames3 = 12 + 3 * draws[3].time;
    // With time draws of 2 and 4 the runs are 18 and 24 frames, half is 9, and the children are
    // 0.5 and 0.375 of the way along.
    const int half = std::min(frames0, frames3) / 2;
    for (int f = 0; f < half; ++f) frame();
    const float t0 = static_cast<float>(half) / static_cast<float>(frames0);
    const float t3 = static_cast<float>(half) / static_cast<float>(frames3);
    // (40, 0): h = 40, the whole part of 42 / 40 x 0.8 x 80 + 40 = 104.
    const float targetX = (0.5f + 0.1f * static_cast<float>(draws[0].kx)) * 104.0f;
    // With kx 2 the target is 0.7 x 104 = 72.8, so half-way the child is at 56.4.
    EXPECT_NEAR(kids[0]->getPositionX(), 40.0f + (targetX - 40.0f) * t0, 0.05f);
    EXPECT_NEAR(kids[0]->getPositionY(), 0.0f, 0.001f);
    // (30, -30): h = 42, the whole part of 1 x 0.8 x 80 + 42 = 106 along the diagonal, each axis with
    // its own k.
    const float ray = 1.0f / std::sqrt(2.0f);
    // The target counts from the holder's origin, not from where the child starts, which is why
    // the start of 30 is subtracted below.
    const float targetDX = ray * (0.5f + 0.1f * static_cast<float>(draws[3].kx)) * 106.0f;
    const float targetDY = -ray * (0.5f + 0.1f * static_cast<float>(draws[3].ky)) * 106.0f;
    EXPECT_NEAR(kids[3]->getPositionX(), 30.0f + (targetDX - 30.0f) * t3, 0.05f);
    EXPECT_NEAR(kids[3]->getPositionY(), -30.0f + (targetDY + 30.0f) * t3, 0.05f);

    // The longest run is 12 + 15 frames, 0.45 s, and the burst goes at 0.5 s. This wait alone
    // covers that, on top of the frames already stepped.
    advance(0.2 + 0.25 + 0.05);
    EXPECT_EQ(scene()->getChildrenCount(), 0u) << "removed 12 frames and 0.3 s after the start";
}

// Both kinds answer null instead of a burst without a parent, so a caller has to check the result.
TEST_F(BurstEffectTest, NoParentNoBurst) {
    EXPECT_EQ(NodeBurstEffect::play("effects/burst_sparkles.csb", nullptr), nullptr);
    EXPECT_EQ(NodeFadeBurstEffect::play("effects/burst_sparkles.csb", nullptr), nullptr);
}

}  // namespace
