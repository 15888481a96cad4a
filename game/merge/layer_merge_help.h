#pragma once
// The merge event's help page; its close starts the board's drag guide.
#include "engine/node.h"

namespace engine {
class Widget;
}

class LayerMergeHelp : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerMergeHelp";
    static LayerMergeHelp* create() { return engine::makeObject<LayerMergeHelp>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeHelp"; }
    engine::Widget* closeButton() const { return closeButton_; }
    bool isClosing() const { return closing_; }

private:
    engine::Widget* closeButton_ = nullptr;
    bool closing_ = false;
};
