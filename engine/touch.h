#pragma once
// Touch dispatch: one-by-one listeners, each bound to a node (scene-graph priority) or given a fixed
// priority.
//
// Order in which a touch that begins is offered:
//   1. fixed-priority listeners with priority < 0, lower values first;
//   2. scene-graph listeners, the front-most node first: the higher global z (Node::setGlobalZOrder),
//      then the node drawn last in a depth-first walk of the running scene in drawing order (children by
//      local z, then by insertion; children with negative z before their parent, the others after it).
//      Only nodes of the running scene that are visible in the tree are asked. Several listeners on one
//      node: in the order they were added;
//   3. fixed-priority listeners with priority >= 0, lower values first.
//   Equal fixed priorities go in the order they were added.
// onBegan returning true claims the touch: moved, ended and cancelled of that touch id then go only to
// the claiming listeners, in the order they claimed it. A claiming listener with swallowTouches keeps the
// began event from the listeners after it. A listener without onBegan never claims.
//
// During a dispatch a removed listener gets nothing more at once; a listener added takes part from the
// next event on.
//
// A touch injected while a touch is being dispatched (from inside a callback) is queued, not run
// inside the callback: it is dispatched after the current dispatch has finished, before the outer
// dispatch returns, in the order injected. So a handler can replay a tap on what lies under it without
// the replay reaching it again half-way through its own callback. whenIdle queues a function in the
// same order, for work that must wait until such a replay has run.
//
// Lifetime: the dispatcher holds a reference to each listener and to the node it is bound to, so a
// callback never runs on a destroyed node. A node-bound listener is dropped when that reference is the
// last one left (nobody else could ever show the node again); this is checked at the end of every
// frame and when a touch begins.
//
// Cost: adding, finding and removing a listener take constant time (a screen of thousands of rows
// registers and drops its buttons in linear time); a check for dropped nodes and the order of a touch
// that begins are linear in the listeners and in the nodes of the running scene. Widgets remove their own listener when they leave the running scene; other
// nodes should remove theirs (removeListenersForNode) when they go, and a callback must not hold a Ref
// to its own node.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;          // world (design) coordinates
    Vec2 startLocation;     // where it began
    Vec2 previousLocation;  // last location before this event
};

class TouchListener : public Object {
public:
    static TouchListener* create() { return makeObject<TouchListener>(); }
    bool init() { return true; }
    // Return true from onBegan to claim the touch: only then do moved/ended/cancelled follow.
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallowTouches = false;
    bool enabled = true;
};

class TouchDispatcher {
public:
    static TouchDispatcher& instance();
    // Adding a listener that is already registered does nothing (with a warning).
    void addListenerWithSceneGraphPriority(TouchListener* listener, Node* node);
    void addListenerWithFixedPriority(TouchListener* listener, int priority);
    void removeListener(TouchListener* listener);
    void removeListenersForNode(Node* node);
    bool hasListener(const TouchListener* listener) const;
    std::size_t listenerCount() const { return byListener_.size(); }
    // Dispatches one event. Began: true when a listener claimed it; the others: true when a claiming
    // listener received it. Injected during a dispatch: queued, and false (nobody took it yet).
    bool dispatch(TouchPhase phase, int id, Vec2 location);
    // Runs fn at once outside a dispatch; during one, after the touches queued so far.
    void whenIdle(std::function<void()> fn);
    bool isDispatching() const { return dispatching_; }
    std::size_t queuedTouchCount() const { return queued_.size(); }
    // Drops the node-bound listeners whose node nobody else holds any more.
    void prune();
    void clear();

private:
    struct Entry {
        Ref<TouchListener> listener;
        Ref<Node> node;  // null for fixed priority
        int priority = 0;
        uint64_t sequence = 0;
        bool alive = true;
    };
    struct Active {
        Touch touch;
        std::vector<std::shared_ptr<Entry>> claimers;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    bool began(int id, Vec2 location);
    bool follow(TouchPhase phase, int id, Vec2 location);
    std::vector<EntryPtr> beganOrder() const;
    void add(TouchListener* listener, Node* node, int priority);
    // Marks the entries dead and takes them out of the lookup before letting their references go:
    // letting go may destroy a node, whose destructor may call back in here.
    void drop(std::vector<EntryPtr> dead);
    // Removes the dead entries from the list once they are as many as the living ones.
    void compact();

    struct Queued {
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        std::function<void()> fn;  // set: a whenIdle function instead of a touch
    };
    bool run(TouchPhase phase, int id, Vec2 location);
    void drainQueue();

    // In the order added; a removed entry stays here, dead, until the next compaction.
    std::vector<EntryPtr> entries_;
    std::unordered_map<const TouchListener*, EntryPtr> byListener_;
    std::size_t dead_ = 0;
    // Our listeners on each node, and the most any node has had (a bound that lets most nodes skip
    // the lookup).
    std::unordered_map<const Node*, int> perNode_;
    int maxPerNode_ = 0;
    std::map<int, Active> active_;
    uint64_t sequence_ = 0;
    bool dispatching_ = false;
    std::deque<Queued> queued_;
};

}  // namespace engine
