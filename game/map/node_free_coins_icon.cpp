/*
 * Runs the free-coins icon of the map: bind looks up the widgets, starts the looping animation and
 * the refresh timer, and from then on refresh turns the number of chances into either a title,
 * with a badge if allowed, or a countdown without one. A released tap puts the free-coins layer on
 * the icon's own parent, so bind must have added the icon there first. The chances and their
 * timing come from LayerFreeCoins.
 */
#include "game/map/node_free_coins_icon.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/map/layer_free_coins.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

NodeFreeCoinsIcon::~NodeFreeCoinsIcon() {
    if (button_) button_->addTouchEventListener(nullptr);
}

bool NodeFreeCoinsIcon::bind(engine::Node* node, engine::Node* parent) {
    if (!node || !parent) {
        TC_ERROR("free coins icon: nothing to bind to");
        return false;
    }
    const std::string file = name(kTimelineId);
    engine::Timeline* timeline = engine::Layout::loadTimeline(file);
    auto* button = engine::Layout::child<engine::Button>(node, name(kButtonId));
    engine::Node* statusBox = button ? engine::Layout::child(button, name(kStatusBoxId)) : nullptr;
    auto* status = statusBox ? engine::Layout::child<engine::Text>(statusBox, "Text") : nullptr;
    engine::Node* badge = button ? engine::Layout::child(button, name(kBadgeId)) : nullptr;
    auto* badgeLabel = badge ? engine::Layout::child<engine::Text>(badge, "Text") : nullptr;
    // Three tests cover every lookup, because a missing button or box leaves the label below it
    // null. Nothing has been stored or started on the node yet, so a failed bind leaves it as it
    // was.
    if (!timeline || !status || !badgeLabel) {
        TC_ERROR("free coins icon: \"%s\" lacks a widget or the timeline \"%s\"",
                 engine::printable(node->getName()).c_str(), engine::printable(file).c_str());
        return false;
    }
    node_ = node;
    timeline_ = timeline;
    button_ = button;
    status_ = status;
    badge_ = badge;
    badgeLabel_ = badgeLabel;
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kLoopEndFrame, true);
    parent->addChild(this, 0, kNodeName);
    button_->setTouchEnabled(true);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });

    // Decided once: refresh does not bring the button or the status box back, so after the player
    // reaches kMinLevel it takes a new bind to open the icon up.
    if (LevelStore::currentLevel() < kMinLevel) {
        node->setColor(engine::Color3B::grey(200));
        badge_->setVisible(false);
        statusBox->setVisible(false);
        button_->setEnabled(false);
    } else {
        node->setVisible(true);
    }
    refresh();
    schedule([this](float) { refresh(); }, kRefreshSeconds, "free_coins_icon_refresh");
    return true;
}

void NodeFreeCoinsIcon::refresh() {
    if (!button_) return;
    LayerFreeCoins::refillChances();
    const int w = LayerFreeCoins::chances();
    setLabelText(badgeLabel_, std::to_string(w));
    if (w == 0) {
        const int left = LayerFreeCoins::secondsToNextChance();
        // A negative time leaves the old text standing.
        if (left >= 0) setLabelText(status_, formatClockShort(left));
        badge_->setVisible(false);
    } else {
        setLabelTextById(status_, kTitleTextId);
        // The level is tested again because bind calls this right after hiding the badge for a low
        // level, and the badge could otherwise come back.
        badge_->setVisible(RewardedVideoBridge::isReady && LevelStore::currentLevel() >= kMinLevel);
    }
}

void NodeFreeCoinsIcon::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    const std::string layerName = name(LayerFreeCoins::kNodeNameId);
    // One free-coins layer at a time.
    if (parent->getChildByName(layerName)) return;
    if (LayerFreeCoins* layer = LayerFreeCoins::create()) {
        parent->addChild(layer, 0, layerName);
    } else {
        TC_WARN("free coins icon: the free-coins layer could not be made");
    }
}
