#pragma once
// A small information popup with a close button and a confirm button; either closes it, once.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerSmallInfo : public engine::Layer {
public:
    static LayerSmallInfo* create() { return engine::makeObject<LayerSmallInfo>(); }
    bool init() override;
    const char* typeName() const override { return "LayerSmallInfo"; }
    bool isClosing() const { return closing_; }

private:
    void bindButton(engine::Button* button, int tag);
    void close();

    engine::Ref<engine::Timeline> timeline_;
    bool closing_ = false;
};
