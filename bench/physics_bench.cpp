// The engine's physics frame on the jackpot's board (42 pegs, two walls, a bar, a block, nine prize
// panels, three turning or moving parts and one ball, built by the jackpot's own scene) during drops, against a bare Box2D world copied from the engine's own,
// body by body, and stepped with the same settings. Both run in the same benchmark, frame by frame, so
// the ratio compares like with like; the goal is at most 1.5x. A second benchmark gives the busiest
// frame's game logic (the engine frame less its physics update); the goal is at most 1% of a frame.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "game/minigames/scene_jackpot_drop.h"

namespace {

using namespace engine;

constexpr double kFrameBudgetSeconds = 1.0 / 60;

// The jackpot's own scene, its board built from its layout, dropping one free drop after another.
struct EngineBoard {
    Scene* scene = nullptr;
    SceneJackpotDrop* jackpot = nullptr;
    bool dropping = false;
    EngineBoard() {
        resetEngine();
        Files::instance().setDefaultSearchPaths({TILECORE_ASSET_DIR});
        SettingsStore::instance().useMemory();
        Random::seed(1);
        SceneJackpotDrop::addFreeDrops(1000000);
        scene = SceneJackpotDrop::create();
        Director::instance().runSceneNow(scene);
        jackpot = SceneJackpotDrop::findIn(scene);
        // The screen opens before the first drop.
        for (int i = 0; i < 150; ++i) Director::instance().step(1.0f / 60);
    }
    ~EngineBoard() { resetEngine(); }
    // One frame; true when it ended a drop (the ball is back and waits for the next).
    bool frame() {
        if (!jackpot->isBusy() && !jackpot->isResultShown()) {
            if (dropping) {
                dropping = false;
                return true;
            }
            jackpot->drop();
            dropping = true;
        }
        Director::instance().step(1.0f / 60);
        return false;
    }
};

// A bare Box2D world holding a copy of what an engine world holds: every body with its type, place,
// settings and mass, every fixture with its shape, material and filter, made in the engine's order so
// both worlds pair up their bodies alike, and the engine's restitution rule. Bodies the engine makes
// later are not copied, and none may leave the engine's world while the copy follows it.
class BareCopy {
public:
    explicit BareCopy(const PhysicsWorld& engine) : world_(engine.box2d()->GetGravity()) {
        b2World& from = *engine.box2d();
        world_.SetAllowSleeping(from.GetAllowSleeping());
        world_.SetWarmStarting(from.GetWarmStarting());
        world_.SetContinuousPhysics(from.GetContinuousPhysics());
        world_.SetSubStepping(from.GetSubStepping());
        world_.SetContactListener(&restitution_);
        // Box2D lists the newest body first.
        std::vector<b2Body*> order;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
        std::reverse(order.begin(), order.end());
        for (b2Body* b : order) {
            Pair p;
            p.engine = b;
            p.copy = copyBody(*b, p.fixtures);
            p.limit = limitOf(*b);
            pairs_.push_back(std::move(p));
        }
    }

