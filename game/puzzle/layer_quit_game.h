#pragma once
// The confirmation of quitting the game, asked outside a level.
#include "engine/node.h"
#include "engine/object.h"

class LayerQuitGame : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerQuitGame";
    static LayerQuitGame* create() { return engine::makeObject<LayerQuitGame>(); }
    bool init() override;
    const char* typeName() const override { return "LayerQuitGame"; }
};
