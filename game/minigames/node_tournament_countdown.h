#pragma once
// A countdown shown in a decorated frame: the owner's layout holds the frame (its child "Text" is the
// label) with two decorations that turn for ever, and the named layout file gives the timeline. It has
// no clock of its own; its owner passes the seconds left, as a rule from its own one-second tick.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class NodeTournamentCountdown : public engine::Node {
public:
    static constexpr int kNodeNameId = 250;
    static constexpr int kFrameId = 2869;
    static constexpr int kDecorationHolderId = 2870;
    static constexpr int kFastDecorationId = 2871;  // 720 degrees every 10 s
    static constexpr int kSlowDecorationId = 2872;  // 360 degrees every 20 s

    static NodeTournamentCountdown* create() { return engine::makeObject<NodeTournamentCountdown>(); }
    using Node::init;
    // The plain node set-up only.
    bool setup() { return Node::init(); }
    bool init() override { return setup(); }
    const char* typeName() const override { return "NodeTournamentCountdown"; }

    // Keeps layoutNode, runs the timeline of layoutFile on it at frame 0, adds itself to parent under
    // its node name, finds the frame, the label and the decorations and starts them turning. False
    // (logged) without a node or a parent; a missing child is logged and left out.
    bool bind(engine::Node* layoutNode, engine::Node* parent, const std::string& layoutFile);
    // The label shows formatCountdown(seconds).
    void setSeconds(int seconds);

    engine::Node* layoutNode() const { return node_.get(); }
    engine::Text* label() const { return label_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    engine::Ref<engine::Node> node_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Text* label_ = nullptr;
    engine::Node* fastDecoration_ = nullptr;
    engine::Node* slowDecoration_ = nullptr;
};
