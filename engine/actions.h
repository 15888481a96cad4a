#pragma once
// The concrete actions.
//
// An interval action maps the fraction t of its run (0..1; beyond that under an overshooting easing) to
// the node's state. "To" actions read the node's value when they start; "By" actions change it relative
// to that value. Composites (Sequence, Spawn, Repeat) drive their steps from their own t, so that time
// left over at the end of one step carries into the next and an instant step runs exactly once, when its
// time is reached. See action.h for when an action starts and ends.
#include <functional>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

class Node;

// --- movement

// Base of the movement actions: a path from the node's position at the start to an end point. Movement
// made by others meanwhile shifts the rest of the path, so that several movements of one node add up.
class MovementAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Sets end_ (and any other points of the path) from start_.
    virtual void plan() = 0;
    virtual Vec2 pointAt(float t) const;
    virtual void shift(Vec2 d);

    Vec2 start_, end_, last_;
    // Moves made with a 3D point also move the depth, in a straight line.
    bool depth_ = false;
    float deltaZ_ = 0, startZ_ = 0, endZ_ = 0, lastZ_ = 0;
};

class MoveBy : public MovementAction {
public:
    static MoveBy* create(float duration, const Vec2& delta) { return makeObject<MoveBy>(duration, delta); }
    static MoveBy* create(float duration, const Vec3& delta) { return makeObject<MoveBy>(duration, delta); }
    bool init(float duration, const Vec2& delta);
    bool init(float duration, const Vec3& delta);
    MoveBy* clone() const override;

protected:
    void plan() override {
        end_ = start_ + delta_;
        endZ_ = startZ_ + deltaZ_;
    }
    Vec2 delta_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position) { return makeObject<MoveTo>(duration, position); }
    static MoveTo* create(float duration, const Vec3& position) { return makeObject<MoveTo>(duration, position); }
    bool init(float duration, const Vec2& position);
    bool init(float duration, const Vec3& position);
    MoveTo* clone() const override;

protected:
    void plan() override {  // delta_ and deltaZ_ hold the end point
        end_ = delta_;
        endZ_ = deltaZ_;
    }
};

// Hops along the line to the end: jumps arcs of the given height.
class JumpBy : public MovementAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps) {
        return makeObject<JumpBy>(duration, delta, height, jumps);
    }
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;

protected:
    void plan() override {
        end_ = start_ + delta_;
        endZ_ = startZ_ + deltaZ_;
    }
    Vec2 pointAt(float t) const override;
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 0;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps) {
        return makeObject<JumpTo>(duration, position, height, jumps);
    }
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;

protected:
    void plan() override {  // delta_ and deltaZ_ hold the end point
        end_ = delta_;
        endZ_ = deltaZ_;
    }
};

// Cubic curve through two control points to the end; here all three are relative to the start.
class BezierBy : public MovementAction {
public:
    static BezierBy* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
        return makeObject<BezierBy>(duration, control1, control2, end);
    }
    bool init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    BezierBy* clone() const override;

protected:
    void plan() override;
    Vec2 pointAt(float t) const override;
    void shift(Vec2 d) override;
    Vec2 points_[3];  // as given
    Vec2 c1_, c2_;    // while running, in the parent's space
};

// The same curve with the control points and the end in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
        return makeObject<BezierTo>(duration, control1, control2, end);
    }
    BezierTo* clone() const override;

protected:
    void plan() override;
};

// --- scale, rotation, opacity, colour, percentage

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return makeObject<ScaleTo>(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy) { return makeObject<ScaleTo>(duration, sx, sy); }
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    virtual void plan() { endX_ = x_; endY_ = y_; }
    float x_ = 1, y_ = 1;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale at the start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return makeObject<ScaleBy>(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy) { return makeObject<ScaleBy>(duration, sx, sy); }
    ScaleBy* clone() const override;

protected:
    void plan() override { endX_ = startX_ * x_; endY_ = startY_ * y_; }
};

