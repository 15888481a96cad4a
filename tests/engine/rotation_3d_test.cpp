/*
 * Checks rotation about three axes, as set directly on a node and as driven by actions. The z
 * angle doubles as the flat rotation, while x and y are stored beside it. Actions interpolate the
 * angles as plain numbers, so several turns are run through in full and not cut to the shortest
 * way. The table gives a probe during the action and an exact end, and both an action and its
 * clone must meet them.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/easing.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class Rotation3DTest : public EngineTest {
protected:
    Node* addNode() {
        Node* n = Node::create();
        scene()->addChild(n);
        return n;
    }
};

void expectNear(const Vec3& got, const Vec3& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(Rotation3DTest, TheZAngleIsTheTwoDimensionalRotation) {
    Node* n = addNode();
    n->setRotation3D({10, 20, 30});
    EXPECT_EQ(n->getRotation(), 30);
    n->setRotation(-45);
    EXPECT_EQ(n->getRotation3D(), Vec3(10, 20, -45));
    // x and y are only recorded: the flat transform turns by z alone.
    Node* flat = addNode();
    flat->setRotation(-45);
    // The two nodes share z = -45 and differ in x and y, so equal matrices show that those two
    // angles have no part in the transform.
    const AffineTransform a = n->nodeToParentTransform(), b = flat->nodeToParentTransform();
    EXPECT_FLOAT_EQ(a.a, b.a);
    EXPECT_FLOAT_EQ(a.b, b.b);
    EXPECT_FLOAT_EQ(a.c, b.c);
    EXPECT_FLOAT_EQ(a.d, b.d);
}

TEST_F(Rotation3DTest, RotateActionsTurnEachAxisOnItsOwnWithoutWrapping) {
    // Easing replaces the fraction of time done: half way through, sine ease-out gives sin(45°),
    // about 0.707, of the change.
    const float sineHalf = static_cast<float>(std::sin(std::numbers::pi / 4));  // sine ease-out at 0.5
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        float probeAt;  // seconds after the start
        Vec3 atProbe;
        float duration;
        Vec3 end;
    };
    // Every node starts at (10, 20, 30).
    const std::vector<Case> cases = {
        {"RotateTo past six turns", [] { return RotateTo::create(2, Vec3(2160 + 90, 1440, -30)); }, 1,
         {1130, 730, 0}, 2, {2250, 1440, -30}},
        {"RotateBy", [] { return RotateBy::create(2, Vec3(360, 0, 720)); }, 0.5f, {100, 20, 210}, 2,
         {370, 20, 750}},
        {"RotateTo under sine ease-out",
         [] { return EaseSineOut::create(RotateTo::create(1.4f, Vec3(2160, 1440, 1440))); }, 0.7f,
         {10 + 2150 * sineHalf, 20 + 1420 * sineHalf, 30 + 1410 * sineHalf}, 1.4f, {2160, 1440, 1440}},
        {"RotateBy under sine ease-out", [] { return EaseSineOut::create(RotateBy::create(1, Vec3(0, -720, 0))); },
         0.5f, {10, 20 - 720 * sineHalf, 30}, 1, {10, -700, 30}},
        {"in a sequence",
         [] { return Sequence::create({RotateBy::create(1, Vec3(90, 0, 0)), RotateTo::create(1, Vec3(0, 180, 0))}); },
         1.5f, {50, 100, 15}, 2, {0, 180, 0}},
        {"in a spawn",
         [] { return Spawn::create({RotateTo::create(2, Vec3(410, 20, 30)), MoveBy::create(1, {5, 5})}); }, 1,
         {210, 20, 30}, 2, {410, 20, 30}},
        // One angle turns the flat rotation only.
        {"flat RotateTo", [] { return RotateTo::create(1, 90.0f); }, 0.5f, {10, 20, 60}, 1, {10, 20, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* nodes[2] = {addNode(), addNode()};
        for (Node* n : nodes) n->setRotation3D({10, 20, 30});
        FiniteTimeAction* original = c.make();
        ASSERT_NE(original, nullptr);
        nodes[0]->runAction(original);
        // The clone is taken after the original was handed to a node, so it must start afresh from
        // its own node's angles.
        nodes[1]->runAction(original->clone());
        advance(c.probeAt);
        for (Node* n : nodes) {
            expectNear(n->getRotation3D(), c.atProbe, 0.05f);
            // A sequence or spawn counts as one running action, whatever it holds.
            EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        }
        advance(c.duration - c.probeAt);
        for (Node* n : nodes) {
            // The end is compared exactly: the last step has to land on the target without
            // rounding left over from the frames.
            EXPECT_EQ(n->getRotation3D(), c.end);
            EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        }
    }
}

}  // namespace
