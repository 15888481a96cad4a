/*
 * Checks where the default camera stands and that actions move nodes in depth as well as in the
 * plane. Actions are started on a node, time is advanced, and the position is read from the node
 * or, for the camera, from the renderer after a render.
 */
#include <cmath>
#include <utility>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/renderer.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

using CameraTest = EngineTest;

TEST_F(CameraTest, TheDefaultCameraLooksAtTheMiddleOfTheVisibleArea) {
    Size visible = Director::instance().getVisibleSize();
    Vec3 home = scene()->getDefaultCamera()->getPosition3D();
    EXPECT_EQ(home.x, visible.width / 2);
    EXPECT_EQ(home.y, visible.height / 2);
    // This is the distance at which a 60 degree vertical view just spans the visible height; a
    // height of 1280 would give 640 / 0.577, about 1108.5.
    EXPECT_NEAR(home.z, visible.height / 2 / std::tan(3.14159265358979 / 6), 1e-3);
    // The camera is not a child: it draws nothing and takes no touch.
    EXPECT_EQ(scene()->getDefaultCamera()->getParent(), nullptr);
}

TEST_F(CameraTest, AMoveWithCubicInOutReachesItsDepthAtExactTimes) {
    Node* camera = scene()->getDefaultCamera();
    // A copy, since the camera's own position changes during the move.
    Vec3 home = camera->getPosition3D();
    camera->runAction(EaseCubicInOut::create(MoveTo::create(1.5f, Vec3(home.x, home.y, home.z - 300))));
    // (seconds since the start, fraction of the way)
    const std::pair<double, float> checkpoints[] = {{0.3, 0.032f}, {0.75, 0.5f}, {1.2, 0.968f}, {1.5, 1}};
    // Turns the absolute checkpoint times into steps. At 0.3 s the move is 0.2 done, and 4 * 0.2^3
    // gives 0.032, or 9.6 of the 300 units.
    double at = 0;
    for (auto [time, fraction] : checkpoints) {
        advance(time - at);
        at = time;
        Renderer::instance().render();
        const Vec3& seen = Renderer::instance().cameraPosition();
        EXPECT_NEAR(seen.z, home.z - 300 * fraction, 1e-2) << time;
        EXPECT_EQ(seen.x, home.x);
        EXPECT_EQ(seen.y, home.y);
    }
    EXPECT_EQ(camera->getNumberOfRunningActions(), 0u);
    // Back home by a 3D move by, as a result sequence would.
    camera->runAction(MoveBy::create(0.33f, Vec3(0, 0, 300)));
    advance(0.33);
    EXPECT_NEAR(camera->getPositionZ(), home.z, 1e-2);
}

TEST_F(CameraTest, AFlatMoveLeavesTheDepthAlone) {
    Node* n = Node::create();
    n->setPosition3D({10, 20, 30});
    scene()->addChild(n);
    // Both moves run at once, so the flat one must not write back the depth it started from.
    n->runAction(MoveBy::create(1.0f, Vec2(5, 5)));
    n->runAction(MoveBy::create(1.0f, Vec3(0, 0, -10)));
    advance(1.0);
    EXPECT_EQ(n->getPosition3D(), Vec3(15, 25, 20));
}

}  // namespace
