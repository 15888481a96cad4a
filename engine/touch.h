#pragma once
// Touch dispatch: one-by-one listeners with scene-graph priority (the front-most node first) or a fixed
// priority (lower values first, all before... see touch.cpp), swallowing, and claim on touch began.
#include <functional>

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
    void addListenerWithSceneGraphPriority(TouchListener* listener, Node* node);
    void addListenerWithFixedPriority(TouchListener* listener, int priority);
    void removeListener(TouchListener* listener);
    void removeListenersForNode(Node* node);
    // Dispatches one event; returns true when some listener claimed or received it.
    bool dispatch(TouchPhase phase, int id, Vec2 location);
    void clear();
};

}  // namespace engine
