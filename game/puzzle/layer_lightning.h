#pragma once
// The layer of the lightning pre-level booster. The play layer adds it under kNodeName and asks it for
// one strike per struck tile; each strike flashes at the tile and shakes the play layer's board.
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"

class LayerLightning : public engine::Layer {
public:
    static constexpr int kLayoutId = 732;
    static constexpr int kStrikeLayoutId = 2818;
    static constexpr const char* kNodeName = "LayerBubbleLightning";
    // Name of the node that carries one strike's shake.
    static constexpr const char* kShakeName = "lightning_shake";
    static constexpr int kStrikeFrames = 33;
    static constexpr float kStrikeSeconds = 0.55f;
    static constexpr int kShakeSteps = 30;
    static constexpr float kShakeStepSeconds = 1.0f / 12.0f;
    // The board moves at most this far from its place in each direction.
    static constexpr int kShakeReach = 10;

    static LayerLightning* create() { return engine::makeObject<LayerLightning>(); }
    bool init() override;
    const char* typeName() const override { return "LayerLightning"; }

    // One strike at p, in this layer's coordinates: the strike's layout there for 0.55 s, and about
    // 2.5 s of shaking of the play layer's board, which ends back at (0, 0). No board, no shake.
    void strikeAt(engine::Vec2 p);
};
