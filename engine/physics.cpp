/*
 * Joins nodes to Box2D: callers work in points and clockwise degrees, Box2D in metres and
 * counter-clockwise radians, and the conversions happen here. A PhysicsBody stores most of its
 * settings itself, so they can be set before it has a b2Body; PhysicsWorld::add builds the b2Body
 * from them and apply pushes them again after a change. In stepFrame nodes drive kinematic bodies
 * before the steps, dynamic bodies move their nodes after them, and contacts queued by the
 * listener reach the handlers last. The body and the world point at each other, so whichever goes
 * first clears the link.
 */
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A plain ratio without an origin, so this pair converts positions, offsets, velocities and
// gravity alike: a gravity of (0, -98) points/s² becomes (0, -3.0625) m/s².
b2Vec2 toMeters(Vec2 p) { return {p.x / kPointsPerMeter, p.y / kPointsPerMeter}; }
Vec2 toPoints(const b2Vec2& v) { return {v.x * kPointsPerMeter, v.y * kPointsPerMeter}; }

// The product of the node's scales and its ancestors', per axis.
Vec2 worldScale(const Node* node) {
    Vec2 s(1, 1);
    for (const Node* n = node; n; n = n->getParent()) {
        s.x *= n->getScaleX();
        s.y *= n->getScaleY();
    }
    return s;
}

// The counter-clockwise angle of the node's world transform, as Box2D counts angles. For
// M = R(theta) * S(sx, sy) the x axis is sx times the turned one, so a mirrored x scale turns it back.
float worldAngle(const Node* node) {
    AffineTransform t = node->nodeToWorldTransform();
    if (worldScale(node).x < 0) return static_cast<float>(std::atan2(-t.b, -t.a));
    return static_cast<float>(std::atan2(t.b, t.a));
}

float wrapAngle(float a) {
    while (a > kPi) a -= static_cast<float>(2 * kPi);
    while (a < -kPi) a += static_cast<float>(2 * kPi);
    return a;
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    // Reached only by a value outside the three enumerators.
    return b2_staticBody;
}

}  // namespace

// Box2D calls this inside the step, where the world may not be changed: contacts are only queued.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : world_(w) {}
    void BeginContact(b2Contact* contact) override {
        // The pointer is the one PhysicsWorld::add stored in the body definition.
        auto* a = reinterpret_cast<PhysicsBody*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<PhysicsBody*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (!a || !b || !a->getNode() || !b->getNode()) return;
        // One side's interest is enough. This test sees all 32 bits of the masks, while the
        // collision filter gets only the low 16.
        bool reported = (a->category_ & b->contactTest_) != 0 || (b->category_ & a->contactTest_) != 0;
        // The queue holds references to the nodes, so both live until the handlers have run, even
        // if the tree lets go of them in between.
        if (reported) world_.queued_.push_back({Ref<Node>(a->getNode()), Ref<Node>(b->getNode())});
    }
    // A pair bounces by the product of its two restitutions (Box2D's own rule takes the larger): a
    // lively ball on a dead cup stops there.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        // Read from the fixtures on each call, so a setRestitution made while two bodies touch
        // counts from the next step. Restitutions of 0.8 and 0 give 0, where the larger would give
        // 0.8.
        contact->SetRestitution(contact->GetFixtureA()->GetRestitution() * contact->GetFixtureB()->GetRestitution());
    }

private:
    PhysicsWorld& world_;
};

// --- body

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& m, Vec2 offset) {
    Shape s;
    s.kind = Shape::Circle;
    s.radius = radius;
    s.offset = offset;
    return makeObject<PhysicsBody>(std::move(s), m, BodyType::Dynamic);
}

PhysicsBody* PhysicsBody::createBox(Size size, const PhysicsMaterial& m, Vec2 offset) {
    Shape s;
    s.kind = Shape::Box;
    s.size = size;
    s.offset = offset;
    return makeObject<PhysicsBody>(std::move(s), m, BodyType::Dynamic);
}

