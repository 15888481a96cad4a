#pragma once
// Easing: curves over the fraction t of a run (0 at the start, 1 at the end; each maps 0 to 0 and 1 to 1
// exactly), and the actions that run an interval action along one of them.
#include "engine/action.h"

namespace engine {

float easeSineIn(float t);
float easeSineOut(float t);
float easeSineInOut(float t);
float easeCubicIn(float t);   // t^3
float easeCubicOut(float t);
float easeCubicInOut(float t);  // 4t^3 up to the middle, mirrored after it
// The back curves overshoot: below 0 early (in) or above 1 late (out).
inline constexpr double kBackOvershoot = 1.70158;
float easeBackIn(float t);
float easeBackOut(float t);

// Runs an interval action with its fraction passed through a curve; lasts as long as that action.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    virtual float ease(float t) const = 0;
    Ref<ActionInterval> inner_;
};

template <float (*Curve)(float)>
class Ease final : public ActionEase {
public:
    static Ease* create(ActionInterval* inner) { return makeObject<Ease>(inner); }
    Ease* clone() const override { return create(inner_->clone()); }

protected:
    float ease(float t) const override { return Curve(t); }
};

using EaseSineIn = Ease<easeSineIn>;
using EaseSineOut = Ease<easeSineOut>;
using EaseSineInOut = Ease<easeSineInOut>;
using EaseCubicIn = Ease<easeCubicIn>;
using EaseCubicOut = Ease<easeCubicOut>;
using EaseCubicInOut = Ease<easeCubicInOut>;
using EaseBackIn = Ease<easeBackIn>;
using EaseBackOut = Ease<easeBackOut>;

}  // namespace engine
