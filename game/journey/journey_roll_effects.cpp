/*
 * Plays the visual side of a roll: the die's jump, the pieces that fly from the die to a target,
 * one for each point, and the flash of a target. No state is kept between calls; the caller
 * follows progress through the thrown and arrived callbacks. These also run when the die is null
 * or a piece's sprite cannot be made, but a null layer or fewer than one point ends the flight
 * without a callback.
 */
#include "game/journey/journey_roll_effects.h"

#include <algorithm>
#include <utility>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/services/display_helpers.h"

namespace {

constexpr float kPieceFlight = 0.76666665f;
constexpr const char* kPieceFrame = "hundred/grant/full/germ_will.png";

engine::Vec2 worldOf(engine::Node* node) {
    // A node's position is in its parent's space, so the parent does the conversion.
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : engine::Vec2{};
}

void bump(engine::Node* target) {
    if (!target) return;
    // Pieces can land faster than the 0.1-second bump lasts: 20 points arrive 0.06 seconds apart.
    // Each bump therefore stops the one before and starts from full size. This also ends other
    // actions running on the target.
    target->stopAllActions();
    target->setScale(1.0f);
    target->runAction(engine::Sequence::create({engine::ScaleTo::create(0.05f, 1.05f), engine::ScaleTo::create(0.05f, 1.0f)}));
}

}  // namespace

void playJourneyThrow(engine::Node* badge, engine::Node* die, engine::Timeline* dieTimeline, int from, int to,
                      engine::Node* fade, std::function<void()> thrown) {
    if (badge) {
        addParticleEffect(badge, "array/bbe_boo_reasonable.plist", {35, 36}, {0.5f, 0.5f}, 1.0f);
        addParticleEffect(badge, "array/bbe_cor_understand.plist", {35, 36}, {0.5f, 0.5f}, 1.0f);
    }
    if (dieTimeline) dieTimeline->gotoFrameAndPlay(from, to, false);
    if (fade)
        fade->runAction(engine::Sequence::create({
            engine::Spawn::create({engine::ScaleTo::create(0.3f, 0.3f), engine::FadeTo::create(0.3f, 20)}),
            engine::Spawn::create({engine::ScaleTo::create(0.3f, 1.0f), engine::FadeTo::create(0.3f, 255)}),
        }));
    if (!die) {
        if (thrown) thrown();
        return;
    }
    // The two scale steps of 0.3 seconds match the 0.6-second jump, which lands where it began;
    // thrown runs once both are over.
    die->runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.5f), engine::ScaleTo::create(0.3f, 1.0f)}),
            engine::JumpBy::create(0.6f, {0, 0}, 150, 1),
        }),
        engine::CallFunc::create([thrown = std::move(thrown)] {
            if (thrown) thrown();
        }),
    }));
}

void flyJourneyPieces(engine::Node* layer, engine::Node* die, engine::Node* target, int points, float height, int z,
                      std::function<void(bool last)> arrived) {
    if (!layer || points < 1) return;
    const engine::Vec2 from = layer->convertToNodeSpace(worldOf(die));
    const engine::Vec2 to = layer->convertToNodeSpace(worldOf(target));
    // Few points start 0.2 seconds apart; more are squeezed so that the last one starts before 1.2
    // seconds. 3 points start at 0, 0.2 and 0.4; 12 points are 0.1 apart and the last starts at
    // 1.1.
    const float gap = std::min(1.2f / static_cast<float>(points), 0.2f);
    for (int i = 0; i < points; ++i) {
        const bool last = i == points - 1;
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(kPieceFrame);
        if (!piece) {
            // Reported at once instead of after a flight, so the caller still gets one call per
            // point, including the one marked last.
            if (arrived) arrived(last);
            continue;
        }
        piece->setScale(0.3f);
        // Hidden until its delay is over, or the waiting pieces would lie in a pile on the die.
        piece->setVisible(false);
        piece->setPosition(from);
        layer->addChild(piece, z);
        // The landing step uses target through a plain pointer, so target must stay alive until
        // the last piece is down, up to nearly 2 seconds.
        piece->runAction(engine::Sequence::create({
            engine::DelayTime::create(static_cast<float>(i) * gap),
            engine::CallFunc::create([] { playSoundEffect("aad_esc_define"); }),
            engine::Show::create(),
            engine::Spawn::create({
                engine::JumpTo::create(kPieceFlight, to, height, 1),
                engine::Sequence::create(
                    {engine::ScaleTo::create(kPieceFlight / 2, 0.5f), engine::ScaleTo::create(kPieceFlight / 2, 0.2f)}),
            }),
            engine::CallFunc::create([target, arrived, last] {
                playSoundEffect("aad_raw_smtp");
                bump(target);
                if (arrived) arrived(last);
            }),
            engine::RemoveSelf::create(),
        }));
    }
}

void flashJourneyTarget(engine::Node* flash) {
    if (!flash) return;
    // A finished flash leaves the node hidden, transparent and at double size, and a new one may
    // cut into a running one, so every property is set again first.
    flash->stopAllActions();
    flash->setScale(0.5f);
    flash->setOpacity(255);
    flash->setVisible(true);
    flash->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(0.5f, 2.0f), engine::FadeTo::create(0.5f, 0)}), engine::Hide::create()}));
}