PhysicsBody* PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& m, float, Vec2 offset) {
    // The corners lie half a size from the anchor: a 20 by 10 box runs from (-10, -5) to (10, 5),
    // and closing the polygon supplies the fourth side.
    float w = size.width / 2, h = size.height / 2;
    return createEdgePolygon({{-w, -h}, {w, -h}, {w, h}, {-w, h}}, m, 1, offset);
}

PhysicsBody* PhysicsBody::createEdgeChain(const std::vector<Vec2>& points, const PhysicsMaterial& m, float,
                                          Vec2 offset) {
    Shape s;
    s.kind = Shape::Edges;
    s.points = points;
    s.offset = offset;
    return makeObject<PhysicsBody>(std::move(s), m, BodyType::Static);
}

PhysicsBody* PhysicsBody::createEdgePolygon(const std::vector<Vec2>& points, const PhysicsMaterial& m, float,
                                            Vec2 offset) {
    Shape s;
    s.kind = Shape::Edges;
    s.points = points;
    s.closed = true;
    s.offset = offset;
    return makeObject<PhysicsBody>(std::move(s), m, BodyType::Static);
}

bool PhysicsBody::init(Shape s, const PhysicsMaterial& m, BodyType type) {
    // PhysicsWorld::add relies on this check: it counts an open chain's segments as the number of
    // points less one, which would wrap round to a huge unsigned value for an empty list.
    if (s.kind == Shape::Edges && s.points.size() < 2) {
        TC_WARN("physics: an edge body needs at least two points");
        return false;
    }
    shape_ = std::move(s);
    material_ = m;
    type_ = type;
    return true;
}

// Without this the world would keep a dangling pointer in bodies_ and in the b2Body's user data.
// If the world went first, its destructor has already cleared world_ and nothing happens.
PhysicsBody::~PhysicsBody() { leaveWorld(); }

void PhysicsBody::setType(BodyType t) {
    type_ = t;
    // Box2D works out the mass anew from the fixtures when the type changes, so apply has to
    // follow to put an explicit mass back.
    if (b2_) b2_->SetType(toB2(t));
    apply();
}

// In a world this is Box2D's figure, which is 0 for static and kinematic bodies; outside one it is
// the explicit mass, or 0 if none was set.
float PhysicsBody::getMass() const { return b2_ ? b2_->GetMass() : mass_; }

void PhysicsBody::setRestitution(float r) {
    // Kept in the material for the fixtures that add will make, and pushed below to those that
    // exist already.
    material_.restitution = r;
    if (b2_)
        for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) f->SetRestitution(r);
}

void PhysicsBody::setRestitutionThreshold(float pointsPerSecond) {
    restitutionThreshold_ = pointsPerSecond;
    if (b2_)
        for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext())
            f->SetRestitutionThreshold(pointsPerSecond / kPointsPerMeter);
}

void PhysicsBody::setVelocity(Vec2 v) {
    // Acts only on a body that is in a world; the value is not stored for a later join.
    if (b2_) b2_->SetLinearVelocity(toMeters(v));
}

Vec2 PhysicsBody::getVelocity() const { return b2_ ? toPoints(b2_->GetLinearVelocity()) : Vec2(); }

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    // Nodes turn clockwise and Box2D counter-clockwise, hence the minus sign: 90 degrees per
    // second becomes about -1.571 radians per second.
    if (b2_) b2_->SetAngularVelocity(static_cast<float>(-degreesPerSecond * kPi / 180));
}

float PhysicsBody::getAngularVelocity() const {
    return b2_ ? static_cast<float>(-b2_->GetAngularVelocity() * 180 / kPi) : 0.0f;
}

Vec2 PhysicsBody::getPosition() const {
    if (b2_) return toPoints(b2_->GetPosition());
    return node_ ? node_->worldPosition() : Vec2();
}

void PhysicsBody::setPosition(Vec2 world) {
    // Body and node move together. If the node stayed behind, the next stepped frame would drive a
    // kinematic body back to it.
    if (b2_) b2_->SetTransform(toMeters(world), b2_->GetAngle());
    if (node_) {
        Node* parent = node_->getParent();
        node_->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    }
}

