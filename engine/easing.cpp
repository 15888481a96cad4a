#include "engine/easing.h"

#include <cmath>
#include <numbers>

#include "engine/actions.h"
#include "engine/log.h"

namespace engine {

namespace {
constexpr double kPi = std::numbers::pi;
}

// Computed in double so that the ends come out as exact 0 and 1 in float.
float easeSineIn(float t) { return static_cast<float>(1.0 - std::cos(t * kPi / 2)); }
float easeSineOut(float t) { return static_cast<float>(std::sin(t * kPi / 2)); }
float easeSineInOut(float t) { return static_cast<float>(0.5 * (1.0 - std::cos(t * kPi))); }

float easeCubicIn(float t) {
    double x = t;
    return static_cast<float>(x * x * x);
}

float easeCubicOut(float t) {
    double u = t - 1.0;
    return static_cast<float>(u * u * u + 1.0);
}

float easeCubicInOut(float t) {
    double x = t;
    if (x < 0.5) return static_cast<float>(4 * x * x * x);
    double u = 2 * x - 2;
    return static_cast<float>(0.5 * u * u * u + 1.0);
}

// t^2 ((s + 1) t - s), written so that t = 1 gives exactly 1.
float easeBackIn(float t) {
    double x = t;
    return static_cast<float>(x * x * (x + kBackOvershoot * (x - 1.0)));
}

// The back-in curve turned around: 1 - backIn(1 - t), written so that t = 0 gives exactly 0.
float easeBackOut(float t) {
    double u = t - 1.0;
    return static_cast<float>(u * u * (u + kBackOvershoot * (u + 1.0)) + 1.0);
}

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        TC_ERROR("easing: no action to ease");
        return false;
    }
    if (dynamic_cast<RepeatForever*>(inner)) {
        TC_ERROR("easing: an endless action cannot be eased");
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

}  // namespace engine
