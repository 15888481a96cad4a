// The engine's physics frame on a board like the jackpot's (42 pegs, two walls, a bar, three turning or
// moving parts and one ball) during a drop, against a bare Box2D world of the same bodies stepped with
// the same settings. Both run in the same benchmark, frame by frame, so the ratio compares like with
// like; the goal is at most 1.5x.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace {

using namespace engine;

constexpr float kRatio = kPointsPerMeter;
const std::vector<Vec2> kWall = {{12.58f, 190.65f}, {12.58f, 160.65f}, {-11.6f, 120.12f}, {5.47f, 83.5f},
                                 {-11.6f, 49.02f},  {5.47f, 12.4f},    {-11.6f, -27.06f}, {5.47f, -60.83f},
                                 {-11.6f, -97.45f}, {7, -133.71f}};
const std::vector<Vec2> kBumper = {{-16.26f, 32.14f}, {-10.85f, 31.14f}, {18.99f, 0.7f},   {19.99f, -2.3f},
                                   {19.59f, -5.1f},   {-11.26f, -34.74f}, {-16.27f, -34.94f}, {-19.07f, -31.73f},
                                   {-19.07f, 27.96f}};
const std::vector<Vec2> kCup = {{-23.97f, 27}, {-21, 15}, {-14, 7}, {0, 2}, {13, 7}, {20, 15}, {22.5f, 27}};
const std::vector<Vec2> kBar = {{-94, 21}, {-94, -21}, {92, -21}, {92, 21}, {-94, 21}};
constexpr Vec2 kBallStart{365, 1000};

Vec2 pegAt(int i) { return {static_cast<float>(180 + (i % 7) * 60 + ((i / 7) % 2) * 30), static_cast<float>(880 - (i / 7) * 60)}; }

// The engine's board: nodes with bodies, the moving parts driven by actions.
struct EngineBoard {
    Scene* scene = nullptr;
    Node* ball = nullptr;
    EngineBoard() {
        resetEngine();
        SettingsStore::instance().useMemory();
        scene = Scene::createWithPhysics();
        scene->getPhysicsWorld()->setGravity({0, -500});
        Director::instance().runSceneNow(scene);
        auto add = [this](PhysicsBody* body, Vec2 at) {
            Node* n = Node::create();
            n->setPosition(at);
            n->setPhysicsBody(body);
            scene->addChild(n);
            return n;
        };
        for (int i = 0; i < 42; ++i) {
            auto* peg = PhysicsBody::createCircle(6, {1, 0.8f, 0.5f});
            peg->setDynamic(false);
            add(peg, pegAt(i));
        }
        add(PhysicsBody::createEdgeChain(kWall, {1, 0.8f, 0.5f}), {150, 500});
        std::vector<Vec2> mirrored;
        for (Vec2 p : kWall) mirrored.push_back({-p.x, p.y});
        add(PhysicsBody::createEdgeChain(mirrored, {1, 0.8f, 0.5f}), {580, 500});
        add(PhysicsBody::createEdgeChain(kBar, {1, 0.8f, 0.5f}), {365, 380});
        auto kinematic = [](PhysicsBody* b) {
            b->setType(BodyType::Kinematic);
            return b;
        };
        Node* holder = add(kinematic(PhysicsBody::createEdgePolygon(kBumper, {1, 0.8f, 0.5f})), {250, 480});
        holder->runAction(RepeatForever::create(Sequence::create({EaseCubicInOut::create(RotateBy::create(3.5f, 180)),
                                                                  EaseCubicInOut::create(RotateBy::create(3.5f, -180))})));
        Node* square = add(kinematic(PhysicsBody::createEdgeBox({36, 36}, {1, 0.8f, 0.5f})), {480, 480});
        square->runAction(RepeatForever::create(Sequence::create({EaseSineInOut::create(RotateBy::create(4, 720)),
                                                                  EaseSineInOut::create(RotateBy::create(4, -720))})));
        Node* cup = add(kinematic(PhysicsBody::createEdgeChain(kCup, {1, 0, 0.5f})), {190, 200});
        cup->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(1.5f, Vec2(348, 0)), MoveBy::create(1.5f, Vec2(-348, 0))})));
        auto* ballBody = PhysicsBody::createCircle(12, {6, 1.1f, 0.5f});
        ballBody->setMass(250);
        ballBody->setBullet(true);
        ballBody->setVelocityLimit(1200);
        ball = add(ballBody, kBallStart);
    }
    ~EngineBoard() { resetEngine(); }
    void frame() {
        Director::instance().step(1.0f / 60);
        if (ball->getPositionY() < 0) {  // a new drop
            ball->getPhysicsBody()->setVelocity({});
            ball->getPhysicsBody()->setAngularVelocity(0);
            ball->getPhysicsBody()->setPosition(kBallStart);
        }
    }
};