// Pushes the settings that live on the Box2D body onto it.
void PhysicsBody::apply() {
    if (!b2_) return;
    b2_->SetGravityScale(gravityEnabled_ ? gravityScale_ : 0.0f);
    b2_->SetFixedRotation(!rotationEnabled_);
    b2_->SetBullet(bullet_);
    b2Filter filter;
    // Box2D's filter has 16 bits, so the higher ones are cut off: 0x1ffff arrives as 0xffff.
    filter.categoryBits = static_cast<uint16>(category_);
    filter.maskBits = static_cast<uint16>(collision_);
    for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) f->SetFilterData(filter);
    if (type_ == BodyType::Dynamic) {
        // Starts from the mass the shapes give. Otherwise an explicit mass set earlier would
        // remain after setMass(0).
        b2_->ResetMassData();
        if (mass_ > 0) {
            b2MassData md;
            b2_->GetMassData(&md);
            // The inertia grows with the mass, so the body turns as if its shapes were denser.
            // With 2 kg from the shapes and mass_ at 4 the ratio is 2 and the inertia doubles; the
            // centre of mass stays. A body without mass from its shapes keeps the ratio 1.
            float ratio = md.mass > 0 ? mass_ / md.mass : 1.0f;
            md.I *= ratio;
            md.mass = mass_;
            b2_->SetMassData(&md);
        }
        // A body that slept while it had no gravity must feel it now.
        b2_->SetAwake(true);
    }
}

void PhysicsBody::enterWorld() {
    // A second call does nothing, so a body never gets two b2Bodies. A node outside a scene, or in
    // a scene without a world, leaves the body as it is.
    if (b2_ || !node_) return;
    Scene* scene = node_->getScene();
    PhysicsWorld* w = scene ? scene->getPhysicsWorld() : nullptr;
    if (w) w->add(this);
}

void PhysicsBody::leaveWorld() {
    if (world_) world_->remove(this);
}

// Looked up when asked, so it gives the body the node has now, which an earlier handler may have
// changed since the contact.
PhysicsBody* PhysicsContact::bodyA() const { return nodeA ? nodeA->getPhysicsBody() : nullptr; }
PhysicsBody* PhysicsContact::bodyB() const { return nodeB ? nodeB->getPhysicsBody() : nullptr; }

// --- world

PhysicsWorld::PhysicsWorld(Node* scene) : scene_(scene), world_(std::make_unique<b2World>(toMeters(gravity_))) {
    listener_ = std::make_unique<Listener>(*this);
    // Box2D keeps only the raw pointer; listener_ owns the object.
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody* b : bodies_) {
        // The b2Bodies die with the b2World while the PhysicsBody objects may live on. Cleared
        // links make their later leaveWorld do nothing, also for bodies released when handlers_
        // and queued_ drop their nodes.
        b->b2_ = nullptr;
        b->world_ = nullptr;
    }
    // listener_ is declared after world_ and so is destroyed before it; the world must not be left
    // pointing at it.
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::setGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(toMeters(g));
}

void PhysicsWorld::addContactHandler(Node* owner, ContactHandler fn) {
    // Holding the scene itself would keep it alive for ever.
    handlers_.push_back({owner, owner == scene_ ? Ref<Node>() : Ref<Node>(owner), std::move(fn)});
}

void PhysicsWorld::removeContactHandlers(Node* owner) {
    for (auto& h : handlers_)
        if (h.owner == owner) {
            // The entry is emptied but stays in place, since stepFrame may be walking handlers_ by
            // index; it is erased at the end of a stepped frame. Letting go of hold may release
            // the owner.
            h.fn = nullptr;
            h.hold.reset();
        }
}

