#pragma once
// Lives (0..5), the clock that brings them back one per period, unlimited lives for a time, and the
// popup that shows them. The clock has no timer of its own: it is advanced whenever a display asks for
// the time to the next life (regenerate).
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerLives : public engine::Layer {
public:
    const char* typeName() const override { return "LayerLives"; }
    static constexpr int kMaxLives = 5;
    static constexpr int kPeriodSeconds = 1800;

    // "livesNum", read within 0..5.
    static int count();
    // Stores clamp(n, 0, 5); falling from full to 4 starts the clock.
    static void setCount(int n);
    // end = max(stored end, now) + seconds; the lives become 5. An end further ahead than the time
    // bought (the clock set back) reads as the time bought.
    static void addUnlimitedTime(int seconds);
    static bool isUnlimitedNow();
    static int unlimitedSecondsLeft();
    // 1800 s, shortened by the speed-up percentage owned; at least 1.
    static int period();
    // Adds the lives of the whole periods that have passed (a period counts once it has fully passed)
    // and restarts the clock at now; returns the seconds to the next life, or -1 when no countdown applies.
    // A start that lies ahead of now (the clock set back) starts the period again now.
    static int regenerate();

    // The popup.
    static LayerLives* create() { return engine::makeObject<LayerLives>(); }
    bool init() override;
    void redraw();
    bool isClosing() const { return closing_; }

private:
    void close();
    void bindButton(engine::Button* button);

    engine::Ref<engine::Timeline> timeline_;
    engine::Text* timeLabel_ = nullptr;
    engine::Text* nextLifeLabel_ = nullptr;
    engine::Text* stateLabel_ = nullptr;
    engine::Text* amountLabel_ = nullptr;
    engine::Node* speedUpMark_ = nullptr;
    bool closing_ = false;
};
