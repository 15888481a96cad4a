/*
 * Lets merge items be dragged onto the storage button. bind hooks up the button node so that a tap
 * opens the storage; while an item is dragged, onItemDragged shows by animation whether there is
 * room, and onItemDropped then tries to store the item. Both use isOver as the hit test and ask
 * LayerMergeStorage for the room left.
 */
#include "game/merge/item_button_storage.h"

#include <cmath>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_storage.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {
constexpr int kLayoutId = 3106;
constexpr int kButtonId = 3107;
constexpr int kFullTextId = 424;
constexpr int kRoomFrom = 1;
constexpr int kRoomTo = 120;
constexpr int kFullFrom = 125;
constexpr int kFullTo = 141;

bool between(int frame, int from, int to) { return frame >= from && frame <= to; }
}  // namespace

ItemButtonStorage* ItemButtonStorage::bind(engine::Node* buttonNode, engine::Node* parent) {
    if (!buttonNode || !parent) {
        TC_ERROR("merge storage button: nothing to bind to");
        return nullptr;
    }
    ItemButtonStorage* storage = create();
    storage->node_ = buttonNode;
    if (engine::Timeline* timeline = runLayoutTimeline(buttonNode, getNameTableString(kLayoutId), 0)) {
        storage->timeline_ = timeline;
    }
    parent->addChild(storage, 0, "ItemButtonStorage");
    if (auto* button = engine::Layout::child<engine::Widget>(buttonNode, getNameTableString(kButtonId))) {
        button->setTouchEnabled(true);
        button->addTouchEventListener([parent](engine::Widget* w, engine::TouchEventType t) {
            if (buttonReleased(w, t)) LayerMergeStorage::openOn(parent);
        });
    }
    return storage;
}

bool ItemButtonStorage::isOver(engine::Vec2 world) const {
    if (!node_) return false;
    const engine::Vec2 p = node_->convertToNodeSpace(world);
    return std::fabs(p.x) < kReach && std::fabs(p.y) < kReach;
}

void ItemButtonStorage::onItemDragged(engine::Vec2 world) {
    if (!timeline_) return;
    const int frame = timeline_->getCurrentFrame();
    if (!isOver(world)) {
        timeline_->gotoFrameAndPause(0);
    } else if (LayerMergeStorage::hasSpace()) {
        // Repeated drag events must not restart the loop: at frame 50 it simply plays on, while
        // after a reset to frame 0 it starts again from 1.
        if (!between(frame, kRoomFrom, kRoomTo)) timeline_->gotoFrameAndPlay(kRoomFrom, kRoomTo, true);
    } else if (!between(frame, kFullFrom, kFullTo)) {
        timeline_->gotoFrameAndPlay(kFullFrom, kFullTo, false);
    }
}

// False means the item was not stored: it was dropped elsewhere, addItem refused it, or the
// storage was full, which also shows a tip. The animation goes back to frame 0 in each case.
bool ItemButtonStorage::onItemDropped(int type, int level, engine::Vec2 world) {
    bool taken = false;
    if (isOver(world)) {
        if (LayerMergeStorage::hasSpace())
            taken = LayerMergeStorage::addItem(type, level);
        else
            ItemTips::showTip(getStringById(kFullTextId));
    }
    if (timeline_) timeline_->gotoFrameAndPause(0);
    return taken;
}