// Needs a body with a node and no b2Body yet, which enterWorld has checked.
void PhysicsWorld::add(PhysicsBody* body) {
    Node* node = body->node_;
    b2BodyDef def;
    def.type = toB2(body->type_);
    def.position = toMeters(node->worldPosition());
    def.angle = worldAngle(node);
    def.userData.pointer = reinterpret_cast<uintptr_t>(body);
    b2Body* b = world_->CreateBody(&def);
    const auto& s = body->shape_;
    // The node's scale at the time it joins, mirrors included; later scaling leaves the shapes alone.
    Vec2 k = worldScale(node);
    auto scaled = [k](Vec2 p) { return Vec2(p.x * k.x, p.y * k.y); };
    b2FixtureDef fd;
    fd.density = body->material_.density;
    fd.friction = body->material_.friction;
    fd.restitution = body->material_.restitution;
    if (body->restitutionThreshold_ > 0) fd.restitutionThreshold = body->restitutionThreshold_ / kPointsPerMeter;
    switch (s.kind) {
        case PhysicsBody::Shape::Circle: {
            // A circle stays a circle under uneven scale: only the x scale sizes it, while both
            // axes move its offset. Radius 10 at scale (2, 3) gives 20.
            float radius = s.radius * std::abs(k.x);
            // Written with a negation so that a NaN is refused too. The body still joins the
            // world, but without a fixture it touches nothing.
            if (!(radius > 0)) {
                TC_WARN("physics: a circle scaled to nothing gets no shape");
                break;
            }
            b2CircleShape c;
            c.m_radius = radius / kPointsPerMeter;
            c.m_p = toMeters(scaled(s.offset));
            fd.shape = &c;
            // Box2D clones the shape here, so the local one may go out of scope.
            b->CreateFixture(&fd);
            break;
        }
        case PhysicsBody::Shape::Box: {
            float w = s.size.width * std::abs(k.x), h = s.size.height * std::abs(k.y);
            if (!(w > 0 && h > 0)) {
                TC_WARN("physics: a box scaled to nothing gets no shape");
                break;
            }
            b2PolygonShape p;
            // SetAsBox takes half sizes in metres: a width of 64 points gives 64 / 2 / 32 = 1.
            p.SetAsBox(w / 2 / kPointsPerMeter, h / 2 / kPointsPerMeter, toMeters(scaled(s.offset)), 0);
            fd.shape = &p;
            b->CreateFixture(&fd);
            break;
        }
        case PhysicsBody::Shape::Edges: {
            std::size_t n = s.points.size();
            // A closed chain of 4 points has 4 segments, the last from point 3 back to point 0
            // through the modulo below; an open one has 3.
            std::size_t segments = s.closed ? n : n - 1;
            for (std::size_t i = 0; i < segments; ++i) {
                Vec2 p1 = scaled(s.points[i] + s.offset), p2 = scaled(s.points[(i + 1) % n] + s.offset);
                if (p1.x == p2.x && p1.y == p2.y) continue;  // Box2D refuses a segment of no length
                b2EdgeShape e;
                e.SetTwoSided(toMeters(p1), toMeters(p2));
                fd.shape = &e;
                b->CreateFixture(&fd);
            }
            break;
        }
    }
    // b2_ must be set before apply, which returns at once without it. apply comes after the
    // fixtures because it sets their filter, and because creating a fixture with density makes
    // Box2D recompute the mass, which would undo an explicit one.
    body->b2_ = b;
    body->world_ = this;
    bodies_.push_back(body);
    body->apply();
}

void PhysicsWorld::remove(PhysicsBody* body) {
    // Box2D forbids this during a step. Handlers may cause it, since they run after the last step.
    if (body->b2_) world_->DestroyBody(body->b2_);
    body->b2_ = nullptr;
    body->world_ = nullptr;
    std::erase(bodies_, body);
}

void PhysicsWorld::driveKinematic(PhysicsBody* body, int steps) {
    b2Body* b = body->b2_;
    // steps must be above zero, as stepFrame ensures, or the divisions below have no meaning.
    float span = kPhysicsStep * static_cast<float>(steps);
    b2Vec2 target = toMeters(body->node_->worldPosition());
    float angle = worldAngle(body->node_);
    b2Vec2 now = b->GetPosition();
    // A velocity rather than a jump, so that bodies in the way are pushed. A node 32 points
    // further on with two steps to go gives 1 m / (2/60 s) = 30 m/s. A node that stands still
    // gives zero, which stops the body.
    b->SetLinearVelocity({(target.x - now.x) / span, (target.y - now.y) / span});
    b->SetAngularVelocity(wrapAngle(angle - b->GetAngle()) / span);
}

