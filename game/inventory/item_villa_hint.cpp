/*
 * Ties a layout passed in by the caller to a hint node and turns a tap on its button into a
 * notification. The show-once flag is static, so it is shared by all hints: attach clears it, and
 * whoever shows the hint has to mark it again.
 */
#include "game/inventory/item_villa_hint.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/timeline.h"
#include "game/inventory/villa_icon.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

bool ItemVillaHint::shouldShow() { return !selectHasShowed && VillaIcon::canBuildCount() > 2; }

ItemVillaHint::~ItemVillaHint() {
    // The listener captures this, and button_ may not be the last reference to the button, so a
    // touch after the hint's end would call into a dead node.
    if (button_) button_->addTouchEventListener(nullptr);
}

bool ItemVillaHint::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("villa hint: nothing to attach to");
        return false;
    }
    // Both widgets are looked up before anything is changed, so a false return leaves root and
    // parent as they were.
    auto* button = engine::Layout::child<engine::Button>(root, name(kButtonId));
    engine::Text* label = button ? button->getTitleRenderer() : nullptr;
    if (!label) {
        TC_ERROR("villa hint: \"%s\" lacks a widget it needs", engine::printable(root->getName()).c_str());
        return false;
    }
    // The timeline is optional: without it the hint still attaches, only unanimated.
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(name(kTimelineId))) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(this);
    button_ = button;
    label_ = label;
    button->setTag(kOpenVillaTag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    if (isTallScreen()) root->setPositionY(root->getPositionY() - kTallScreenDrop);
    selectHasShowed = false;
    return true;
}

void ItemVillaHint::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    switch (type) {
        // The grey tint lasts while the finger is down; only Ended leaves the switch and acts as a
        // tap.
        case engine::TouchEventType::Began: sender->setColor(engine::Color3B::grey(180)); return;
        case engine::TouchEventType::Moved: return;
        case engine::TouchEventType::Cancelled: sender->setColor(engine::Color3B::white()); return;
        case engine::TouchEventType::Ended: break;
    }
    sender->setColor(engine::Color3B::white());
    playSoundEffect("aad_far_if");
    if (sender->getTag() == kOpenVillaTag)
        engine::NotificationCenter::instance().post(VillaIcon::kShowViewNotification);
}
