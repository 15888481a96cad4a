#pragma once
// The second confirmation of quitting a level that has earned event progress: it lists what would be
// lost, and leads to the level-lost dialog.
#include "engine/node.h"
#include "engine/object.h"

class LayerConfireQuitLevel : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerConfireQuitLevel";
    // Whether the running level has collected anything for an event.
    static bool shouldShow();
    static LayerConfireQuitLevel* create() { return engine::makeObject<LayerConfireQuitLevel>(); }
    bool init() override;
    const char* typeName() const override { return "LayerConfireQuitLevel"; }
};
