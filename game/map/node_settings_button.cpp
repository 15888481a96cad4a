/*
 * Binds a button and a timeline of the map's layout to this node and ties their look to the mail
 * count. The attach call checks what it needs, takes references, joins the parent and registers
 * for the inbox's change notification; from then on each notification leads to refresh, which
 * picks between the blink and the still frame. A released tap goes to onButton, which adds the
 * settings popup beside this node, under the same parent.
 */
#include "game/map/node_settings_button.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/map/mail_inbox.h"
#include "game/services/display_helpers.h"
#include "game/services/settings_popup.h"
#include "game/services/text_service.h"

NodeSettingsButton::~NodeSettingsButton() {
    engine::NotificationCenter::instance().removeAllObservers(this);
    // The listener captured this node, and the button belongs to the layout, so it could still be
    // touched after the node is gone.
    if (button_) button_->addTouchEventListener(nullptr);
}

bool NodeSettingsButton::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("settings button: nothing to attach to");
        return false;
    }
    const std::string file = getNameTableString(kTimelineId);
    engine::Timeline* timeline = engine::Layout::loadTimeline(file);
    auto* button = engine::Layout::child<engine::Button>(root, getNameTableString(kButtonId));
    // Tested before a member is set or the node is added, so a failed attach leaves the node
    // unbound and refresh returns at once.
    if (!timeline || !button) {
        TC_ERROR("settings button: \"%s\" lacks its button or the timeline \"%s\"",
                 engine::printable(root->getName()).c_str(), engine::printable(file).c_str());
        return false;
    }
    root_ = root;
    timeline_ = timeline;
    button_ = button;
    root->runAction(timeline);
    timeline->gotoFrameAndPause(0);
    parent->addChild(this);
    button_->setTouchEnabled(true);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    engine::NotificationCenter::instance().addObserver(this, MailInbox::kChangedNotification,
                                                       [this](engine::Object*) { refresh(); });
    refresh();
    return true;
}

bool NodeSettingsButton::isBlinking() const {
    // Playing alone is not enough: the loop flag and both end frames must match, so another
    // stretch of the same timeline is not taken for the blink.
    return timeline_ && timeline_->isPlaying() && timeline_->isLooping() && timeline_->getStartFrame() == kBlinkFrom &&
           timeline_->getEndFrame() == kBlinkTo;
}

void NodeSettingsButton::refresh() {
    if (!timeline_) return;
    if (MailInbox::unreadCount() > 0) {
        // A blink already running goes on where it is.
        if (!isBlinking()) timeline_->gotoFrameAndPlay(kBlinkFrom, kBlinkTo, true);
    } else {
        timeline_->gotoFrameAndPause(0);
    }
}

void NodeSettingsButton::onButton(engine::Widget* sender, engine::TouchEventType touch) {
    if (!buttonReleased(sender, touch)) return;
    engine::Node* parent = getParent();
    // The popup becomes a sibling of this node, so without a parent there is nowhere to put it.
    if (!parent) return;
    // One settings popup at a time.
    if (parent->getChildByName(SettingsPopup::kNodeName)) return;
    SettingsPopup::type = 0;
    if (SettingsPopup* popup = SettingsPopup::create()) {
        parent->addChild(popup, 0, SettingsPopup::kNodeName);
    } else {
        TC_WARN("settings button: the settings popup could not be made");
    }
}