// Degrees, clockwise; turns straight from the start angle to the given one (no wrapping to 0..360).
// Given a Vec3, it turns the 3D rotation, each axis on its own line (a target of 2160 + x turns six
// times more than x); given one angle, only the 2D rotation (the 3D z).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees) { return makeObject<RotateTo>(duration, degrees); }
    static RotateTo* create(float duration, const Vec3& degrees) { return makeObject<RotateTo>(duration, degrees); }
    bool init(float duration, float degrees);
    bool init(float duration, const Vec3& degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    virtual void plan() { end_ = degrees_; }
    bool threeD_ = false;
    // In 2D only z is used.
    Vec3 degrees_, start_, end_;
};

class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees) { return makeObject<RotateBy>(duration, degrees); }
    static RotateBy* create(float duration, const Vec3& degrees) { return makeObject<RotateBy>(duration, degrees); }
    RotateBy* clone() const override;

protected:
    void plan() override { end_ = start_ + degrees_; }
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity) { return makeObject<FadeTo>(duration, opacity); }
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    float start_ = 0, end_ = 0;
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration) { return makeObject<FadeIn>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
};

// To full transparency.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration) { return makeObject<FadeOut>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color) {
        return makeObject<TintTo>(duration, color.r, color.g, color.b);
    }
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return makeObject<TintTo>(duration, r, g, b);
    }
    bool init(float duration, float r, float g, float b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    virtual void plan();
    float given_[3] = {};
    float start_[3] = {}, end_[3] = {};
};

// Adds to each channel; the result is kept to 0..255.
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db) {
        return makeObject<TintBy>(duration, dr, dg, db);
    }
    TintBy* clone() const override;

protected:
    void plan() override;
};

// On targets that implement HasPercentage; any other target is left alone.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent) { return makeObject<ProgressTo>(duration, percent); }
    bool init(float duration, float percent);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ProgressTo* clone() const override;

protected:
    virtual void plan() {}
    HasPercentage* bar_ = nullptr;
    float from_ = 0, to_ = 0;
};

// Starts from the given percentage instead of the target's own.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent) {
        return makeObject<ProgressFromTo>(duration, fromPercent, toPercent);
    }
    bool init(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;

protected:
    void plan() override { from_ = given_; }
    float given_ = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration) { return makeObject<DelayTime>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
};

// --- composites

// The steps one after the other. Time left over when a step ends carries into the next one.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::vector<FiniteTimeAction*> steps) { return makeObject<Sequence>(std::move(steps)); }
    bool init(std::vector<FiniteTimeAction*> steps);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;

private:
    struct Step {
        Ref<FiniteTimeAction> action;
        double begin;  // within the sequence, in seconds
    };
    std::vector<Step> steps_;
    std::size_t current_ = 0;  // the step running, or the next to run
    bool running_ = false;     // steps_[current_] has started and not ended
};

// The steps at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::vector<FiniteTimeAction*> steps) { return makeObject<Spawn>(std::move(steps)); }
    bool init(std::vector<FiniteTimeAction*> steps);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;

private:
    std::vector<Ref<FiniteTimeAction>> steps_;
    std::vector<bool> ended_;
};

// Runs the inner action the given number of times, each run starting where the last one ended.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times) { return makeObject<Repeat>(inner, times); }
    bool init(FiniteTimeAction* inner, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;

private:
    Ref<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned done_ = 0;     // runs ended
    bool running_ = false;  // the current run has started
};

// Runs the inner action again and again and never ends. A body without duration runs once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* inner) { return makeObject<RepeatForever>(inner); }
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;

private:
    Ref<ActionInterval> inner_;
};

// --- instant actions

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn) { return makeObject<CallFunc>(std::move(fn)); }
    bool init(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;

private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create() { return makeObject<Show>(); }
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return makeObject<Hide>(); }
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override { return create(); }
};

// Removes the target from its parent with cleanup, which stops the target's actions, this one too.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create() { return makeObject<RemoveSelf>(); }
    bool init() { return true; }
    void update(float t) override;
    RemoveSelf* clone() const override { return create(); }
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position) { return makeObject<Place>(position); }
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override { return create(position_); }

private:
    Vec2 position_;
};

}  // namespace engine
