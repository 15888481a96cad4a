#include "engine/touch.h"

namespace engine {
// Placeholder until the dispatcher lands.
TouchDispatcher& TouchDispatcher::instance() {
    static TouchDispatcher d;
    return d;
}
void TouchDispatcher::addListenerWithSceneGraphPriority(TouchListener*, Node*) {}
void TouchDispatcher::addListenerWithFixedPriority(TouchListener*, int) {}
void TouchDispatcher::removeListener(TouchListener*) {}
void TouchDispatcher::removeListenersForNode(Node*) {}
bool TouchDispatcher::dispatch(TouchPhase, int, Vec2) { return false; }
void TouchDispatcher::clear() {}
}  // namespace engine