    // Reads what the engine did to its bodies in its last frame: the kinematic velocities it drove
    // with, the settings it changed, and the dynamic bodies it placed, which the copy takes over as
    // they are. Not part of the timed frame.
    void follow(long engineSteps) {
        steps_ = engineSteps;
        for (Pair& p : pairs_) {
            b2Body& e = *p.engine;
            b2Body& c = *p.copy;
            if (c.GetType() != e.GetType()) c.SetType(e.GetType());
            if (c.GetGravityScale() != e.GetGravityScale()) c.SetGravityScale(e.GetGravityScale());
            if (c.IsBullet() != e.IsBullet()) c.SetBullet(e.IsBullet());
            if (c.IsFixedRotation() != e.IsFixedRotation()) c.SetFixedRotation(e.IsFixedRotation());
            for (auto [ef, cf] : p.fixtures) {
                if (cf->GetRestitution() != ef->GetRestitution()) cf->SetRestitution(ef->GetRestitution());
                if (cf->GetRestitutionThreshold() != ef->GetRestitutionThreshold())
                    cf->SetRestitutionThreshold(ef->GetRestitutionThreshold());
                if (cf->GetFriction() != ef->GetFriction()) cf->SetFriction(ef->GetFriction());
                const b2Filter &a = ef->GetFilterData(), &b = cf->GetFilterData();
                if (a.categoryBits != b.categoryBits || a.maskBits != b.maskBits || a.groupIndex != b.groupIndex)
                    cf->SetFilterData(a);
            }
            p.limit = limitOf(e);
            p.velocity = e.GetLinearVelocity();
            p.spin = e.GetAngularVelocity();
            if (e.GetType() != b2_dynamicBody) continue;
            // Box2D works the mass out again when rotation is turned on or off.
            if (c.GetMass() != e.GetMass() || c.GetInertia() != e.GetInertia()) {
                b2MassData md;
                e.GetMassData(&md);
                c.SetMassData(&md);
            }
            if (c.GetPosition() != e.GetPosition() || c.GetAngle() != e.GetAngle() ||
                c.GetLinearVelocity() != e.GetLinearVelocity() || c.GetAngularVelocity() != e.GetAngularVelocity()) {
                c.SetTransform(e.GetPosition(), e.GetAngle());
                c.SetLinearVelocity(e.GetLinearVelocity());
                c.SetAngularVelocity(e.GetAngularVelocity());
                ++placed_;
            }
            if (c.IsAwake() != e.IsAwake()) c.SetAwake(e.IsAwake());
        }
    }

    // The engine's frame on the copy: the kinematic bodies get the engine's velocities, then the same
    // steps, each followed by the velocity limits.
    void frame() {
        for (Pair& p : pairs_)
            if (p.copy->GetType() == b2_kinematicBody) {
                p.copy->SetLinearVelocity(p.velocity);
                p.copy->SetAngularVelocity(p.spin);
            }
        for (long i = 0; i < steps_; ++i) {
            world_.Step(kPhysicsStep, kVelocityIterations, kPositionIterations);
            for (Pair& p : pairs_) {
                if (p.limit <= 0 || p.copy->GetType() != b2_dynamicBody) continue;
                b2Vec2 v = p.copy->GetLinearVelocity();
                float speed = v.Length();
                if (speed > p.limit) p.copy->SetLinearVelocity((p.limit / speed) * v);
            }
        }
    }

    std::size_t bodyCount() const { return pairs_.size(); }
    // Times a dynamic body was set to the engine's state (a new drop, or the two worlds parting).
    long placed() const { return placed_; }

private:
    // The engine's rule for a pair's bounce: the product of the two restitutions.
    struct ProductRestitution : b2ContactListener {
        void PreSolve(b2Contact* contact, const b2Manifold*) override {
            contact->SetRestitution(contact->GetFixtureA()->GetRestitution() *
                                    contact->GetFixtureB()->GetRestitution());
        }
    };
    struct Pair {
        b2Body* engine = nullptr;
        b2Body* copy = nullptr;
        float limit = 0;  // metres/s; 0 for none
        b2Vec2 velocity{0, 0};
        float spin = 0;
        std::vector<std::pair<b2Fixture*, b2Fixture*>> fixtures;  // the engine's and the copy's
    };

    static float limitOf(b2Body& b) {
        auto* body = reinterpret_cast<const PhysicsBody*>(b.GetUserData().pointer);
        return body ? body->getVelocityLimit() / kPointsPerMeter : 0.0f;
    }

    b2Body* copyBody(b2Body& from, std::vector<std::pair<b2Fixture*, b2Fixture*>>& pairs) {
        b2BodyDef def;
        def.type = from.GetType();
        def.position = from.GetPosition();
        def.angle = from.GetAngle();
        def.linearVelocity = from.GetLinearVelocity();
        def.angularVelocity = from.GetAngularVelocity();
        def.linearDamping = from.GetLinearDamping();
        def.angularDamping = from.GetAngularDamping();
        def.allowSleep = from.IsSleepingAllowed();
        def.awake = from.IsAwake();
        def.fixedRotation = from.IsFixedRotation();
        def.bullet = from.IsBullet();
        def.enabled = from.IsEnabled();
        def.gravityScale = from.GetGravityScale();
        b2Body* to = world_.CreateBody(&def);
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        std::reverse(fixtures.begin(), fixtures.end());
        for (b2Fixture* f : fixtures) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();  // Box2D keeps its own copy
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            pairs.emplace_back(f, to->CreateFixture(&fd));
        }
        if (from.GetType() == b2_dynamicBody) {
            b2MassData md;
            from.GetMassData(&md);
            to->SetMassData(&md);
        }
        return to;
    }

