/*
 * Runs physics worlds frame by frame and compares node positions, body state and Box2D's own
 * objects with expected values. A node carries its body into the world when it is added to a
 * running scene; stepping then moves dynamic bodies and their nodes, while a kinematic body is
 * driven by its node. The world tests that loop over a table build a fresh scene per case, so step
 * counts and bodies start from nothing. Lengths here are points and angles clockwise degrees,
 * where Box2D has metres, 32 points to one, and counter-clockwise radians.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/physics.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

// Gives the tests a running scene, board_, whose world pulls down at 500 points per second
// squared. Tests that need other gravity or a clean step count run a scene of their own in its
// place.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        board_ = Scene::createWithPhysics();
        board_->getPhysicsWorld()->setGravity({0, -500});
        runScene(board_);
    }
    PhysicsWorld& world() { return *board_->getPhysicsWorld(); }

    // The body is attached before the node joins the scene, so place, tag and body settings are
    // all there when the world takes the body in.
    Node* addBody(PhysicsBody* body, Vec2 at, int tag = -1) {
        Node* n = Node::create();
        n->setPosition(at);
        n->setTag(tag);
        n->setPhysicsBody(body);
        board_->addChild(n);
        return n;
    }
    // Tag 0 marks a ball, which lets the contact test tell it from a peg tagged 7. The radius of 8
    // is behind the resting heights: on a bar at 400 a ball settles at 408.
    Node* addBall(Vec2 at, float restitution = 0.5f) {
        return addBody(PhysicsBody::createCircle(8, {1, restitution, 0.5f}), at, 0);
    }

    Scene* board_ = nullptr;
};

// A small board of pegs; the ball is dropped from above and every frame's place is recorded.
std::vector<Vec2> dropOnPegs(Scene* board) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            Node* peg = Node::create();
            // Odd rows are shifted by half a gap: rows 0 and 2 have pegs at x 200 to 360, rows 1
            // and 3 at 220 to 380.
            peg->setPosition(200 + col * 40 + (row % 2) * 20, 500 - row * 50);
            auto* body = PhysicsBody::createCircle(5, {1, 0.8f, 0.5f});
            body->setDynamic(false);
            peg->setPhysicsBody(body);
            board->addChild(peg);
        }
    Node* ball = Node::create();
    // Ball and peg touch at a distance of 8 + 5 = 13. At x 263 the ball clears the top row, whose
    // nearest peg is 17 away at 280, then meets the peg at 260 in the second row 3 points off
    // centre and is thrown sideways.
    ball->setPosition(263, 620);
    // Box2D's default mixing takes the larger restitution of the two shapes, so 1.1 wins over the
    // pegs' 0.8. Bounces gain speed, and a tiny difference between two runs would soon show.
    ball->setPhysicsBody(PhysicsBody::createCircle(8, {6, 1.1f, 0.5f}));
    board->addChild(ball);
    std::vector<Vec2> path;
    for (int i = 0; i < 180; ++i) {
        Director::instance().step(1.0f / 60);
        path.push_back(ball->getPosition());
    }
    return path;
}

// Plays the same drop in two separate worlds and compares the paths with exact equality, not a
// tolerance, so a difference in the last bit of one frame fails.
TEST_F(PhysicsTest, TwoRunsOfOneDropAreBitIdentical) {
    std::vector<Vec2> first = dropOnPegs(board_);
    // The second drop needs a new scene: the first still holds its own pegs and ball, which would
    // get in the way.
    Scene* again = Scene::createWithPhysics();
    again->getPhysicsWorld()->setGravity({0, -500});
    runScene(again);
    std::vector<Vec2> second = dropOnPegs(again);
    // Equal lengths are asserted first because the loop indexes both paths by the size of the
    // first.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].x, second[i].x) << "frame " << i;
        ASSERT_EQ(first[i].y, second[i].y) << "frame " << i;
    }
    // The pegs turned it aside: a drop that met nothing would come straight down.
    EXPECT_NE(first.back().x, 263.0f);
}

TEST_F(PhysicsTest, AFreeFallFollowsTheFixedStepAtThePointsToMetresRatio) {
    Node* ball = addBall({100, 1000});
    advance(1.0);
    EXPECT_EQ(world().steps(), 60);
    // Semi-implicit Euler over 60 steps: g h² (1 + 2 + … + 60) = 500 * 1830 / 3600 points.
    EXPECT_NEAR(ball->getPositionY(), 1000 - 500.0 * 1830 / 3600, 0.05);
    // The speed after 60 steps is exact in this scheme, 60 * 500 / 60 = 500, whereas the fall of
    // about 254.2 points is a little more than the 250 of the continuous formula.
    EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().y, -500, 0.01);
}

// Steps are 1/60 s long, and time short of a whole step is carried to the next frame. Two frames
// of 0.025 s are 1.5 steps each: the first runs one step and keeps half, the second runs two,
// which makes three.
TEST_F(PhysicsTest, LongFramesTakeWholeStepsFromTheAccumulator) {
    struct Case {
        std::vector<float> frames;
        long steps;
    };
    const Case cases[] = {
        {{1.0f / 30}, 2},
        {{1.0f / 60}, 1},
        {{1.0f / 120}, 0},
        {{1.0f / 120, 1.0f / 120}, 1},
        {{0.05f}, 3},
        {{0.025f, 0.025f}, 3},
    };
    for (const Case& c : cases) {
        // A new world per case starts its step counter at zero, so the expected counts need no
        // subtraction.
        Scene* s = Scene::createWithPhysics();
        runScene(s);
        for (float dt : c.frames) frame(dt);
        EXPECT_EQ(s->getPhysicsWorld()->steps(), c.steps) << c.frames.size() << " frames of " << c.frames[0];
    }
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirNodesByVelocity) {
    auto* body = PhysicsBody::createEdgeBox({40, 40});
    // A kinematic body ignores gravity and is moved by its velocity, so the world has to derive
    // that velocity from how far the node's actions carried it. A body simply set in place would
    // have no speed to pass on to a ball it hits.
    body->setType(BodyType::Kinematic);
    Node* square = addBody(body, {300, 300});
    square->runAction(MoveBy::create(1.0f, {64, 0}));
    square->runAction(RotateBy::create(1.0f, 90));
    advance(0.5);
    // Half way: the body moves at the node's speed (2 m/s, a quarter turn a second clockwise), not by jumps.
    EXPECT_NEAR(body->getVelocity().x, 64, 0.01);
    EXPECT_NEAR(body->getAngularVelocity(), 90, 0.01);
    EXPECT_NEAR(body->getPosition().x, 332, 0.01);
    advance(0.5);
    b2Body* b = world().box2d()->GetBodyList();
    EXPECT_NEAR(body->getPosition().x, 364, 0.01);
    EXPECT_NEAR(body->getPosition().y, 300, 0.01);
    // The sign turns over on the way to Box2D: 90 degrees clockwise on the node is minus a quarter
    // turn, in radians, on the body.
    EXPECT_NEAR(b->GetAngle(), -std::numbers::pi / 2, 1e-4);
    // The node is not moved back by its body.
    EXPECT_EQ(square->getPositionX(), 364);
}

// Two full turns take the angle past 180 degrees several times. The easing is steepest half way,
// at three times the mean 360 degrees a second, which is 1080, or 18 degrees a step. A step that
// wrapped would show up as a large backward speed.
TEST_F(PhysicsTest, ATurningKinematicBodyUnwrapsItsAngle) {
    auto* body = PhysicsBody::createEdgeBox({40, 40});
    body->setType(BodyType::Kinematic);
    Node* square = addBody(body, {300, 300});
    square->runAction(EaseCubicInOut::create(RotateBy::create(2.0f, 720)));
    double sum = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        // Speed times the step length gives the degrees turned in this frame, so the sum is the
        // whole angle travelled and not just where the body ended.
        sum += body->getAngularVelocity() / 60;
    }
    // Two whole turns clockwise, every step of them, never a jump back across ±180.
    EXPECT_NEAR(sum, 720, 0.1);
    EXPECT_NEAR(world().box2d()->GetBodyList()->GetAngle(), -4 * std::numbers::pi, 1e-3);
}

TEST_F(PhysicsTest, EdgesStopBallsFromEitherSide) {
    // One bar across the board; one ball comes up from below, one falls from above.
    addBody(PhysicsBody::createEdgeChain({{-200, 0}, {200, 0}}, {1, 0.0f, 0.5f}), {300, 400});
    Node* below = addBall({200, 300}, 0);
    // Without gravity the ball keeps its 400 points a second until it meets the bar, so it is the
    // bar that holds it below 400 and not a fall back. Both balls and the bar have restitution 0,
    // so neither should bounce away.
    below->getPhysicsBody()->setGravityEnabled(false);
    below->getPhysicsBody()->setVelocity({0, 400});
    Node* above = addBall({400, 500}, 0);
    advance(1.5);
    EXPECT_LT(below->getPositionY(), 400);
    EXPECT_GT(above->getPositionY(), 400);
    EXPECT_NEAR(above->getPositionY(), 408, 1.0);  // resting on the bar
}

TEST_F(PhysicsTest, ContactsAreQueuedAndHandedOnAfterTheStep) {
    auto* peg = PhysicsBody::createCircle(10, {1, 0.8f, 0.5f});
    peg->setDynamic(false);
    Node* pegNode = addBody(peg, {300, 300}, 7);
    Node* ball = addBall({300, 340});
    // One side asking is enough for a report: the peg's own test mask is left alone.
    ball->getPhysicsBody()->setContactTestBitmask(1);
    std::vector<std::pair<int, int>> seen;
    // Starts as true so that the check below fails if the handler is not called at all.
    bool locked = true;
    world().addContactHandler(board_, [&](const PhysicsContact& c) {
        seen.emplace_back(c.nodeA->getTag(), c.nodeB->getTag());
        locked = world().box2d()->IsLocked();
        // Box2D forbids this inside its step; here it is safe.
        pegNode->removeFromParent();
    });
    advance(1.0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(locked);
    // Which of the two bodies comes as nodeA is not fixed by the test, so the tags are compared as
    // smaller and larger.
    EXPECT_EQ(std::min(seen[0].first, seen[0].second), 0);
    EXPECT_EQ(std::max(seen[0].first, seen[0].second), 7);
    // The peg's body went with its node, which leaves the ball alone in the world.
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_LT(ball->getPositionY(), 280);  // the peg has gone and the ball fell on
}

// A contact is reported when one body's test mask shares a bit with the other's category. In the
// fourth case the peg asks for 1 and the ball is 2, which share nothing; in the last it asks for
// 3, which contains 2.
TEST_F(PhysicsTest, ContactTestMasksChooseWhatReachesTheHandler) {
    struct Case {
        uint32_t ballCategory, ballTest, pegCategory, pegTest;
        bool reported;
    };
    const Case cases[] = {
        {0xffff, 1, 0xffff, 0, true},   // the ball asks
        {0xffff, 0, 0xffff, 1, true},   // the peg asks
        {0xffff, 0, 0xffff, 0, false},  // nobody asks: they still collide
        {2, 0, 0xffff, 1, false},       // the peg asks for a category the ball lacks
        {2, 0, 0xffff, 3, true},
    };
    for (const Case& c : cases) {
        Scene* s = Scene::createWithPhysics();
        s->getPhysicsWorld()->setGravity({0, -500});
        runScene(s);
        auto* pegBody = PhysicsBody::createCircle(10, {1, 0.8f, 0.5f});
        pegBody->setDynamic(false);
        pegBody->setCategoryBitmask(c.pegCategory);
        pegBody->setContactTestBitmask(c.pegTest);
        Node* peg = Node::create();
        peg->setPosition(300, 300);
        peg->setPhysicsBody(pegBody);
        s->addChild(peg);
        auto* ballBody = PhysicsBody::createCircle(8, {1, 0.5f, 0.5f});
        ballBody->setCategoryBitmask(c.ballCategory);
        ballBody->setContactTestBitmask(c.ballTest);
        Node* ball = Node::create();
        ball->setPosition(300, 340);
        ball->setPhysicsBody(ballBody);
        s->addChild(ball);
        int count = 0;
        s->getPhysicsWorld()->addContactHandler(s, [&](const PhysicsContact&) { ++count; });
        // Half a second is enough for the ball to fall 22 points, touch and rebound. With no peg
        // in the way it would be near 275, so a height above 310 shows that they collided even
        // where nothing was reported.
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_EQ(count > 0, c.reported) << c.ballCategory << "/" << c.ballTest << " " << c.pegTest;
        EXPECT_GT(ball->getPositionY(), 310) << "the ball bounced off the peg";
    }
}

// The capped ball gains 500 / 60, about 8.3 points a second, per step and reaches 300 after 36
// steps. Taking the maximum over all frames catches a limit that lets a single step overshoot,
// while the free ball ends near 1000.
TEST_F(PhysicsTest, TheVelocityLimitHoldsAfterEveryStep) {
    Node* capped = addBall({100, 2000});
    capped->getPhysicsBody()->setVelocityLimit(300);
    Node* free = addBall({300, 2000});
    double fastest = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        Vec2 v = capped->getPhysicsBody()->getVelocity();
        fastest = std::max(fastest, std::hypot(double(v.x), double(v.y)));
    }
    EXPECT_NEAR(fastest, 300, 0.01);
    EXPECT_LT(free->getPhysicsBody()->getVelocity().y, -900);
}

// The settings are made before the body enters a world, so they have to be remembered and applied
// when the Box2D body is created.
TEST_F(PhysicsTest, BodiesTakeTheirSettings) {
    auto* body = PhysicsBody::createCircle(8, {6, 1.1f, 0.5f});
    body->setMass(250);
    body->setBullet(true);
    body->setRotationEnabled(false);
    body->setGravityEnabled(false);
    body->setRestitutionThreshold(64);
    Node* ball = addBody(body, {100, 500});
    b2Body* b = world().box2d()->GetBodyList();
    EXPECT_FLOAT_EQ(body->getMass(), 250);
    EXPECT_TRUE(b->IsBullet());
    EXPECT_TRUE(b->IsFixedRotation());
    EXPECT_FLOAT_EQ(b->GetFixtureList()->GetRestitution(), 1.1f);
    // The threshold is a speed and is converted like a length: 64 points a second are 2 metres a
    // second.
    EXPECT_FLOAT_EQ(b->GetFixtureList()->GetRestitutionThreshold(), 2.0f);
    advance(1.0);
    EXPECT_EQ(ball->getPositionY(), 500);  // no gravity
    // After a second at rest a Box2D body can be asleep, so turning gravity on has to set it
    // moving again, not just change a flag.
    body->setGravityEnabled(true);
    advance(0.5);
    EXPECT_LT(ball->getPositionY(), 450);
}

TEST_F(PhysicsTest, APlacedBallStartsOverFromItsNewPlace) {
    Node* ball = addBall({100, 500});
    advance(0.5);
    // Half a second of fall left about 250 points a second. Kept, that speed would add some 4
    // points to the next step and hide the start from rest.
    ball->getPhysicsBody()->setVelocity({});
    ball->getPhysicsBody()->setPosition({65, 121});
    // The node follows at once, before a frame has run.
    EXPECT_EQ(ball->getPosition(), Vec2(65, 121));
    frame();
    EXPECT_NEAR(ball->getPositionY(), 121 - 500.0 / 3600, 1e-3);  // one step of fall from rest
    EXPECT_NEAR(ball->getPositionX(), 65, 1e-4);
}

TEST_F(PhysicsTest, ABodyLeavesTheWorldWithItsNode) {
    Node* ball = addBall({100, 500});
    EXPECT_EQ(world().bodyCount(), 1u);
    // No frame runs between removal and the checks, so the body has to leave both the world's own
    // count and Box2D's list immediately.
    ball->removeFromParent();
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_EQ(world().box2d()->GetBodyCount(), 0);
}

// Every vertex of the body's shapes, in world points.
std::vector<Vec2> worldVertices(const PhysicsBody* body, b2World* world) {
    std::vector<Vec2> out;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        // The user data of a Box2D body holds the address of its PhysicsBody, which is how the
        // matching one is picked out of the world.
        if (reinterpret_cast<const PhysicsBody*>(b->GetUserData().pointer) != body) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            std::vector<b2Vec2> local;
            // An edge gives its two ends, so a corner shared by two edges is listed twice. A
            // circle matches neither cast and adds nothing.
            if (auto* e = dynamic_cast<b2EdgeShape*>(f->GetShape())) local = {e->m_vertex1, e->m_vertex2};
            if (auto* p = dynamic_cast<b2PolygonShape*>(f->GetShape()))
                local.assign(p->m_vertices, p->m_vertices + p->m_count);
            for (const b2Vec2& v : local) {
                b2Vec2 w = b->GetWorldPoint(v);
                out.push_back({w.x * kPointsPerMeter, w.y * kPointsPerMeter});
            }
        }
    }
    return out;
}

// Each expected point is one of the body's vertices.
void expectVerticesAt(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const std::string& what) {
    for (Vec2 w : want) {
        // The large start value makes an empty list of vertices fail. Order and repeats do not
        // matter, as each wanted point just looks for its nearest vertex.
        double nearest = 1e9;
        for (Vec2 g : got) nearest = std::min(nearest, std::hypot(double(g.x - w.x), double(g.y - w.y)));
        EXPECT_LT(nearest, 0.01) << what << ": no vertex at " << w.x << ", " << w.y;
    }
}

// The resting height is 400 for the holder, plus 40 times both scales, plus the ball's radius.
// With 0.5 and 0.5 that is 400 + 10 + 8 = 418; the ball hangs outside the holder, so its radius
// stays 8.
TEST_F(PhysicsTest, ABallRestsOnAnEdgeWhereTheNodesScalesPutIt) {
    struct Case {
        float parentScale, ownScale, restY;
    };
    // The bar is 40 points above its node before scaling; the ball's radius is 8.
    const Case cases[] = {
        {1, 1, 448},
        {1, 0.5f, 428},
        {0.5f, 1, 428},
        {0.5f, 0.5f, 418},
    };
    for (const Case& c : cases) {
        Scene* s = Scene::createWithPhysics();
        s->getPhysicsWorld()->setGravity({0, -500});
        runScene(s);
        Node* holder = Node::create();
        holder->setPosition(300, 400);
        holder->setScale(c.parentScale);
        s->addChild(holder);
        Node* bar = Node::create();
        bar->setScale(c.ownScale);
        bar->setPhysicsBody(PhysicsBody::createEdgeChain({{-200, 0}, {200, 0}}, {1, 0, 0.5f}, 1, {0, 40}));
        holder->addChild(bar);
        Node* ball = Node::create();
        ball->setPosition(300, 500);
        ball->setPhysicsBody(PhysicsBody::createCircle(8, {1, 0, 0.5f}));
        s->addChild(ball);
        for (int i = 0; i < 90; ++i) frame();
        EXPECT_NEAR(ball->getPositionY(), c.restY, 1.0) << c.parentScale << " x " << c.ownScale;
    }
}

TEST_F(PhysicsTest, AMirroredChainStopsABallOnTheMirroredSide) {
    // A shelf to the right of its node; mirrored, it lies to the left.
    Node* shelf = Node::create();
    shelf->setPosition(400, 300);
    // Mirroring moves the shelf from x 450 to 550 over to 250 to 350. The ball at 300 now lands on
    // it, and the one at 500, which the unmirrored shelf would have caught, falls past.
    shelf->setScaleX(-1);
    shelf->setPhysicsBody(PhysicsBody::createEdgeChain({{50, 0}, {150, 0}}, {1, 0, 0.5f}));
    board_->addChild(shelf);
    Node* left = addBall({300, 400}, 0);
    Node* right = addBall({500, 400}, 0);
    advance(1.0);
    EXPECT_NEAR(left->getPositionY(), 308, 1.0);
    EXPECT_LT(right->getPositionY(), 200);
}

// The offset is scaled per axis and keeps the sign, while the radius stays positive. In the last
// case the world scale is -0.5 by 1: the offset (4, 2) becomes (-2, 2) and the radius 10 becomes
// 5.
TEST_F(PhysicsTest, ACirclesRadiusAndOffsetTakeTheWorldScale) {
    struct Case {
        float parentScale, scaleX, scaleY;
        float radius;
        Vec2 offset;
    };
    // A circle of radius 10 set 4 right and 2 up of its node.
    const Case cases[] = {
        {1, 1, 1, 10, {4, 2}},
        {1, 0.82f, 0.82f, 8.2f, {3.28f, 1.64f}},
        {1, -1, 1, 10, {-4, 2}},
        {0.5f, -1, 2, 5, {-2, 2}},
    };
    for (const Case& c : cases) {
        Scene* s = Scene::createWithPhysics();
        runScene(s);
        Node* holder = Node::create();
        holder->setScale(c.parentScale);
        s->addChild(holder);
        Node* n = Node::create();
        n->setScale(c.scaleX, c.scaleY);
        auto* body = PhysicsBody::createCircle(10, {}, {4, 2});
        body->setDynamic(false);
        n->setPhysicsBody(body);
        holder->addChild(n);
        // The shape is read right after joining, with no frame run, so the scale must already be
        // in it.
        b2Body* b = s->getPhysicsWorld()->box2d()->GetBodyList();
        ASSERT_NE(b, nullptr);
        auto* circle = static_cast<b2CircleShape*>(b->GetFixtureList()->GetShape());
        EXPECT_NEAR(circle->m_radius * kPointsPerMeter, c.radius, 1e-4) << c.scaleX << " " << c.scaleY;
        EXPECT_NEAR(circle->m_p.x * kPointsPerMeter, c.offset.x, 1e-4) << c.scaleX << " " << c.scaleY;
        EXPECT_NEAR(circle->m_p.y * kPointsPerMeter, c.offset.y, 1e-4) << c.scaleX << " " << c.scaleY;
    }
}

TEST_F(PhysicsTest, ScaledAndMirroredBodiesLieWhereTheirNodesDrawThem) {
    struct Case {
        const char* what;
        float parentScaleX, parentRotation;
        float scaleX, scaleY, rotation;
        BodyType type;
    };
    const Case cases[] = {
        {"scaled", 1, 0, 0.82f, 0.82f, 30, BodyType::Kinematic},
        {"stretched", 1, 0, 0.5f, 2, 30, BodyType::Kinematic},
        {"mirrored", 1, 0, -1, 1, 30, BodyType::Kinematic},
        {"flipped", 1, 0, 1, -1, 30, BodyType::Kinematic},
        {"turned over", 1, 0, -1, -1, 30, BodyType::Kinematic},
        {"in a mirrored parent", -1, 20, 1, 1, 30, BodyType::Kinematic},
        {"dynamic, mirrored", 1, 0, -0.82f, 0.82f, 30, BodyType::Dynamic},
        {"dynamic, in a mirrored parent", -1, 20, 0.82f, 0.82f, 30, BodyType::Dynamic},
    };
    // The outline has no symmetry, so a body mirrored on the wrong axis, or not at all, cannot
    // match by chance.
    const std::vector<Vec2> outline = {{-20, -5}, {30, -5}, {30, 10}, {-20, 15}};
    for (const Case& c : cases) {
        Scene* s = Scene::createWithPhysics();
        s->getPhysicsWorld()->setGravity({0, 0});
        runScene(s);
        Node* holder = Node::create();
        holder->setPosition(300, 300);
        holder->setScale(c.parentScaleX, 1);
        holder->setRotation(c.parentRotation);
        s->addChild(holder);
        Node* n = Node::create();
        n->setPosition(40, 20);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        // Edges have no mass in Box2D, so the dynamic cases use a solid box. Its centre lies (5,
        // 3) off the node, which puts the corners at -15 to 25 and -7 to 13.
        PhysicsBody* body = c.type == BodyType::Dynamic ? PhysicsBody::createBox({40, 20}, {}, {5, 3})
                                                        : PhysicsBody::createEdgePolygon(outline);
        body->setType(c.type);
        n->setPhysicsBody(body);
        holder->addChild(n);
        const std::vector<Vec2> shape = c.type == BodyType::Dynamic
                                            ? std::vector<Vec2>{{-15, -7}, {25, -7}, {25, 13}, {-15, 13}}
                                            : outline;
        // Asks the node anew on each call, so the same lambda gives the outline before and after
        // the turn.
        auto drawn = [&] {
            std::vector<Vec2> out;
            for (Vec2 p : shape) out.push_back(n->convertToWorldSpace(p));
            return out;
        };
        b2World* w = s->getPhysicsWorld()->box2d();
        expectVerticesAt(worldVertices(body, w), drawn(), std::string(c.what) + " on joining");
        if (c.type == BodyType::Kinematic) {
            n->runAction(RotateBy::create(1.0f, 90));
        } else {
            // Box2D turns a free body about its centre of mass, which is not the node's origin
            // here, so the node has to be shifted as well as turned to stay on its body.
            body->setAngularVelocity(-60);
        }
        for (int i = 0; i < 30; ++i) frame();
        // Half a second on: the kinematic body was turned by its node, the dynamic one turned its node.
        expectVerticesAt(worldVertices(body, w), drawn(), std::string(c.what) + " after turning");
        // A mirror reverses the sense of a turn, so only the size of the speed is compared.
        EXPECT_NEAR(std::abs(body->getAngularVelocity()), c.type == BodyType::Kinematic ? 90 : 60, 0.01) << c.what;
    }
}

// The first half is 4t³, so 0.25 gives 0.0625; the second half is its mirror image, so 0.75 gives
// 1 - 0.0625 = 0.9375.
TEST(EaseCubicInOutTest, ValuesAtExactFractions) {
    const std::pair<float, float> cases[] = {{0, 0}, {0.25f, 0.0625f}, {0.5f, 0.5f}, {0.75f, 0.9375f}, {1, 1}};
    for (auto [t, want] : cases) EXPECT_FLOAT_EQ(easeCubicInOut(t), want) << t;
}

}  // namespace
