/*
 * Keeps the node tree and the state that hangs on it: order, life cycle, geometry, colour, actions
 * and timers. A parent retains its children and sorts them lazily, by local z and then by arrival,
 * when getChildren is called. Entering and leaving run down the tree, while transforms, opacity
 * and colour are worked out on request from the ancestors. Actions and timers live in shared
 * managers, and a flag on the node records whether it ever used them, so that other nodes skip
 * those calls. Scene adds a camera outside the child list and an optional physics world.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/keyboard.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scheduler.h"

namespace engine {

namespace {
// One counter serves all parents. Since stamps are unique and grow, siblings of equal z have a
// definite order: the one added or reordered last comes last.
unsigned long nextArrival() {
    static unsigned long counter = 0;
    return ++counter;
}
}  // namespace

Node::~Node() {
    if (body_) {
        body_->leaveWorld();
        body_->attach(nullptr);
        // Gives back the reference that setPhysicsBody took.
        body_->release();
    }
    // The managers know this node by its address, so their entries have to go before the memory
    // does.
    if (hadTimers_) Scheduler::instance().unscheduleAll(this);
    if (hadActions_) ActionManager::instance().removeAllActionsFromTarget(this);
    if (hadKeyListeners_) KeyboardDispatcher::instance().removeListenersForNode(this);
    // A child that someone else retains outlives this node, so its parent link is cleared before
    // the release.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

// Position and size are always written; the rest appears where it differs from the plain value,
// which keeps dumps short. Each part starts with a space, so it can follow whatever the caller has
// already put in the string.
void Node::describe(std::string& out) const {
    char buf[160];
    std::snprintf(buf, sizeof buf, " pos=(%g,%g) size=(%g,%g)", position_.x, position_.y, size_.width,
                  size_.height);
    out += buf;
    if (anchor_.x != 0 || anchor_.y != 0) {
        std::snprintf(buf, sizeof buf, " anchor=(%g,%g)", anchor_.x, anchor_.y);
        out += buf;
    }
    if (scaleX_ != 1 || scaleY_ != 1) {
        std::snprintf(buf, sizeof buf, " scale=(%g,%g)", scaleX_, scaleY_);
        out += buf;
    }
    if (rotation_ != 0) {
        std::snprintf(buf, sizeof buf, " rot=%g", rotation_);
        out += buf;
    }
    if (positionZ_ != 0) {
        std::snprintf(buf, sizeof buf, " z=%g", positionZ_);
        out += buf;
    }
    if (rotationX_ != 0 || rotationY_ != 0) {
        std::snprintf(buf, sizeof buf, " rot3d=(%g,%g)", rotationX_, rotationY_);
        out += buf;
    }
    if (globalZ_ != 0) {
        std::snprintf(buf, sizeof buf, " globalZ=%g", globalZ_);
        out += buf;
    }
    if (!visible_) out += " hidden";
    if (opacity_ != 255) {
        std::snprintf(buf, sizeof buf, " opacity=%d", opacity_);
        out += buf;
    }
    if (!(color_ == Color3B::white())) {
        std::snprintf(buf, sizeof buf, " color=(%d,%d,%d)", color_.r, color_.g, color_.b);
        out += buf;
    }
    if (!userData_.empty()) out += " data=\"" + userData_ + "\"";
}

// --- tree

void Node::insertChild(Node* child, int z) {
    // Null, the node itself and a child that has a parent must be ruled out by the caller, as
    // addChild does. This reference is the one that detachChild or the destructor gives back.
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    // The newest stamp sorts after siblings of equal z, so the test below needs a strict
    // comparison. With a last child at z 5, adding another 5 keeps the order, while adding a 3
    // marks the list dirty.
    child->arrival_ = nextArrival();
    // A child that sorts last keeps the list in order; it needs no sort.
    if (!children_.empty() && !childrenDirty_ && children_.back()->localZ_ > z) childrenDirty_ = true;
    children_.push_back(child);
    // Comes last, so that the child's onEnter already finds its parent, its z and itself in the
    // list.
    if (running_) child->onEnter();
}

// Keeps the z the child already has, so a setLocalZOrder made before adding still counts.
void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZ_);
}

void Node::addChild(Node* child, int z) {
    if (!child) return;
    // A child with a parent stays where it is; moveToParent is the call that moves one.
    if (child->parent_) {
        TC_WARN("addChild: node '%s' already has a parent", printable(child->name_).c_str());
        return;
    }
    if (child == this) return;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Set before adding, because under a running parent the add calls the child's onEnter, which
    // may read the tag.
    child->tag_ = tag;
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, z);
}

void Node::detachChild(Node* child, bool cleanup) {
    // This position serves just to show that the child is here. onExit and cleanup may change
    // children_ and leave the iterator stale, so the erase below searches again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (child->running_) child->onExit();
    // Without cleanup the child's actions and timers stay registered, which moveToParent relies
    // on.
    if (cleanup) child->cleanup();
    // Erase before release: releasing may destroy the child, whose destructor must find a consistent tree.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns;
    // nothing may touch it afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // removeChild erases from children_, so the loop has to walk a copy.
    std::vector<Node*> copy = children_;
    for (Node* c : copy) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Arrivals are unique, so any sort gives the same order; a short list is sorted in place, without
    // the buffer that a stable sort takes.
    auto before = [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    };
    if (children_.size() <= 32) {
        // Insertion sort: with z values 0, 5, 3 the 3 is held in c, the 5 shifts right, the 0
        // stops the loop and c lands between them, giving 0, 3, 5.
        for (std::size_t i = 1; i < children_.size(); ++i) {
            Node* c = children_[i];
            std::size_t j = i;
            for (; j > 0 && before(c, children_[j - 1]); --j) children_[j] = children_[j - 1];
            children_[j] = c;
        }
    } else {
        std::sort(children_.begin(), children_.end(), before);
    }
    childrenDirty_ = false;
}

// Hands out the live list, not a copy. Adding, removing or reordering children while iterating
// over it can invalidate the loop, which is why the life cycle calls below go through
// forEachOfCopy.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Depth first, without testing this node itself. A match deep under an earlier child wins over a
// direct child that sorts later.
Node* Node::findChildByName(std::string_view name) const {
    for (Node* c : getChildren()) {
        if (c->name_ == name) return c;
        if (Node* d = c->findChildByName(name)) return d;
    }
    return nullptr;
}

Node* Node::findChildByTag(int tag) const {
    for (Node* c : getChildren()) {
        if (c->tag_ == tag) return c;
        if (Node* d = c->findChildByTag(tag)) return d;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    // The parent has to do it, since its list must be marked dirty and the node needs a new
    // arrival stamp.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = z;
    // The new stamp moves the child behind siblings of equal z, even when z itself does not
    // change.
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
}

void Node::moveToParent(Node* newParent, int z) {
    if (!newParent || newParent == parent_) return;
    // Removal drops the old parent's reference, which may be the last; this one keeps the node
    // alive until the new parent retains it.
    Ref<Node> keep(this);
    removeFromParentAndCleanup(false);
    newParent->addChild(this, z);
}

// Climbs to the root of the tree; null when that root is not a Scene, as in a tree not yet added
// to one.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- life cycle

namespace {
// Calls fn for each of the children as they were on the call, so a child may add or remove siblings.
// Most nodes have a few children: their copy stays on the stack, not on the heap.
template <class Fn>
void forEachOfCopy(const std::vector<Node*>& children, Fn fn) {
    constexpr std::size_t kOnStack = 16;
    const std::size_t n = children.size();
    if (n <= kOnStack) {
        Node* copy[kOnStack];
        std::copy(children.begin(), children.end(), copy);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 1 < n) __builtin_prefetch(copy[i + 1]);
            fn(copy[i]);
        }
        return;
    }
    const std::vector<Node*> copy = children;
    for (std::size_t i = 0; i < n; ++i) {
        // A long list's nodes are far apart in memory: fetch the next while this one is visited.
        if (i + 1 < n) __builtin_prefetch(copy[i + 1]);
        fn(copy[i]);
    }
}
}  // namespace

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == body_) return;
    if (body_) {
        body_->leaveWorld();
        body_->attach(nullptr);
        body_->release();
    }
    body_ = body;
    if (!body_) return;
    // Retained before the other node lets go of the body below, as that node's reference may be
    // the last one.
    body_->retain();
    // A body belongs to one node at a time. The old owner must drop it before attach(this),
    // because dropping calls attach(nullptr) and would wipe the new link.
    if (body_->node_ && body_->node_ != this) body_->node_->setPhysicsBody(nullptr);
    body_->attach(this);
    if (running_) body_->enterWorld();
}

void Node::onEnter() {
    // Set before the children are visited, so a child added from a callback is entered at once by
    // insertChild.
    running_ = true;
    if (body_) body_->enterWorld();
    forEachOfCopy(getChildren(), [this](Node* c) {
        // Skips a child that a sibling's onEnter has taken away, and one that is already running,
        // so that it is not entered twice.
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onExit() {
    // Cleared first, so that a child added during the exit is not entered.
    running_ = false;
    if (body_) body_->leaveWorld();
    forEachOfCopy(getChildren(), [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachOfCopy(children_, [](Node* c) { c->cleanup(); });
}

// --- geometry

AffineTransform Node::nodeToParentTransform() const {
    // p_parent = position + R * S * (p - anchor * size); rotation is clockwise.
    double rad = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    AffineTransform t;
    // At rotation 90 and scale 1, cs is 0 and sn is -1, so (1, 0) turns into (a, b) = (0, -1): a
    // clockwise quarter turn with y pointing up.
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The translation makes the anchor point land on position. Size (100, 50), anchor (0.5, 0.5)
    // and position (200, 100), unrotated and unscaled, give ap = (50, 25) and a translation of
    // (150, 75).
    Vec2 ap(anchor_.x * size_.width, anchor_.y * size_.height);
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Goes from the parent up to the root; each ancestor's transform applies after those below it,
    // so the order of the concat matters.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

// The box is in the parent's space. All four corners are needed, since rotation or a negative
// scale changes which one is lowest. A 100 by 50 node at the origin with anchor (0, 0), turned by
// 90, covers x 0 to 50 and y -100 to 0.
Rect Node::getBoundingBox() const {
    AffineTransform t = nodeToParentTransform();
    Vec2 c[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({0, size_.height}),
                 t.apply({size_.width, size_.height})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 Node::worldPosition() const {
    // position_ is already in the parent's space, so the parent does the conversion, not this
    // node.
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// The parent's cascade flag decides, not the node's own, and the climb ends at the first parent
// that does not cascade. Opacity 128 under a displayed 128 gives 128 * 128 / 255 = 64, rounded
// down.
uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

// Same rule as for opacity, channel by channel: 200 under a displayed 128 gives 100.
Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return Color3B(static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                   static_cast<uint8_t>(color_.b * p.b / 255));
}

// --- actions

Action* Node::runAction(Action* action) {
    // While this flag is false, stopAllActions, the tag lookups and the destructor pass the
    // manager by, so it must be set whenever an action is handed over for this node.
    if (action) hadActions_ = true;
    ActionManager::instance().addAction(action, this);
    return action;
}
void Node::stopAllActions() {
    if (hadActions_) ActionManager::instance().removeAllActionsFromTarget(this);
}
// Any action, whichever node it runs on.
void Node::stopAction(Action* a) { ActionManager::instance().removeAction(a); }
void Node::stopActionByTag(int tag) {
    if (hadActions_) ActionManager::instance().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    if (hadActions_) ActionManager::instance().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return hadActions_ ? ActionManager::instance().getActionByTag(tag, this) : nullptr;
}
std::size_t Node::getNumberOfRunningActions() const {
    return hadActions_ ? ActionManager::instance().numberOfRunningActions(this) : 0;
}

// --- timers

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
    // Without the flag, unschedule and the destructor would skip the scheduler and leave the timer
    // behind.
    hadTimers_ = true;
    Scheduler::instance().schedule(this, std::move(cb), interval, repeat, delay, key);
}
void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
    hadTimers_ = true;
    Scheduler::instance().schedule(this, std::move(cb), 0.0f, 0, delay, key);
}
void Node::unschedule(const std::string& key) {
    if (hadTimers_) Scheduler::instance().unschedule(this, key);
}
bool Node::isScheduled(const std::string& key) const {
    return hadTimers_ && Scheduler::instance().isScheduled(this, key);
}
void Node::unscheduleAllCallbacks() {
    if (hadTimers_) Scheduler::instance().unscheduleAll(this);
}
void Node::scheduleUpdate(int priority) {
    // The per-frame update counts as a timer too, so that unscheduleAll runs for it on
    // destruction.
    hadTimers_ = true;
    Scheduler::instance().scheduleUpdate(this, priority);
}
void Node::unscheduleUpdate() {
    if (hadTimers_) Scheduler::instance().unscheduleUpdate(this);
}

// --- scene, layer

Scene* Scene::createWithPhysics() {
    Scene* s = create();
    if (s) s->enablePhysics();
    return s;
}

void Scene::enablePhysics() {
    // A second call keeps the existing world and the bodies in it.
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(this);
}

Scene::Scene() = default;
// Defined here because destroying the unique_ptr needs the complete PhysicsWorld type.
Scene::~Scene() = default;

bool Scene::init() {
    Size visible = Director::instance().getVisibleSize();
    setContentSize(visible);
    // The camera is not put into children_, so child lookups and dumps do not show it, and the
    // three life cycle methods below have to pass their calls on to it themselves. They rely on
    // init having succeeded.
    camera_ = Node::create();
    if (!camera_) return false;
    // For a visible height of 640 the z below is 320 / 0.577, about 554: the distance from which a
    // 60 degree vertical view spans exactly that height.
    camera_->setName("default_camera");
    // tan(30°) = (height / 2) / z
    camera_->setPosition3D({visible.width / 2, visible.height / 2,
                            static_cast<float>(visible.height / 2 / std::tan(std::numbers::pi / 6))});
    return true;
}

void Scene::onEnter() {
    Node::onEnter();
    camera_->onEnter();
}

void Scene::onExit() {
    // The reverse of onEnter: the camera, entered last, leaves first.
    camera_->onExit();
    Node::onExit();
}

void Scene::cleanup() {
    camera_->cleanup();
    Node::cleanup();
}

bool Layer::init() {
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

// --- dump

namespace {
// Writes a node's line before its children's, indented two spaces per level, with siblings in
// sorted order. An empty name and a tag of -1 are left out.
void dumpInto(const Node* n, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += n->typeName();
    if (!n->getName().empty()) out += " '" + n->getName() + "'";
    if (n->getTag() != -1) out += " tag=" + std::to_string(n->getTag());
    n->describe(out);
    out += '\n';
    for (const Node* c : n->getChildren()) dumpInto(c, depth + 1, out);
}
}  // namespace

// A null root gives an empty string.
std::string dumpTree(const Node* root) {
    std::string out;
    if (root) dumpInto(root, 0, out);
    return out;
}

}  // namespace engine