// The same bodies straight on Box2D; the moving parts get their velocities without any node.
struct BareBoard {
    b2World world{b2Vec2(0, -500 / kRatio)};
    b2Body* ball = nullptr;
    b2Body* holder = nullptr;
    b2Body* square = nullptr;
    b2Body* cup = nullptr;
    long frames = 0;
    static b2Vec2 m(Vec2 p) { return {p.x / kRatio, p.y / kRatio}; }
    b2Body* body(b2BodyType type, Vec2 at) {
        b2BodyDef def;
        def.type = type;
        def.position = m(at);
        return world.CreateBody(&def);
    }
    void edges(b2Body* b, const std::vector<Vec2>& pts, bool closed, float restitution) {
        std::size_t n = pts.size(), segs = closed ? n : n - 1;
        for (std::size_t i = 0; i < segs; ++i) {
            b2EdgeShape e;
            e.SetTwoSided(m(pts[i]), m(pts[(i + 1) % n]));
            b2FixtureDef fd;
            fd.shape = &e;
            fd.friction = 0.5f;
            fd.restitution = restitution;
            b->CreateFixture(&fd);
        }
    }
    BareBoard() {
        for (int i = 0; i < 42; ++i) {
            b2CircleShape c;
            c.m_radius = 6 / kRatio;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.friction = 0.5f;
            fd.restitution = 0.8f;
            body(b2_staticBody, pegAt(i))->CreateFixture(&fd);
        }
        edges(body(b2_staticBody, {150, 500}), kWall, false, 0.8f);
        std::vector<Vec2> mirrored;
        for (Vec2 p : kWall) mirrored.push_back({-p.x, p.y});
        edges(body(b2_staticBody, {580, 500}), mirrored, false, 0.8f);
        edges(body(b2_staticBody, {365, 380}), kBar, false, 0.8f);
        holder = body(b2_kinematicBody, {250, 480});
        edges(holder, kBumper, true, 0.8f);
        square = body(b2_kinematicBody, {480, 480});
        edges(square, {{-18, -18}, {18, -18}, {18, 18}, {-18, 18}}, true, 0.8f);
        cup = body(b2_kinematicBody, {190, 200});
        edges(cup, kCup, false, 0);
        ball = body(b2_dynamicBody, kBallStart);
        ball->SetBullet(true);
        b2CircleShape c;
        c.m_radius = 12 / kRatio;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 6;
        fd.friction = 0.5f;
        fd.restitution = 1.1f;
        ball->CreateFixture(&fd);
        b2MassData md;
        ball->GetMassData(&md);
        md.I *= 250 / md.mass;
        md.mass = 250;
        ball->SetMassData(&md);
    }
    void frame() {
        double t = static_cast<double>(frames++) / 60;
        holder->SetAngularVelocity(std::fmod(t, 7.0) < 3.5 ? -0.9f : 0.9f);
        square->SetAngularVelocity(std::fmod(t, 8.0) < 4 ? -3.1f : 3.1f);
        cup->SetLinearVelocity({std::fmod(t, 3.0) < 1.5 ? 348 / 1.5f / kRatio : -348 / 1.5f / kRatio, 0});
        world.Step(kPhysicsStep, kVelocityIterations, kPositionIterations);
        b2Vec2 v = ball->GetLinearVelocity();
        float limit = 1200 / kRatio;
        if (v.Length() > limit) ball->SetLinearVelocity((limit / v.Length()) * v);
        if (ball->GetPosition().y < 0) {
            ball->SetLinearVelocity({0, 0});
            ball->SetAngularVelocity(0);
            ball->SetTransform(m(kBallStart), 0);
        }
    }
};

void BM_JackpotBoardPhysicsFrame(benchmark::State& state) {
    EngineBoard engineBoard;
    BareBoard bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration inEngine{}, inBare{};
    for (auto _ : state) {
        auto a = Clock::now();
        engineBoard.frame();
        auto b = Clock::now();
        bare.frame();
        auto c = Clock::now();
        inEngine += b - a;
        inBare += c - b;
    }
    double n = static_cast<double>(state.iterations());
    double engineUs = std::chrono::duration<double, std::micro>(inEngine).count() / n;
    double bareUs = std::chrono::duration<double, std::micro>(inBare).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["bare_box2d_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? engineUs / bareUs : 0;
}
BENCHMARK(BM_JackpotBoardPhysicsFrame)->Iterations(6000);

}  // namespace
