/*
 * Plays the tip strip whenever a tip is posted. showTip() stores the text in a shared string and
 * posts a notification; each bound ItemTips then restarts its timeline and copies the text to its
 * label. The text must be stored before the post, because the handler reads it from there.
 */
#include "game/merge/item_tips.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
constexpr int kLayoutId = 3108;
constexpr int kZ = 10;
constexpr int kHiddenFrame = 87;
}  // namespace

ItemTips* ItemTips::bind(engine::Node* tipNode, engine::Node* scene) {
    if (!tipNode || !scene) {
        TC_ERROR("merge tips: nothing to bind to");
        return nullptr;
    }
    ItemTips* tips = create();
    tips->node_ = tipNode;
    tipNode->setLocalZOrder(kZ);
    // Without a timeline the tip still works: onShow() just sets the text.
    if (engine::Timeline* timeline = runLayoutTimeline(tipNode, getNameTableString(kLayoutId), kHiddenFrame)) {
        tips->timeline_ = timeline;
    }
    scene->addChild(tips, 0, "ItemTips");
    tips->label_ = engine::Layout::child<engine::Text>(tipNode, "Text");
    engine::NotificationCenter::instance().addObserver(tips, kShowNotification, [tips](engine::Object*) { tips->onShow(); });
    return tips;
}

void ItemTips::showTip(const std::string& text) {
    contentString = text;
    engine::NotificationCenter::instance().post(kShowNotification);
}

void ItemTips::onShow() {
    // Starts again from frame 0, so a tip posted while another is showing plays in full.
    if (timeline_) timeline_->gotoFrameAndPlay(0, kHiddenFrame, false);
    if (label_) setLabelText(label_, contentString);
}

void ItemTips::onExit() {
    // The observer holds a bare pointer to this node, so it must go when the node leaves the
    // scene.
    engine::NotificationCenter::instance().removeAllObservers(this);
    engine::Node::onExit();
}
