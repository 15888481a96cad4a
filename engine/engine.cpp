/*
 * Empties engine-wide state, starting with the director and clearing the log history last, so that
 * messages logged by the earlier steps are wiped too; the release pool is drained just before
 * that.
 */
#include "engine/engine.h"

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/renderer.h"

namespace engine {

void resetEngine() {
    Director::instance().reset();
    ActionManager::instance().clear();
    Scheduler::instance().clear();
    NotificationCenter::instance().clear();
    TouchDispatcher::instance().clear();
    KeyboardDispatcher::instance().clear();
    SpriteFrameCache::instance().reset();
    AnimationCache::instance().reset();
    Layout::reset();
    Renderer::instance().reset();
    AudioEngine::clear();
    ReleasePool::instance().drain();
    Log::clearHistory();
}

}  // namespace engine
