#pragma once
// The plain confirmation of quitting a level (no event progress at stake).
#include "engine/node.h"
#include "engine/object.h"

class LayerQuitLevel : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerQuitLevel";
    static LayerQuitLevel* create() { return engine::makeObject<LayerQuitLevel>(); }
    bool init() override;
    const char* typeName() const override { return "LayerQuitLevel"; }
};
