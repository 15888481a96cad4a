#pragma once
// Physics on Box2D: a world that belongs to a scene and bodies that hang on nodes. Lengths are in
// design points on our side and in metres inside Box2D, at one fixed ratio. The world steps in fixed
// steps of 1/60 s after the action pass, so a run on simulated time is the same every time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"

class b2World;
class b2Body;

namespace engine {

class Node;
class PhysicsWorld;

inline constexpr float kPointsPerMeter = 32.0f;
inline constexpr float kPhysicsStep = 1.0f / 60.0f;
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

struct PhysicsMaterial {
    float density = 1.0f;
    float restitution = 0.0f;
    float friction = 0.5f;
};

enum class BodyType { Static, Kinematic, Dynamic };

// A body's shapes, in points in its node's space about the node's anchor point; the node's world scale
// when the body joins the world sizes them (and mirrors them when negative). Every edge is a two-sided
// segment, so nothing passes through a chain from its back side.
class PhysicsBody : public Object {
public:
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& m = {}, Vec2 offset = {});
    // A solid box centred on the anchor.
    static PhysicsBody* createBox(Size size, const PhysicsMaterial& m = {}, Vec2 offset = {});
    // The outline of a box centred on the anchor, as four segments.
    static PhysicsBody* createEdgeBox(Size size, const PhysicsMaterial& m = {}, float border = 1, Vec2 offset = {});
    // An open chain of segments through the points.
    static PhysicsBody* createEdgeChain(const std::vector<Vec2>& points, const PhysicsMaterial& m = {},
                                        float border = 1, Vec2 offset = {});
    // A closed chain: the last point joins the first.
    static PhysicsBody* createEdgePolygon(const std::vector<Vec2>& points, const PhysicsMaterial& m = {},
                                          float border = 1, Vec2 offset = {});
    ~PhysicsBody() override;

    // Circles and boxes start dynamic, edges static. A kinematic body follows its node, which actions
    // move and turn; a dynamic one moves its node.
    void setType(BodyType t);
    BodyType getType() const { return type_; }
    void setDynamic(bool on) { setType(on ? BodyType::Dynamic : BodyType::Static); }

    void setGravityEnabled(bool on) { gravityEnabled_ = on; apply(); }
    bool isGravityEnabled() const { return gravityEnabled_; }
    void setGravityScale(float s) { gravityScale_ = s; apply(); }
    void setRotationEnabled(bool on) { rotationEnabled_ = on; apply(); }
    bool isRotationEnabled() const { return rotationEnabled_; }
    // An explicit mass replaces the one from the shapes' density (0: from the density).
    void setMass(float mass) { mass_ = mass; apply(); }
    float getMass() const;
    void setRestitution(float r);
    float getRestitution() const { return material_.restitution; }
    // Impacts slower than this (points/s) do not bounce.
    void setRestitutionThreshold(float pointsPerSecond);
    void setBullet(bool on) { bullet_ = on; apply(); }
    bool isBullet() const { return bullet_; }
    // The speed (points/s) the body is held to after every step; 0 for none.
    void setVelocityLimit(float pointsPerSecond) { velocityLimit_ = pointsPerSecond; }
    float getVelocityLimit() const { return velocityLimit_; }

    // Points/s and degrees/s (clockwise, as node rotations).
    void setVelocity(Vec2 v);
    Vec2 getVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float getAngularVelocity() const;
    // The body's world position in points (the node's anchor in world space once it steps).
    Vec2 getPosition() const;
    // Puts the body and its node at a world point at once (a reset, not a move: it passes through
    // nothing on the way).
    void setPosition(Vec2 world);

