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
    // One match: raises the level (or the bar at level 1), fills the bar and starts it draining.
    // Returns the new level.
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
    int level_ = 1;
    float drainTime_ = 0;
};
