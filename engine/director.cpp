/*
 * Drives the frame loop: step() advances the clock, runs queued work, switches scenes, updates
 * scheduler, actions and physics, then commits settings and releases objects. Scene requests wait
 * in next_ until step() or runSceneNow() reaches switchScene(), and touches are refused while one
 * waits or a fade runs. The point conversions all build on the two scale getters. State lives in
 * one shared object, of which only the work queue is behind a lock.
 */
#include "engine/director.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scheduler.h"
#include "engine/seams.h"
#include "engine/settings_store.h"

namespace engine {

Director& Director::instance() {
    static Director d;
    return d;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        TC_ERROR("runWithScene: no scene");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    // The first scene starts at once so that it can be inspected before the first frame.
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene) {
        TC_ERROR("replaceScene: no scene");
        return;
    }
    // A second request before the next frame replaces the first, whose scene then never enters.
    next_ = scene;
    pendingFade_ = fadeSeconds;
    if (fadeSeconds > 0) fadeLeft_ = fadeSeconds;
}

void Director::runSceneNow(Scene* scene) {
    if (!scene) {
        TC_ERROR("runSceneNow: no scene");
        return;
    }
    if (scene == running_.get()) return;
    next_ = scene;
    pendingFade_ = 0;
    fadeLeft_ = 0;
    switchScene();
}

void Director::switchScene() {
    if (!next_) return;
    // Keeps the old scene alive through onExit and cleanup, when running_ already names the new
    // one. Clearing next_ before these callbacks lets a replaceScene made inside them stand for
    // the following frame.
    Ref<Scene> old = running_;
    running_ = next_;
    next_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_->onEnter();
    TC_DEBUG("scene: %s%s", running_->typeName(), pendingFade_ > 0 ? " (fade)" : "");
}

void Director::createView(const std::string& name, Rect rect, float) {
    hasView_ = true;
    viewName_ = name;
    frameSize_ = rect.size;
}

void Director::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
}

bool Director::step(float dt) {
    if (!animating_ || ended_) return false;
    if (dt < 0) dt = 0;
    // The clock moves first, so queued work, timers and actions all read this frame's time.
    time_ += dt;
    ++frames_;
    WallClock::advance(dt);

    // Swapping the queue out lets the functions run without the lock. One that posts again would
    // otherwise deadlock; its new work waits for the next frame.
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& fn : work) fn();

    switchScene();
    if (fadeLeft_ > 0) fadeLeft_ = std::max(0.0, fadeLeft_ - dt);

    Scheduler::instance().update(dt, time_);
    ActionManager::instance().update(dt, time_);
    // Physics follows the actions, so kinematic bodies see where their nodes were moved this frame.
    if (running_ && running_->getPhysicsWorld()) {
        // This reference holds the scene until update returns, even if running_ changes meanwhile.
        Ref<Scene> scene = running_;
        scene->getPhysicsWorld()->update(dt);
    }

    SettingsStore::instance().commitFrame();
    ReleasePool::instance().drain();
    // Listeners whose node is gone from everywhere else let it go now, not at the next touch.
    TouchDispatcher::instance().prune();
    return true;
}

int Director::releaseKey(KeyCode code) { return KeyboardDispatcher::instance().dispatchRelease(code); }

void Director::advance(double seconds) {
    // The small slack keeps rounding in the summed steps from costing an extra frame. The guard
    // bounds the loop when the interval is zero and time stands still.
    double target = time_ + seconds - 1e-9;
    int guard = 0;
    while (time_ < target && !ended_ && animating_ && guard++ < 100000000)
        step(static_cast<float>(interval_));
}

bool Director::touch(TouchPhase phase, Vec2 p, int id) {
    // A fade swallows every touch.
    if (fadeLeft_ > 0 || next_) return false;
    bool taken = TouchDispatcher::instance().dispatch(phase, id, p);
    return taken;
}

bool Director::tap(Vec2 p) {
    // Two separate calls, because a direct || would skip the end of the touch whenever the
    // beginning was taken.
    bool a = touchBegan(p);
    bool b = touchEnded(p);
    return a || b;
}

bool Director::frameTap(Vec2 framePoint, int id) {
    bool a = frameTouchBegan(framePoint, id);
    bool b = frameTouchEnded(framePoint, id);
    return a || b;
}

namespace {
float ratio(float frame, float design) { return design > 0 ? frame / design : 0.0f; }
}  // namespace

float Director::getScaleX() const {
    float sx = ratio(frameSize_.width, design_.width), sy = ratio(frameSize_.height, design_.height);
    if (policy_ == ResolutionPolicy::ShowAll) return std::min(sx, sy);
    if (policy_ == ResolutionPolicy::NoBorder) return std::max(sx, sy);
    return sx;
}

float Director::getScaleY() const {
    float sx = ratio(frameSize_.width, design_.width), sy = ratio(frameSize_.height, design_.height);
    if (policy_ == ResolutionPolicy::ShowAll) return std::min(sx, sy);
    if (policy_ == ResolutionPolicy::NoBorder) return std::max(sx, sy);
    return sy;
}

Vec2 Director::viewportOrigin() const {
    // Half the space left over on each axis, negative where the design overflows. A 720x1280
    // design in a 720x1600 frame gives (0, 160) under ShowAll at scale 1, and (-90, 0) under
    // NoBorder at 1.25.
    return {(frameSize_.width - design_.width * getScaleX()) / 2,
            (frameSize_.height - design_.height * getScaleY()) / 2};
}

Vec2 Director::designToFrame(Vec2 p) const {
    Vec2 o = viewportOrigin();
    // Subtracting from the frame height flips y: in that ShowAll case the design origin lands at
    // (0, 1440).
    return {o.x + p.x * getScaleX(), frameSize_.height - (o.y + p.y * getScaleY())};
}

Vec2 Director::frameToDesign(Vec2 p) const {
    float sx = getScaleX(), sy = getScaleY();
    // A zero scale cannot be inverted, so this returns before the divisions below.
    if (sx <= 0 || sy <= 0) {
        TC_WARN("view: no design size to convert a frame point to");
        return {0, 0};
    }
    Vec2 o = viewportOrigin();
    return {(p.x - o.x) / sx, (frameSize_.height - p.y - o.y) / sy};
}

void Director::postToGameThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

std::size_t Director::queuedCount() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void Director::reset() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    // Cleared after the callbacks, so a scene requested during onExit or cleanup is dropped too.
    running_.reset();
    next_.reset();
    pendingFade_ = 0;
    fadeLeft_ = 0;
    hasView_ = false;
    viewName_.clear();
    frameSize_ = Size(720, 1280);
    design_ = Size(720, 1280);
    policy_ = ResolutionPolicy::ExactFit;
    context_ = {};
    interval_ = 1.0 / 60.0;
    animating_ = true;
    ended_ = false;
    time_ = 0;
    frames_ = 0;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.clear();
}

}  // namespace engine