void PhysicsWorld::writeBack(PhysicsBody* body) {
    Node* node = body->node_;
    b2Body* b = body->b2_;
    Vec2 world = toPoints(b->GetPosition());
    Node* parent = node->getParent();
    float parentAngle = parent ? worldAngle(parent) : 0.0f;
    Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    // The node's position is its anchor's place in the parent.
    node->setPosition(local);
    if (body->rotationEnabled_) {
        // In a mirrored parent a turn of the child shows as the opposite turn in the world.
        Vec2 k = parent ? worldScale(parent) : Vec2(1, 1);
        // With the parent at 30 degrees and the body at 90, both counter-clockwise, the turn is 60
        // and the node's rotation becomes -60; in a parent mirrored on one axis it becomes 60.
        float turn = b->GetAngle() - parentAngle;
        if (k.x * k.y < 0) turn = -turn;
        node->setRotation(static_cast<float>(-turn * 180 / kPi));
    }
}

void PhysicsWorld::update(float dt) {
    // Only measured, for the benchmark's figure; the steps come from dt alone.
    auto started = std::chrono::steady_clock::now();
    // The handlers run inside this call, so their time is part of the measure.
    stepFrame(dt);
    lastUpdateSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void PhysicsWorld::stepFrame(float dt) {
    accumulator_ += dt;
    // A hair of slack so that 1/60 s in float counts as one whole step.
    int steps = static_cast<int>((accumulator_ + 1e-6) / kPhysicsStep);
    // A frame too short for a step only saves its time: with dt at 1/120 s every second frame
    // steps. Queued contacts and emptied handlers wait as well.
    if (steps <= 0) return;
    // The slack may round up to a step not quite reached, which would leave a tiny negative
    // remainder; max turns it into zero.
    accumulator_ = std::max(0.0, accumulator_ - steps * static_cast<double>(kPhysicsStep));
    for (PhysicsBody* b : bodies_)
        if (b->type_ == BodyType::Kinematic) driveKinematic(b, steps);
    for (int i = 0; i < steps; ++i) {
        world_->Step(kPhysicsStep, kVelocityIterations, kPositionIterations);
        ++steps_;
        for (PhysicsBody* body : bodies_) {
            // Checked after each step, not once per frame, so that no later step of the frame
            // starts above the limit.
            if (body->velocityLimit_ <= 0 || body->type_ != BodyType::Dynamic) continue;
            b2Vec2 v = body->b2_->GetLinearVelocity();
            float limit = body->velocityLimit_ / kPointsPerMeter;
            float speed = v.Length();
            // Scaling keeps the direction: (3, 4) has speed 5, and under a limit of 2.5 it becomes
            // (1.5, 2).
            if (speed > limit) body->b2_->SetLinearVelocity((limit / speed) * v);
        }
    }
    for (PhysicsBody* b : bodies_)
        if (b->type_ == BodyType::Dynamic) writeBack(b);
    // Handlers may add or remove bodies and handlers: one added now hears the next frame's contacts.
    std::vector<PhysicsContact> contacts;
    // Leaves queued_ empty before any handler runs, while the local list holds the nodes until the
    // function returns.
    contacts.swap(queued_);
    std::size_t count = handlers_.size();
    for (const auto& c : contacts)
        for (std::size_t i = 0; i < count; ++i)
            if (handlers_[i].fn && handlers_[i].owner && handlers_[i].owner->isRunning()) {
                // Called through a copy: the handler may add another, which can move the vector's
                // storage, or remove itself, which empties the stored function while it runs.
                ContactHandler fn = handlers_[i].fn;
                fn(c);
            }
    std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
}

}  // namespace engine
