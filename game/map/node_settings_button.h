#pragma once
// The settings button of the main map: it opens the settings popup and blinks while the inbox holds
// unread mail. Its widgets belong to the map's layout; this node binds them.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class NodeSettingsButton : public engine::Node {
public:
    static constexpr int kTimelineId = 104;
    static constexpr int kButtonId = 105;
    // The blinking frames while mail is unread; frame 0 is the still button.
    static constexpr int kBlinkFrom = 1;
    static constexpr int kBlinkTo = 200;

    static NodeSettingsButton* create() { return engine::makeObject<NodeSettingsButton>(); }
    ~NodeSettingsButton() override;
    const char* typeName() const override { return "NodeSettingsButton"; }

    // Runs the button's timeline on root, adds this node to parent, binds the button and draws once;
    // false (with a log line) when root lacks what it needs.
    bool attach(engine::Node* root, engine::Node* parent);
    // Blinks while there is unread mail, else stands still on frame 0.
    void refresh();

    engine::Button* button() const { return button_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    bool isBlinking() const;

private:
    void onButton(engine::Widget* sender, engine::TouchEventType touch);

    engine::Ref<engine::Node> root_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
};
