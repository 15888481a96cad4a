/*
 * Binds the villa star counter to its layout and keeps its label equal to
 * SceneVilla::getStarCount. attach finds the widgets it needs before it touches the tree, so a
 * failed attach leaves root and parent as they were; refresh does nothing until attach has bound
 * the label.
 */
#include "game/inventory/node_villa_stars.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "game/building/scene_villa.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

bool NodeVillaStars::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("villa star counter: nothing to attach to");
        return false;
    }
    engine::Node* holder = engine::Layout::child(root, name(kHolderId));
    engine::Node* star = holder ? engine::Layout::child(holder, name(kStarIconId)) : nullptr;
    auto* label = holder ? engine::Layout::child<engine::Text>(holder, "Text") : nullptr;
    if (!star || !label) {
        TC_ERROR("villa star counter: \"%s\" lacks a widget it needs", engine::printable(root->getName()).c_str());
        return false;
    }
    // The timeline is optional: without it the counter is still attached and just keeps the
    // layout's own pose.
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(name(kTimelineId))) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(this, 0, name(kNodeNameId));
    label_ = label;
    // Measured once, here: a later move of the root or the star does not change the start point.
    startPoint_ = {star->worldPosition().x, root->getPositionY()};
    refresh();
    return true;
}

void NodeVillaStars::refresh() {
    if (label_) setLabelText(label_, std::to_string(SceneVilla::getStarCount()));
}
