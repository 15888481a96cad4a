#pragma once
// The chest on the building layer: while the building's one-hour reward window runs it shows the time
// left, and a tap shows a bubble with the building's three rewards.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class JourneyChestNode : public engine::Node {
public:
    static constexpr int kNameId = 1319;
    static constexpr int kTimelineId = 1336;
    static constexpr float kTickSeconds = 1.0f;

    static JourneyChestNode* create() { return engine::makeObject<JourneyChestNode>(); }
    bool init() override { return Node::init(); }
    const char* typeName() const override { return "JourneyChestNode"; }
    // Binds the chest's icon node and adds the controller to host under its name; null when the icon
    // lacks a part it needs (then nothing was added).
    static JourneyChestNode* attachToNode(engine::Node* iconNode, engine::Node* host);
    void tick();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Node* icon() const { return icon_; }
    engine::Button* button() const { return button_; }
    engine::Text* countdownLabel() const { return countdown_; }
    engine::Node* bubble() const { return bubble_; }
    engine::Text* bubbleText() const { return bubbleText_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Node* rewardSlot(int i) const;

private:
    engine::Node* icon_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* bubble_ = nullptr;
    engine::Text* bubbleText_ = nullptr;
    std::array<engine::Node*, 3> slots_{};
};
