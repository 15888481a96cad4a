#pragma once
// The frame: runs the scene, advances simulated time and owns the order of one frame.
//
// step(dt), in this order:
//   1. run what other threads queued for the game thread (postToGameThread), in the order queued;
//   2. switch to the scene asked for by runWithScene/replaceScene, if any;
//   3. the scheduler: per-frame updates, then timers (scheduler.h);
//   4. the running actions (action.h);
//   5. commit the settings store's changes of this frame and drain the release pool.
// Touches are dispatched at once when injected (from inside a touch callback: once that dispatch is done,
// touch.h) and count as happening at the last frame's time.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "engine/geometry.h"
#include "engine/keyboard.h"
#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

class Director {
public:
    static Director& instance();

    // --- scenes
    void runWithScene(Scene* scene);
    // With fadeSeconds > 0 the change is a fade through black, during which touches are swallowed.
    void replaceScene(Scene* scene, float fadeSeconds = 0.0f);
    // Makes scene the running one in this call, as the next frame's switch would (no fade): the old
    // scene exits and the new one enters before this returns. For tests and tools.
    void runSceneNow(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }
    bool isInTransition() const { return fadeLeft_ > 0; }

    // --- view and resolution
    bool hasView() const { return hasView_; }
    void createView(const std::string& name, Rect rect, float frameZoom);
    const std::string& viewName() const { return viewName_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    Size getDesignResolution() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // With the stretch-to-fill policy the whole design area is visible.
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Frame pixels per design unit. Stretch-to-fill scales each axis on its own, the design size
    // mapping onto the whole frame; show-all takes the smaller, no-border the larger of the two for
    // both axes, with the design area centred in the frame.
    float getScaleX() const;
    float getScaleY() const;
    // Design points (origin bottom left, y up) to frame points (pixels, origin top left, y down, as the
    // device reports touches) and back. A design of zero size maps everything to the frame's origin.
    Vec2 designToFrame(Vec2 p) const;
    Vec2 frameToDesign(Vec2 p) const;
    // Frame-buffer attributes asked for before the view exists (recorded only).
    struct ContextAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
    };
    void setContextAttributes(ContextAttributes a) { context_ = a; }
    ContextAttributes contextAttributes() const { return context_; }

    // --- the frame loop
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // One frame of dt seconds; false (and nothing happens) while the loop is stopped or ended.
    bool step(float dt);
    // Frames of the animation interval until at least seconds have passed.
    void advance(double seconds);
    double totalTime() const { return time_; }
    uint64_t frameCount() const { return frames_; }

    // --- touches, in design coordinates. Return whether a listener took the event.
    bool touchBegan(Vec2 p, int id = 0) { return touch(TouchPhase::Began, p, id); }
    bool touchMoved(Vec2 p, int id = 0) { return touch(TouchPhase::Moved, p, id); }
    bool touchEnded(Vec2 p, int id = 0) { return touch(TouchPhase::Ended, p, id); }
    bool touchCancelled(Vec2 p, int id = 0) { return touch(TouchPhase::Cancelled, p, id); }
    // Began then ended at the same point.
    bool tap(Vec2 p);
    // A key released on the device, delivered at once (keyboard.h); returns how many listeners heard it.
    int releaseKey(KeyCode code);
    // The same in frame points, as the device hands them to the view.
    bool frameTouchBegan(Vec2 framePoint, int id = 0) { return touchBegan(frameToDesign(framePoint), id); }
    bool frameTouchEnded(Vec2 framePoint, int id = 0) { return touchEnded(frameToDesign(framePoint), id); }
    bool frameTap(Vec2 framePoint, int id = 0);

    // --- hand-off from other threads: thread-safe; runs at the start of the next frame.
    void postToGameThread(std::function<void()> fn);
    std::size_t queuedCount() const;

    // Drops the scenes and all state (the test fixture calls it through resetEngine).
    void reset();

private:
    bool touch(TouchPhase phase, Vec2 p, int id);
    void switchScene();
    // Where the design origin lies in the frame, y up.
    Vec2 viewportOrigin() const;

    Ref<Scene> running_;
    Ref<Scene> next_;
    float pendingFade_ = 0;
    double fadeLeft_ = 0;
    bool hasView_ = false;
    std::string viewName_;
    Size frameSize_{720, 1280};
    Size design_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    ContextAttributes context_;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    double time_ = 0;
    uint64_t frames_ = 0;
    mutable std::mutex queueMutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace engine
