#pragma once
// The combo meter of the level bar: every match raises the combo level (1..10) and fills a round bar
// that then drains; when it is empty the level falls back to 1. The level is what a match pays in coins.
#include <array>

#include "engine/node.h"
#include "engine/object.h"

namespace engine {
class ProgressTimer;
class Timeline;
}  // namespace engine

class NodeComboMeter : public engine::Node {
public:
    static constexpr int kMaxLevel = 10;
    // Name ids: the meter's layout (timeline), the bar's anchor, the needle, the level images' prefix,
    // and the name the meter is added under.
    static constexpr int kLayoutId = 741;
    static constexpr int kBarAnchorId = 743;
    static constexpr int kNeedleId = 744;
    static constexpr int kImagePrefixId = 745;
    static constexpr int kMeterNameId = 2688;
    static constexpr const char* kBarSprite = "template/french/pity/cont_cost.png";

    static NodeComboMeter* create() { return engine::makeObject<NodeComboMeter>(); }
    const char* typeName() const override { return "NodeComboMeter"; }

    // Binds the meter to its layout node and adds it under parent. False when the node lacks a child.
    bool attach(engine::Node* meterNode, engine::Node* parent);
    // What one match gives the meter: the new level (what the match pays), the bar's target percent
    // and the seconds the full bar then takes to drain.
    struct Combo {
        int level = 1;
        float target = 0;
        float drainTime = 0;
    };
    // Decides the combo of a match whose tiles meet in delay seconds, as the meter will stand at that
    // moment: after the combos decided before it, with the bar filled and drained as it will have been
    // by then. A match decides its coins in its own frame and shows them when its tiles meet, and a
    // booster's matches, decided together, each pay the level of their own moment. A delay earlier
    // than a combo already decided counts from that one.
    Combo planCombo(float delay);
    // Shows a decided combo: its level's label and image, its cue, the bar filling to the target and
    // then draining, and the needle turning with it.
    void showCombo(const Combo& combo);
    // One match decided and shown now: raises the level (or the bar at level 1), fills the bar and
    // starts it draining. Returns the new level.
    int addCombo();
    // Empties the bar over the drain time; at empty the level falls back to 1.
    void startDrain();

    int level() const { return level_; }
    // Seconds the full bar takes to empty at the current level.
    float drainTime() const { return drainTime_; }
    float percent() const;
    engine::ProgressTimer* bar() const { return bar_; }
    engine::Node* needle() const { return needle_; }
    engine::Node* label(int level) const;
    engine::Node* image(int level) const;

private:
    void showOnly(int level);
    void drained();

    engine::Node* meterNode_ = nullptr;
    engine::Node* needle_ = nullptr;
    engine::ProgressTimer* bar_ = nullptr;
    std::array<engine::Node*, kMaxLevel> labels_{};
    std::array<engine::Node*, kMaxLevel> images_{};
    // The level and bar the meter will have at time t (seconds of the frame clock), from the last
    // combo decided.
    int plannedLevelAt(double t) const;
    float plannedPercentAt(double t) const;

    // What is shown.
    int level_ = 1;
    float drainTime_ = 0;
    // The last combo decided: when its tiles meet, the bar's percent at that moment, and the combo.
    bool hasPlanned_ = false;
    double plannedAt_ = 0;
    float plannedFrom_ = 0;
    Combo planned_;
};