    ProductRestitution restitution_;  // before world_, which points at it
    b2World world_;
    std::vector<Pair> pairs_;
    long steps_ = 0;
    long placed_ = 0;
};

using Clock = std::chrono::steady_clock;

void BM_JackpotBoardPhysicsFrame(benchmark::State& state) {
    EngineBoard engineBoard;
    PhysicsWorld& world = *engineBoard.scene->getPhysicsWorld();
    BareCopy bare(world);
    Clock::duration inEngine{}, inBare{};
    double inUpdate = 0;
    long drops = 0;
    for (auto _ : state) {
        long before = world.steps();
        auto a = Clock::now();
        if (engineBoard.frame()) ++drops;
        auto b = Clock::now();
        inUpdate += world.lastUpdateSeconds();
        bare.follow(world.steps() - before);
        auto c = Clock::now();
        bare.frame();
        auto d = Clock::now();
        inEngine += b - a;
        inBare += d - c;
    }
    double n = static_cast<double>(state.iterations());
    double engineUs = std::chrono::duration<double, std::micro>(inEngine).count() / n;
    double bareUs = std::chrono::duration<double, std::micro>(inBare).count() / n;
    state.counters["bodies"] = static_cast<double>(bare.bodyCount());
    // Placed once per new drop while the copy keeps in step; more means the two worlds parted.
    state.counters["drops"] = static_cast<double>(drops);
    state.counters["placed"] = static_cast<double>(bare.placed());
    state.counters["engine_us"] = engineUs;
    state.counters["bare_box2d_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? engineUs / bareUs : 0;
    // The engine's physics update alone against the same bare frame.
    double updateUs = inUpdate * 1e6 / n;
    state.counters["engine_update_us"] = updateUs;
    state.counters["update_ratio"] = bareUs > 0 ? updateUs / bareUs : 0;
}
BENCHMARK(BM_JackpotBoardPhysicsFrame)->Iterations(6000);

// The busiest frame's game logic over one drop: each engine frame less its physics update. The same
// drop runs several times from a fresh board and each frame keeps its quickest run, so a moment the
// machine spent elsewhere does not count as the game's.
void BM_JackpotBoardBusiestFrameLogic(benchmark::State& state) {
    constexpr std::size_t kMostFrames = 1800;
    std::vector<double> quickest;
    for (auto _ : state) {
        EngineBoard board;
        PhysicsWorld& world = *board.scene->getPhysicsWorld();
        for (std::size_t i = 0; i < kMostFrames; ++i) {
            auto a = Clock::now();
            bool over = board.frame();
            double logic = std::chrono::duration<double>(Clock::now() - a).count() - world.lastUpdateSeconds();
            if (i < quickest.size())
                quickest[i] = std::min(quickest[i], logic);
            else
                quickest.push_back(logic);
            if (over) break;
        }
    }
    double busiest = quickest.empty() ? 0 : *std::max_element(quickest.begin(), quickest.end());
    state.counters["drop_frames"] = static_cast<double>(quickest.size());
    state.counters["busiest_logic_us"] = busiest * 1e6;
    state.counters["frame_budget_us"] = kFrameBudgetSeconds * 1e6;
    state.counters["busiest_logic_pct"] = 100 * busiest / kFrameBudgetSeconds;
    std::printf("busiest frame's game logic over a drop of %zu frames: %.2f us, %.4f%% of %.2f ms (goal: at most 1%%)\n",
                quickest.size(), busiest * 1e6, 100 * busiest / kFrameBudgetSeconds, kFrameBudgetSeconds * 1e3);
}
BENCHMARK(BM_JackpotBoardBusiestFrameLogic)->Iterations(7);

}  // namespace
