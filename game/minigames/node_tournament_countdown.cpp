/*
 * Shows a countdown on a layout node that its owner supplies. bind must come first: it keeps the
 * node, starts its animations and looks up the label that setSeconds writes to. Until a label is
 * found, setSeconds does nothing.
 */
#include "game/minigames/node_tournament_countdown.h"

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string nameOf(int id) { return getNameTableString(id); }

void turnForever(engine::Node* node, float seconds, float degrees) {
    if (node) node->runAction(engine::RepeatForever::create(engine::RotateBy::create(seconds, degrees)));
}
}  // namespace

bool NodeTournamentCountdown::bind(engine::Node* layoutNode, engine::Node* parent, const std::string& layoutFile) {
    if (!layoutNode || !parent) {
        TC_ERROR("countdown: nothing to bind to");
        return false;
    }
    // Held by Ref, since the label and decoration pointers found below are plain ones into this
    // node's tree.
    node_ = layoutNode;
    timeline_ = engine::Layout::loadTimeline(layoutFile);
    if (timeline_) {
        node_->runAction(timeline_.get());
        timeline_->gotoFrameAndPause(0);
    } else {
        // A missing timeline is not fatal: the binding goes on and still returns true.
        TC_ERROR("countdown: no timeline in \"%s\"", engine::printable(layoutFile).c_str());
    }
    parent->addChild(this, 0, nameOf(kNodeNameId));
    engine::Node* frame = engine::Layout::child(node_.get(), nameOf(kFrameId));
    engine::Node* holder = frame ? engine::Layout::child(frame, nameOf(kDecorationHolderId)) : nullptr;
    fastDecoration_ = holder ? engine::Layout::child(holder, nameOf(kFastDecorationId)) : nullptr;
    slowDecoration_ = holder ? engine::Layout::child(holder, nameOf(kSlowDecorationId)) : nullptr;
    label_ = frame ? engine::Layout::child<engine::Text>(frame, "Text") : nullptr;
    turnForever(slowDecoration_, 20.0f, 360.0f);
    // 72 degrees a second against 18 for the slow one, so four times as fast.
    turnForever(fastDecoration_, 10.0f, 720.0f);
    return true;
}

void NodeTournamentCountdown::setSeconds(int seconds) {
    if (label_) setLabelText(label_, formatCountdown(seconds));
}
