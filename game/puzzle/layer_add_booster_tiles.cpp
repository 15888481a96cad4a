/*
 * Flies tiles from one of two slots in a loaded panel to points given in the layer's own
 * coordinates. The setup looks up both slot pictures before it attaches the layout, so a layer
 * that was created has both. Each flight reads where its slot sits at that moment, bends a curve
 * from there, and sends a light streak and the tile along the same curve in the same time. The
 * tile's last action plays the landing and takes the tile away.
 */
#include "game/puzzle/layer_add_booster_tiles.h"

#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {

constexpr int kOpeningLastFrame = 110;
constexpr float kOpeningCueDelay = 1.0f;
constexpr const char* kStreakTexture = "pop/year/terr_prime.png";

std::string name(int id) { return getNameTableString(id); }

}  // namespace

bool LayerAddBoosterTiles::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    // A layout that loads without its timeline fails too, because the opening below is played from
    // it.
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    if (!root || !timeline) return false;
    engine::Node* panel = engine::Layout::child(root, name(kPanelId));
    for (int i = 0; i < kSlotCount; ++i) {
        engine::Node* slot = panel ? engine::Layout::child(panel, name(kSlotPrefixId) + std::to_string(i)) : nullptr;
        slots_[i] = slot ? engine::Layout::child<engine::Sprite>(slot, name(kSlotImageId)) : nullptr;
        if (!slots_[i]) {
            TC_ERROR("booster tiles: \"%s\" lacks slot %d", engine::printable(file).c_str(), i);
            return false;
        }
    }

    addChild(root);
    root->setPositionY(isTallScreen() ? 80.0f : 0.0f);
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kOpeningLastFrame, false);
    scheduleOnce([](float) { playSoundEffect("aad_int_northeast"); }, kOpeningCueDelay, "booster_tiles_cue");
    return true;
}

// The other slot methods get their picture through this range check, so a bad slot number reaches
// them as null and they do nothing.
engine::Sprite* LayerAddBoosterTiles::slotImage(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr;
}

void LayerAddBoosterTiles::setSlotImage(int slot, const std::string& frameName) {
    if (engine::Sprite* image = slotImage(slot)) image->setSpriteFrame(frameName);
}

// The picture's position is in the space of its parent, deep in the layout, so it goes through
// world space to reach this layer's. It is worked out on each call and therefore follows the
// raised panel on tall screens.
engine::Vec2 LayerAddBoosterTiles::slotStart(int slot) const {
    engine::Sprite* image = slotImage(slot);
    if (!image || !image->getParent()) return {};
    return convertToNodeSpace(image->getParent()->convertToWorldSpace(image->getPosition()));
}

void LayerAddBoosterTiles::flyIn(int slot, engine::Vec2 target, engine::Node* tile) {
    if (!slotImage(slot) || !tile) return;
    // Tested before the sound and the streak, so a refused tile leaves nothing behind.
    if (tile->getParent()) {
        TC_WARN("booster tiles: a %s that already has a parent is not flown", tile->typeName());
        return;
    }
    playSoundEffect("aad_cla_process");
    const engine::Vec2 start = slotStart(slot);
    // A target straight above or below the slot counts as not right: with both x at 300 the curve
    // bends counter-clockwise.
    const bool right = target.x > start.x;
    const engine::Vec2 c1 = right ? bezierControlPointClockwise(start, target, 0.5f, 0.3f)
                                  : bezierControlPointCounterClockwise(start, target, 0.5f, 0.3f);
    const engine::Vec2 c2 = right ? bezierControlPointClockwise(start, target, 0.5f, 0.7f)
                                  : bezierControlPointCounterClockwise(start, target, 0.5f, 0.7f);

    // The streak is decoration: when it cannot be created, the tile flies without it. It starts
    // hidden, its sequence shows it, and RemoveSelf drops it at the end, so no pointer to it is
    // kept.
    if (engine::MotionStreak* streak =
            engine::MotionStreak::create(0.7f, 5.0f, 30.0f, engine::Color3B::white(), kStreakTexture)) {
        streak->setBlendFunc(engine::BlendFunc::additive());
        streak->setPosition(start);
        streak->setVisible(false);
        addChild(streak);
        streak->runAction(engine::Sequence::create({engine::Show::create(),
                                                    engine::BezierTo::create(kFlightSeconds, c1, c2, target),
                                                    engine::RemoveSelf::create()}));
    }

    tile->setPosition(start);
    tile->setScale(kStartScale);
    addChild(tile);
    // The flight holds the layer, so a tile taken over in flight still lands on a layer that exists.
    const engine::Ref<LayerAddBoosterTiles> self(this);
    // A plain pointer, since an action of this same tile runs the callback; a Ref would make the
    // tile's action hold the tile.
    engine::Node* tileNode = tile;
    // Spawn moves the tile and grows it from 0.35 to 0.5 over the same second, so the callback
    // runs once both have finished.
    tile->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::BezierTo::create(kFlightSeconds, c1, c2, target),
                                engine::ScaleTo::create(kFlightSeconds, kEndScale)}),
         engine::CallFunc::create([self, tileNode, target] {
             playSoundEffect("aad_sci_clique");
             if (engine::Node* effect = playLayoutEffectOnce(self.get(), kLandingEffect, kLandingEffectFrames, target))
                 effect->setScale(1.5f);
             // A tile the play layer has taken over in the meantime is its own.
             if (tileNode->getParent() == self.get()) tileNode->removeFromParent();
         })}));
}
