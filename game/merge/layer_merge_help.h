#pragma once
// The merge event's help page; its close starts the board's drag guide.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerMergeHelp : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerMergeHelp";
    static LayerMergeHelp* create() { return engine::makeObject<LayerMergeHelp>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeHelp"; }
    engine::Widget* closeButton() const { return closeButton_; }
    bool isClosing() const { return closing_; }
    // Tag 0 closes; other tags only show the press.
    void onButton(engine::Widget* sender, engine::TouchEventType type);

private:
    engine::Ref<engine::Timeline> timeline_;
    engine::Widget* closeButton_ = nullptr;
    bool closing_ = false;
};
