#pragma once
// The map's icon of the timed level-coin bonus: it shows the time the bonus has left, hides when it
// has run out, and opens the small information popup on a tap. It redraws every second.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class NodeLevelCoinButton : public engine::Node {
public:
    static constexpr int kTimelineId = 165;
    static constexpr int kTimelineEnd = 110;
    static constexpr int kButtonId = 10;
    static constexpr int kLabelHolderId = 3;
    static constexpr int kLabelBoxId = 168;
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr const char* kNodeName = "ItemLevelCoin100Per";

    static NodeLevelCoinButton* create() { return engine::makeObject<NodeLevelCoinButton>(); }
    ~NodeLevelCoinButton() override;
    const char* typeName() const override { return "NodeLevelCoinButton"; }

    // Binds the icon's widgets under root, adds the node to parent under its name and draws it;
    // false (logged) when root lacks them.
    bool attach(engine::Node* root, engine::Node* parent);
    void refresh();

    engine::Node* root() const { return root_.get(); }
    engine::Button* button() const { return button_.get(); }
    engine::Text* timeLabel() const { return timeLabel_; }

private:
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Ref<engine::Node> root_;
    engine::Ref<engine::Button> button_;
    engine::Text* timeLabel_ = nullptr;
};
