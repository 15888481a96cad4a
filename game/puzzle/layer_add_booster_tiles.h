#pragma once
// The panel from which new booster tiles fly onto the board when a pre-level booster turns tiles into
// booster tiles. The play layer adds it under kNodeName, sets the two slot images to the face of the
// tiles it places, calls flyIn once per tile and removes the layer 1 s after the last tile has landed.
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"

namespace engine {
class Sprite;
class Timeline;
}  // namespace engine

class LayerAddBoosterTiles : public engine::Layer {
public:
    static constexpr int kLayoutId = 2735;
    static constexpr int kPanelId = 2738;
    // Slots are the panel's children named by this name id's text followed by 0 or 1.
    static constexpr int kSlotPrefixId = 1208;
    static constexpr int kSlotImageId = 89;
    static constexpr int kSlotCount = 2;
    static constexpr const char* kNodeName = "LayerBubbleAdd3Boosters";
    static constexpr const char* kLandingEffect = "dump/care_car.csb";
    static constexpr int kLandingEffectFrames = 30;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kStartScale = 0.35f;
    static constexpr float kEndScale = 0.5f;

    static LayerAddBoosterTiles* create() { return engine::makeObject<LayerAddBoosterTiles>(); }
    // Fails (and the factory gives null) when the layout or a slot is missing.
    bool init() override;
    const char* typeName() const override { return "LayerAddBoosterTiles"; }

    // The slot's picture, which is also where its tiles start; null for a slot other than 0 or 1.
    engine::Sprite* slotImage(int slot) const;
    // Shows the sprite frame in the slot's picture.
    void setSlotImage(int slot, const std::string& frameName);
    // Where a tile of the slot starts, in this layer's coordinates.
    engine::Vec2 slotStart(int slot) const;

    // Flies tile (a fresh node without a parent) from the slot to target, in this layer's coordinates,
    // along a curve bent clockwise when the target lies right of the slot, else counter-clockwise. The
    // tile belongs to this layer for the flight and is removed when it lands; the play layer puts a tile
    // of its own in the board's place. Slots other than 0 and 1 do nothing.
    void flyIn(int slot, engine::Vec2 target, engine::Node* tile);

private:
    engine::Sprite* slots_[kSlotCount] = {};
};
