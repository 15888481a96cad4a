/*
 * Shows the time left of the level-coin bonus on an icon and opens an information popup when it is
 * tapped. attach binds the widgets of an existing layout, adds this node to the parent and
 * schedules refresh, which hides or shows the layout as the bonus time runs. The popup goes under
 * the same parent, where onTouch also looks for one that is already open.
 */
#include "game/inventory/node_level_coin_button.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_small_info.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/game_item.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

// The listener captures this, and the held button can outlive the node, so it must be taken off
// here.
NodeLevelCoinButton::~NodeLevelCoinButton() {
    if (button_) button_->addTouchEventListener(nullptr);
}

bool NodeLevelCoinButton::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("level-coin icon: nothing to attach to");
        return false;
    }
    auto* button = engine::Layout::child<engine::Button>(root, name(kButtonId));
    engine::Node* holder = button ? engine::Layout::child(button, name(kLabelHolderId)) : nullptr;
    engine::Node* box = holder ? engine::Layout::child(holder, name(kLabelBoxId)) : nullptr;
    auto* label = box ? engine::Layout::child<engine::Text>(box, "Text") : nullptr;
    // Each lookup depends on the one before it, so a null label stands for any missing link in the
    // chain.
    if (!label) {
        TC_ERROR("level-coin icon: \"%s\" lacks a widget it needs", engine::printable(root->getName()).c_str());
        return false;
    }
    // The animation is optional: without a timeline the icon still works, only unanimated.
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(name(kTimelineId))) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kTimelineEnd, true);
    }
    parent->addChild(this, 0, kNodeName);
    root_ = root;
    button_ = button;
    timeLabel_ = label;
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    // Draws at once, so the icon does not show the layout's own text until the first timed
    // refresh.
    refresh();
    schedule([this](float) { refresh(); }, kRefreshSeconds, "level_coin_refresh");
    return true;
}

void NodeLevelCoinButton::refresh() {
    if (!root_) return;
    const int left = ItemInventory::unlimitedSecondsLeft(kItemLevelCoinBonusTime);
    if (left < 1) {
        // Only the layout is hidden. The timer sits on this node and keeps running, so the icon
        // comes back by itself when new bonus time is added.
        root_->setVisible(false);
        return;
    }
    root_->setVisible(true);
    setLabelText(timeLabel_, formatClockShort(left));
}

void NodeLevelCoinButton::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    engine::Node* parent = getParent();
    // The popup needs a parent to be shown in, so a tap on a detached node does nothing.
    if (!parent) return;
    // One information popup at a time, however fast the taps come.
    for (engine::Node* child : parent->getChildren())
        if (auto* open = dynamic_cast<LayerSmallInfo*>(child); open && !open->isClosing()) return;
    playSoundEffect("aad_far_if");
    // A popup whose layout fails to load comes back null; the tap is then only logged, and the
    // next one tries again.
    if (LayerSmallInfo* popup = LayerSmallInfo::create()) {
        parent->addChild(popup);
    } else {
        TC_WARN("level-coin icon: the information popup could not be made");
    }
}
