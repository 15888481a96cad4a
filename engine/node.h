#pragma once
// The scene-graph node: a tree of reference-counted nodes with a 2D transform, visibility, opacity and
// colour (cascading to the children), timers and actions.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"

namespace engine {

class Action;
class Renderer;
class PhysicsBody;
class PhysicsWorld;

class Node : public Object {
public:
    static Node* create() { return makeObject<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // Type name shown in scene dumps and used by the layout loader.
    virtual const char* typeName() const { return "Node"; }
    // Extra attributes for scene dumps ("key=value" pieces, each preceded by a blank).
    virtual void describe(std::string& out) const;
    // Records what the node itself draws (renderer.h); a plain node draws nothing.
    virtual void recordDraw(Renderer& /*renderer*/) {}

    // --- identity
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& getUserData() const { return userData_; }
    void setUserData(std::string s) { userData_ = std::move(s); }

    // --- tree
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup stops the child's actions and timers (and those of its subtree).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    Node* getParent() const { return parent_; }
    // Children in drawing order: local z-order, ties in the order they were added.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    // Depth-first, in drawing order; the node itself is not tested.
    Node* findChildByName(std::string_view name) const;
    Node* findChildByTag(int tag) const;
    template <class T>
    T* getChildByName(std::string_view name) const { return dynamic_cast<T*>(getChildByName(name)); }
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    // Orders draw records and touches across the whole scene before the tree order: a higher value is
    // drawn later and asked for touches first. Each node has its own (children do not inherit it);
    // 0 for every node keeps the tree order.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = std::isnan(z) ? 0.0f : z; }  // NaN would break the order
    void reorderChild(Node* child, int localZOrder);
    // Removes from the old parent without stopping actions or timers and adds to the new one.
    void moveToParent(Node* newParent, int localZOrder);
    void moveToParent(Node* newParent) { moveToParent(newParent, localZ_); }
    // The scene this node is in, or null.
    class Scene* getScene() const;

    // --- life cycle: a node is running while it is in the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- geometry
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    // A depth along the view axis, only recorded (nothing is drawn in perspective): the scene's camera
    // uses it. getPosition3D is (x, y, z).
    float getPositionZ() const { return positionZ_; }
    void setPositionZ(float z) { positionZ_ = z; }
    Vec3 getPosition3D() const { return {position_.x, position_.y, positionZ_}; }
    void setPosition3D(const Vec3& p) {
        setPosition(Vec2(p.x, p.y));
        positionZ_ = p.z;
    }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The uniform scale; when x and y differ, the x scale.
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; }
    // Degrees about x, y and z. The z angle is the 2D rotation itself (one value, set by either call);
    // x and y are only recorded: nothing is drawn in perspective, so they change neither the 2D
    // transform nor hit tests.
    Vec3 getRotation3D() const { return {rotationX_, rotationY_, rotation_}; }
    void setRotation3D(const Vec3& deg) {
        rotationX_ = deg.x;
        rotationY_ = deg.y;
        rotation_ = deg.z;
    }
    // Rectangle in the parent's space (content box after the node's own transform).
    Rect getBoundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& p) const { return nodeToWorldTransform().apply(p); }
    Vec2 convertToNodeSpace(const Vec2& p) const { return worldToNodeTransform().apply(p); }
    // The anchor point's world position.
    Vec2 worldPosition() const;

    // --- look
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour as drawn: own values times the parent's displayed ones when cascading.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- actions (see action.h)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers (see scheduler.h). A callback receives the elapsed seconds.
    using TimerCallback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;
    // Fires after delay (or after interval when delay is 0), then every interval, repeat more times.
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(TimerCallback cb, float interval, const std::string& key) {
        schedule(std::move(cb), interval, kRepeatForever, 0.0f, key);
    }
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame; lower priority values run first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // --- physics (physics.h): the body joins its scene's world when the node enters the scene.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return body_; }

    // Order in which the last dump or hit test saw nodes drawn (larger is nearer the front).
    unsigned long orderOfArrival() const { return arrival_; }

private:
    friend class KeyboardDispatcher;
    void sortChildren() const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    std::string name_;
    int tag_ = -1;
    std::string userData_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    // Set by the first action or timer; a node that never had one skips the managers' searches, which
    // walk every running action or timer.
    bool hadActions_ = false;
    bool hadTimers_ = false;
    bool hadKeyListeners_ = false;
    int localZ_ = 0;
    unsigned long arrival_ = 0;
    bool running_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float rotationX_ = 0, rotationY_ = 0;
    float positionZ_ = 0;
    float globalZ_ = 0;
    PhysicsBody* body_ = nullptr;  // held
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
};

// A scene fills the visible area; the director runs exactly one at a time.
class Scene : public Node {
public:
    static Scene* create() { return makeObject<Scene>(); }
    // A scene with a physics world, stepped after each frame's actions.
    static Scene* createWithPhysics();
    Scene();
    ~Scene() override;
    bool init() override;
    PhysicsWorld* getPhysicsWorld() const { return physics_.get(); }
    // The camera the scene is seen through: a node outside the tree that runs with the scene, so its
    // actions (a 3D MoveTo, say) advance. It sits on the middle of the visible area at the depth a
    // 60-degree view needs to show it whole.
    Node* getDefaultCamera() const { return camera_.get(); }
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    const char* typeName() const override { return "Scene"; }

protected:
    // Gives a scene of a derived class its physics world (once; before it runs).
    void enablePhysics();

private:
    std::unique_ptr<PhysicsWorld> physics_;
    Ref<Node> camera_;
};

// A plain full-screen container, the base of pop-up layers.
class Layer : public Node {
public:
    static Layer* create() { return makeObject<Layer>(); }
    bool init() override;
    const char* typeName() const override { return "Layer"; }
};

// Text dump of a subtree, one node a line, indented by depth.
std::string dumpTree(const Node* root);

}  // namespace engine
