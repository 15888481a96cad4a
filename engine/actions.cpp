/*
 * Moves, scales, turns, fades, tints or fills a node over time, and combines such actions in
 * order, side by side or in repetition. Starting a timed change reads the node's current state,
 * and update(t) then sets the node from that start, the end and the fraction t. Sequence, Spawn
 * and Repeat turn t back into seconds and drive their steps through startWithTarget, update and
 * stop, in that order, while RepeatForever hands on raw time through step. stop() clears target_,
 * which the composites test after a step's update, since a step can end the whole action from
 * inside. Clones are built from the settings, without target or progress.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {

constexpr double kEpsilon = 1e-6;  // as in action.cpp: absorbs the rounding of many small steps

// A composite sees its time as t * duration with t a float: allow for that rounding at step boundaries.
double tolerance(double duration) { return kEpsilon * std::max(1.0, duration); }

// std::lerp gives exactly b at t = 1, so a change ends on its end value without a rounding error;
// a t outside 0..1, as an overshooting easing sends, extrapolates.
float lerp(float a, float b, float t) { return std::lerp(a, b, t); }

// Clamping comes before the narrowing cast, so an overshoot cannot wrap round: a fade from 255 to
// 0 at t = 1.1 gives -25.5 and is stored as 0.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The steps of a composite: none may be missing or endless.
bool checkSteps(const std::vector<FiniteTimeAction*>& steps, const char* what) {
    for (FiniteTimeAction* a : steps) {
        if (!a) {
            TC_ERROR("%s: a step is missing", what);
            return false;
        }
        // Composites only call update on their steps, but RepeatForever loops in step(), so inside
        // a composite it would not repeat; its duration also covers just one run.
        if (dynamic_cast<RepeatForever*>(a)) {
            TC_ERROR("%s: an endless action cannot be a step", what);
            return false;
        }
    }
    return true;
}

template <class T>
std::vector<FiniteTimeAction*> cloneAll(const std::vector<Ref<T>>& steps) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(steps.size());
    for (const auto& a : steps) out.push_back(a->clone());
    return out;
}

}  // namespace

// --- movement

void MovementAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // start_ must be set before plan(), which may derive the end from it, as BezierBy does. last_
    // remembers where this action last left the node.
    start_ = last_ = target->getPosition();
    startZ_ = lastZ_ = target->getPositionZ();
    plan();
}

void MovementAction::update(float t) {
    // Whatever else moved the node since the last update is kept by shifting the whole path. With
    // a path from 0 to 100 and the node left at 50, a push to 60 makes the path 10 to 110, and t =
    // 0.6 then gives 70. Two movements can therefore run on one node together.
    Vec2 moved = target_->getPosition() - last_;
    if (moved.x != 0 || moved.y != 0) shift(moved);
    target_->setPosition(pointAt(t));
    // Read back from the node, not taken from pointAt, so that a value the node stores differently
    // is not mistaken for an outside move next time.
    last_ = target_->getPosition();
    // Only the Vec3 forms set depth_; a flat move leaves z to others.
    if (depth_) {
        float movedZ = target_->getPositionZ() - lastZ_;
        startZ_ += movedZ;
        endZ_ += movedZ;
        target_->setPositionZ(lerp(startZ_, endZ_, t));
        lastZ_ = target_->getPositionZ();
    }
}

Vec2 MovementAction::pointAt(float t) const { return {lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)}; }

void MovementAction::shift(Vec2 d) {
    start_ += d;
    end_ += d;
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}
bool MoveBy::init(float duration, const Vec3& delta) {
    delta_ = Vec2(delta.x, delta.y);
    deltaZ_ = delta.z;
    depth_ = true;
    return initWithDuration(duration);
}
MoveBy* MoveBy::clone() const {
    return depth_ ? create(duration_, Vec3(delta_.x, delta_.y, deltaZ_)) : create(duration_, delta_);
}

// For MoveTo, delta_ holds the destination itself and not an offset, which is why clone can hand
// it back as the position. JumpTo does the same.
bool MoveTo::init(float duration, const Vec2& position) { return MoveBy::init(duration, position); }
bool MoveTo::init(float duration, const Vec3& position) { return MoveBy::init(duration, position); }
MoveTo* MoveTo::clone() const {
    return depth_ ? create(duration_, Vec3(delta_.x, delta_.y, deltaZ_)) : create(duration_, delta_);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // A negative count becomes 0, which leaves a straight move without hops.
    jumps_ = std::max(0, jumps);
    return initWithDuration(duration);
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

Vec2 JumpBy::pointAt(float t) const {
    Vec2 p = MovementAction::pointAt(t);
    // Each hop is a parabola that is 0 at both ends and height_ in the middle. With 2 jumps of
    // height 80, t = 0.25 gives phase 0.5 and a lift of 80; t = 1 gives phase 2, so f = 0 and the
    // node lands on the end point.
    double phase = static_cast<double>(t) * jumps_;
    double f = phase - std::floor(phase);  // position within the current hop
    p.y += static_cast<float>(4.0 * height_ * f * (1.0 - f));
    return p;
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    return JumpBy::init(duration, position, height, jumps);
}
JumpTo* JumpTo::clone() const { return create(duration_, delta_, height_, jumps_); }

bool BezierBy::init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    points_[0] = control1;
    points_[1] = control2;
    points_[2] = end;
    return initWithDuration(duration);
}
BezierBy* BezierBy::clone() const { return create(duration_, points_[0], points_[1], points_[2]); }

void BezierBy::plan() {
    // The given points are offsets from where the node stands at the start; BezierTo takes them as
    // positions.
    c1_ = start_ + points_[0];
    c2_ = start_ + points_[1];
    end_ = start_ + points_[2];
}

Vec2 BezierBy::pointAt(float t) const {
    // At t = 1 every term but the last is an exact zero, so the curve ends exactly on end_.
    float u = 1 - t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * start_.x + b * c1_.x + c * c2_.x + d * end_.x, a * start_.y + b * c1_.y + c * c2_.y + d * end_.y};
}

void BezierBy::shift(Vec2 d) {
    MovementAction::shift(d);
    // The control points have to move with the ends, or an outside push would bend the curve.
    c1_ += d;
    c2_ += d;
}

BezierTo* BezierTo::clone() const { return create(duration_, points_[0], points_[1], points_[2]); }

void BezierTo::plan() {
    c1_ = points_[0];
    c2_ = points_[1];
    end_ = points_[2];
}

// --- scale, rotation, opacity, colour, percentage

bool ScaleTo::init(float duration, float sx, float sy) {
    x_ = sx;
    y_ = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a step late in a Sequence goes on from the scale
    // the earlier steps left.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    plan();
}

// Written as absolute values: unlike movements, two scale actions on one node overwrite each
// other.
void ScaleTo::update(float t) { target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t)); }
ScaleTo* ScaleTo::clone() const { return create(duration_, x_, y_); }
ScaleBy* ScaleBy::clone() const { return create(duration_, x_, y_); }

bool RotateTo::init(float duration, float degrees) {
    degrees_ = Vec3(0, 0, degrees);
    return initWithDuration(duration);
}

bool RotateTo::init(float duration, const Vec3& degrees) {
    threeD_ = true;
    degrees_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
    plan();
}

void RotateTo::update(float t) {
    if (!threeD_) {
        target_->setRotation(lerp(start_.z, end_.z, t));
        return;
    }
    target_->setRotation3D(Vec3(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t), lerp(start_.z, end_.z, t)));
}

RotateTo* RotateTo::clone() const {
    // A flat rotation must be copied through the single-angle form, because the Vec3 form would
    // switch the copy to three axes.
    return threeD_ ? create(duration_, degrees_) : create(duration_, degrees_.z);
}
RotateBy* RotateBy::clone() const {
    return threeD_ ? create(duration_, degrees_) : create(duration_, degrees_.z);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) { target_->setOpacity(toByte(lerp(start_, end_, t))); }
FadeTo* FadeTo::clone() const { return create(duration_, static_cast<uint8_t>(end_)); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeOut* FadeOut::clone() const { return create(duration_); }

bool TintTo::init(float duration, float r, float g, float b) {
    given_[0] = r;
    given_[1] = g;
    given_[2] = b;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B& c = target->getColor();
    start_[0] = c.r;
    start_[1] = c.g;
    start_[2] = c.b;
    plan();
}

// given_ stays as it was passed in, for clone and for TintBy, which works out a new end_ from it
// at each start.
void TintTo::plan() { std::copy(std::begin(given_), std::end(given_), end_); }

void TintTo::update(float t) {
    target_->setColor(Color3B(toByte(lerp(start_[0], end_[0], t)), toByte(lerp(start_[1], end_[1], t)),
                              toByte(lerp(start_[2], end_[2], t))));
}

TintTo* TintTo::clone() const {
    return makeObject<TintTo>(duration_, given_[0], given_[1], given_[2]);
}

void TintBy::plan() {
    // Unclamped, so that the channels move at the given rate until they reach the limit.
    for (int i = 0; i < 3; ++i) end_[i] = start_[i] + given_[i];
}

TintBy* TintBy::clone() const { return makeObject<TintBy>(duration_, given_[0], given_[1], given_[2]); }

bool ProgressTo::init(float duration, float percent) {
    to_ = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<HasPercentage*>(target);
    // On a target without a percentage the action changes nothing but still lasts its full
    // duration, so the timing of a sequence around it holds.
    if (!bar_) return;
    from_ = bar_->getPercentage();
    plan();
}

void ProgressTo::stop() {
    bar_ = nullptr;
    ActionInterval::stop();
}

void ProgressTo::update(float t) {
    if (bar_) bar_->setPercentage(lerp(from_, to_, t));
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    // Kept apart from from_, which startWithTarget overwrites with the bar's current value before
    // it calls plan().
    given_ = fromPercent;
    return ProgressTo::init(duration, toPercent);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, given_, to_); }

DelayTime* DelayTime::clone() const { return create(duration_); }

// --- Sequence

bool Sequence::init(std::vector<FiniteTimeAction*> steps) {
    if (!checkSteps(steps, "Sequence")) return false;
    double total = 0;
    for (FiniteTimeAction* a : steps) {
        // Each step stores its starting time: durations 0.5, 0 and 1 begin at 0, 0.5 and 0.5, with
        // a total of 1.5.
        steps_.push_back({Ref<FiniteTimeAction>(a), total});
        total += a->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    running_ = !steps_.empty();
    // Only the first step starts here. Later ones start when their turn comes, so they read the
    // node as the steps before them left it.
    if (running_) steps_[0].action->startWithTarget(target);
}

void Sequence::stop() {
    if (running_ && current_ < steps_.size()) steps_[current_].action->stop();
    running_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Steps only move forward: a step that has ended is not re-entered when an easing turns back.
    const double now = static_cast<double>(t) * duration_;
    // The margin grows with the length: 1e-6 s up to one second, 1e-5 s for ten.
    const double tol = tolerance(duration_);
    const std::size_t count = steps_.size();
    // One update can pass through several steps. With durations 0.5, 0 and 1, a jump to t = 0.4 is
    // 0.6 s: the first step is completed, the instant one runs, and the third starts at 0.1.
    while (current_ < count) {
        const Step& s = steps_[current_];
        FiniteTimeAction* a = s.action.get();
        if (!running_) {
            a->startWithTarget(target_);
            running_ = true;
        }
        const double d = a->getDuration();
        const double end = s.begin + d;
        const bool last = current_ + 1 == count;
        // Instant steps finish as soon as they are reached, which also keeps d from being a zero
        // divisor below. A last step with a duration is not closed here: it stays current until
        // stop(), so that it can follow an overshoot past its end.
        if (d <= 0 || (!last && now + tol >= end)) {
            a->update(1.0f);
            if (!target_) return;  // stopped from inside, e.g. the target was removed
            a->stop();
            running_ = false;
            ++current_;
            continue;
        }
        float local = static_cast<float>((now - s.begin) / d);
        // Only the last step can get here this close to its end; it then receives an exact 1
        // despite the rounding of t.
        if (std::abs(now - end) <= tol) local = 1.0f;
        a->update(local);
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> out;
    out.reserve(steps_.size());
    // cloneAll does not fit, since steps_ also holds the starting times; create works those out
    // again.
    for (const Step& s : steps_) out.push_back(s.action->clone());
    return create(std::move(out));
}

// --- Spawn

bool Spawn::init(std::vector<FiniteTimeAction*> steps) {
    if (!checkSteps(steps, "Spawn")) return false;
    float longest = 0;
    for (FiniteTimeAction* a : steps) {
        steps_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ended_.assign(steps_.size(), false);
    // All steps start together, so each reads the node before any of them has changed it.
    for (auto& a : steps_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < ended_.size(); ++i)
        if (!ended_[i]) steps_[i]->stop();
    // With the list empty, an update loop that is still running ends, and a second stop() finds no
    // step to stop.
    ended_.clear();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    const double tol = tolerance(duration_);
    for (std::size_t i = 0; i < steps_.size() && i < ended_.size(); ++i) {
        if (ended_[i]) continue;
        FiniteTimeAction* a = steps_[i].get();
        const double d = a->getDuration();
        // The longest steps follow t itself, overshoot included; shorter ones end on their own.
        const bool longest = d + tol >= duration_;
        // With steps of 0.3 and 1 s, at 0.35 s the short one gets its final update(1) and is
        // stopped, while the long one is given t = 0.35.
        if (d <= 0 || (!longest && now + tol >= d)) {
            a->update(1.0f);
            if (!target_) return;
            a->stop();
            ended_[i] = true;
            continue;
        }
        a->update(longest ? t : static_cast<float>(now / d));
        if (!target_) return;
    }
}

Spawn* Spawn::clone() const { return create(cloneAll(steps_)); }

// --- Repeat

bool Repeat::init(FiniteTimeAction* inner, unsigned times) {
    if (!checkSteps({inner}, "Repeat")) return false;
    inner_ = inner;
    // With 0 times the duration is 0 and the inner action is never started.
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(inner->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    running_ = times_ > 0;
    if (running_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (running_) inner_->stop();
    running_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double d = inner_->getDuration();
    const double now = static_cast<double>(t) * duration_;
    const double tol = tolerance(duration_);
    while (done_ < times_) {
        if (!running_) {
            // Starting again makes the inner action read the node afresh, so a relative move goes
            // on from where the last run ended.
            inner_->startWithTarget(target_);
            running_ = true;
        }
        // Computed from the count and not summed up, so rounding does not gather. With d = 0.5 and
        // 3 times, 1.2 s completes two runs and puts the third, begun at 1.0, at 0.4.
        const double begin = done_ * d, end = begin + d;
        const bool last = done_ + 1 == times_;
        // An inner action of no duration does all its runs within one update. The last run of a
        // timed one stays open until stop(), as in Sequence.
        if (d <= 0 || (!last && now + tol >= end)) {
            inner_->update(1.0f);
            if (!target_) return;
            inner_->stop();
            running_ = false;
            ++done_;
            continue;
        }
        float local = static_cast<float>((now - begin) / d);
        if (std::abs(now - end) <= tol) local = 1.0f;
        inner_->update(local);
        return;
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

// --- RepeatForever

bool RepeatForever::init(ActionInterval* inner) {
    if (!inner) {
        TC_ERROR("RepeatForever: no action to repeat");
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // One frame may end several runs: each new run takes the time the last one left over.
    while (target_ && inner_->isDone()) {
        // Must be read before the restart, which sets the elapsed time back to 0. With a 0.5 s
        // inner action at 0.45, a step of 0.1 leaves 0.05 for the next run, so the loop does not
        // drift.
        const double left = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A run without length is done at once and would keep this loop going for ever; leaving
        // here limits it to one run a frame.
        if (inner_->getDuration() <= kEpsilon) break;
        // isDone() accepts a run that is up to kEpsilon short, so left can be slightly negative.
        inner_->step(static_cast<float>(std::max(0.0, left)));
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

// --- instant actions

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (fn_) fn_();
}

// The copy has its own function object, but whatever that captured by pointer or reference is
// shared with the original.
CallFunc* CallFunc::clone() const { return create(fn_); }

void Show::update(float) { target_->setVisible(true); }
void Hide::update(float) { target_->setVisible(false); }

void RemoveSelf::update(float) {
    // The parent may hold the last reference: keep the node alive until the removal is over.
    Ref<Node> keep(target_);
    // The removal may stop this action and the composite around it, clearing target_, so nothing
    // here may use target_ afterwards.
    target_->removeFromParentAndCleanup(true);
}

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float) { target_->setPosition(position_); }

}  // namespace engine