    // Which bodies collide: Box2D's filter (a pair collides when each one's category meets the other's
    // mask; 16 bits).
    void setCategoryBitmask(uint32_t bits) { category_ = bits; apply(); }
    void setCollisionBitmask(uint32_t bits) { collision_ = bits; apply(); }
    uint32_t getCategoryBitmask() const { return category_; }
    // Which begin-contacts reach the handlers: a pair is reported when one's category meets the
    // other's contact-test mask. Apart from the filter: a pair may collide unreported.
    void setContactTestBitmask(uint32_t bits) { contactTest_ = bits; }
    uint32_t getContactTestBitmask() const { return contactTest_; }

    Node* getNode() const { return node_; }
    PhysicsWorld* getWorld() const { return world_; }

private:
    friend class PhysicsWorld;
    friend class Node;
    template <class T, class... Args>
    friend T* makeObject(Args&&... args);
    struct Shape {
        enum Kind { Circle, Box, Edges } kind = Circle;
        float radius = 0;
        Size size;
        std::vector<Vec2> points;  // Edges: consecutive pairs joined
        bool closed = false;
        Vec2 offset;
    };
    bool init(Shape s, const PhysicsMaterial& m, BodyType type);
    void attach(Node* node) { node_ = node; }
    void enterWorld();
    void leaveWorld();
    void apply();

    Shape shape_{};
    PhysicsMaterial material_;
    BodyType type_ = BodyType::Dynamic;
    bool gravityEnabled_ = true;
    float gravityScale_ = 1;
    bool rotationEnabled_ = true;
    float mass_ = 0;
    float restitutionThreshold_ = 0;  // 0: Box2D's own (1 m/s)
    bool bullet_ = false;
    float velocityLimit_ = 0;
    uint32_t category_ = 0xffff, collision_ = 0xffff, contactTest_ = 0;
    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    b2Body* b2_ = nullptr;
};

// A begin-contact as the handlers get it, after the step. The nodes are held until every handler ran.
class PhysicsContact {
public:
    Ref<Node> nodeA, nodeB;
    PhysicsBody* bodyA() const;
    PhysicsBody* bodyB() const;
};

class PhysicsWorld {
public:
    // scene: the scene that owns the world, if any.
    explicit PhysicsWorld(Node* scene = nullptr);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Points/s²; (0, -98) by default.
    void setGravity(Vec2 g);
    Vec2 getGravity() const { return gravity_; }

    // Handlers of begin-contacts, called in the order added while their owner is running; the world
    // holds the owner until its handlers are removed or the world goes (all but its own scene, which
    // outlives it).
    using ContactHandler = std::function<void(const PhysicsContact&)>;
    void addContactHandler(Node* owner, ContactHandler fn);
    void removeContactHandlers(Node* owner);

    // One frame: whole fixed steps from the time accumulated (a 1/30-s frame takes two). Kinematic
    // bodies get the velocity that carries them to their nodes' new places over the frame's steps,
    // dynamic bodies move their nodes afterwards, then the queued contacts go to the handlers.
    void update(float dt);
    // Steps taken since the world was made.
    long steps() const { return steps_; }
    // The wall time the last update took, in seconds: a measure for benchmarks, never used to step.
    double lastUpdateSeconds() const { return lastUpdateSeconds_; }
    std::size_t bodyCount() const { return bodies_.size(); }
    b2World* box2d() const { return world_.get(); }

private:
    friend class PhysicsBody;
    class Listener;
    void add(PhysicsBody* body);
    void remove(PhysicsBody* body);
    void driveKinematic(PhysicsBody* b, int steps);
    void writeBack(PhysicsBody* b);
    void stepFrame(float dt);

    Node* scene_;
    Vec2 gravity_{0, -98};  // before world_, which is made from it
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    double accumulator_ = 0;
    long steps_ = 0;
    double lastUpdateSeconds_ = 0;
    std::vector<PhysicsBody*> bodies_;  // in the order they joined
    std::vector<PhysicsContact> queued_;
    struct Handler {
        Node* owner;
        Ref<Node> hold;
        ContactHandler fn;
    };
    std::vector<Handler> handlers_;
};

}  // namespace engine
