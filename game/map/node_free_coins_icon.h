#pragma once
// The free-coins icon of the main map: how many chances for free rewards are left (or the time to the
// next one) and a badge while a video is ready; a tap opens the free-coins layer. From level 31 on; below
// it the icon stands tinted and takes no tap. Its widgets belong to the map's layout; this node binds them.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class NodeFreeCoinsIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "NodeFreeCoinsIcon";
    static constexpr int kTimelineId = 794;
    static constexpr int kButtonId = 10;
    static constexpr int kStatusBoxId = 168;
    static constexpr int kBadgeId = 144;
    static constexpr int kTitleTextId = 22;
    static constexpr int kMinLevel = 31;
    static constexpr int kLoopEndFrame = 110;
    static constexpr float kRefreshSeconds = 1.0f;

    static NodeFreeCoinsIcon* create() { return engine::makeObject<NodeFreeCoinsIcon>(); }
    ~NodeFreeCoinsIcon() override;
    const char* typeName() const override { return "NodeFreeCoinsIcon"; }

    // Binds the icon to its node of the map's layout and adds it to parent; false (with a log line)
    // when the node lacks what it needs.
    bool bind(engine::Node* node, engine::Node* parent);
    void refresh();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Node* node() const { return node_.get(); }
    engine::Button* button() const { return button_; }
    engine::Text* statusLabel() const { return status_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    engine::Ref<engine::Node> node_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Text* status_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
};
