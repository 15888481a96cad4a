/*
 * Plays the lightning effect and rattles the play layer's board with it. init starts the layer's
 * own animation once; after that strikeAt can be called repeatedly, each call adding a separate
 * flash and a separate shake node. The shakes act on the one shared board, so overlapping strikes
 * replace each other's moves, and each ends by putting the board at (0, 0).
 */
#include "game/puzzle/layer_lightning.h"

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/timeline.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {

// The board is read at every step: the play layer may be gone before a shake ends.
engine::Node* board() { return LayerMahjongGame::instance ? LayerMahjongGame::instance->boardNode() : nullptr; }

// A remainder of 0 gives -10 and 19 gives 9, so +10 itself is not reached.
float shakeOffset() {
    return static_cast<float>(engine::Random::cRand() % (2 * LayerLightning::kShakeReach) -
                              LayerLightning::kShakeReach);
}

}  // namespace

bool LayerLightning::init() {
    if (!Layer::init()) return false;
    const std::string file = getNameTableString(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    if (!root || !timeline) return false;
    addChild(root);
    root->setPositionY(isTallScreen() ? 80.0f : 0.0f);
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 20, false);
    playSoundEffect("aad_int_variable");
    return true;
}

void LayerLightning::strikeAt(engine::Vec2 p) {
    const std::string file = getNameTableString(kStrikeLayoutId);
    if (engine::Node* strike = engine::Layout::loadNode(file)) {
        engine::Timeline* timeline = engine::Layout::loadTimeline(file);
        strike->setPosition(p);
        addChild(strike);
        playSoundEffect("aad_inv_sequential");
        if (timeline) {
            strike->runAction(timeline);
            timeline->gotoFrameAndPlay(0, kStrikeFrames, false);
        }
        // The timer belongs to the strike and not to its timeline, so the flash goes after 0.55 s
        // even when no timeline loaded.
        strike->scheduleOnce([strike](float) { strike->removeFromParent(); }, kStrikeSeconds, "lightning_strike_done");
    }

    // The shake sequence needs its own node: its steps call stopAllActions on the board and would
    // cancel themselves if they ran there.
    engine::Node* shake = engine::Node::create();
    shake->setName(kShakeName);
    addChild(shake);
    std::vector<engine::FiniteTimeAction*> steps;
    // Thirty delay and move pairs plus the last delay, the reset and the removal make 63 actions.
    steps.reserve(2 * kShakeSteps + 3);
    for (int i = 0; i < kShakeSteps; ++i) {
        steps.push_back(engine::DelayTime::create(kShakeStepSeconds));
        steps.push_back(engine::CallFunc::create([] {
            engine::Node* b = board();
            if (!b) return;
            // Stopping the previous move keeps two moves from pulling at once. MoveTo takes an
            // absolute target, so the offsets do not add up over the steps.
            b->stopAllActions();
            const float x = shakeOffset();
            const float y = shakeOffset();
            b->runAction(engine::MoveTo::create(kShakeStepSeconds, {x, y}));
        }));
    }
    // This gives the last move its time to finish before the board is put back, for 31 delays or
    // about 2.6 s in total.
    steps.push_back(engine::DelayTime::create(kShakeStepSeconds));
    steps.push_back(engine::CallFunc::create([] {
        engine::Node* b = board();
        if (!b) return;
        b->stopAllActions();
        b->setPosition(0, 0);
    }));
    steps.push_back(engine::RemoveSelf::create());
    shake->runAction(engine::Sequence::create(std::move(steps)));
}
