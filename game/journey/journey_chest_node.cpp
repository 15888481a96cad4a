/*
 * Drives a chest icon that shows how long the current building's rewards can still be won.
 * attachToNode checks the icon's parts, puts a node on the host, fills the bubble's three slots
 * and starts a repeating tick. tick reads the building's timer from JourneyState, writes the
 * countdown and hides the icon at zero, while a touch pops the bubble open for a moment. The
 * building comes from JourneyBuildLayer::buildingIndex, so that has to be set before the icon is
 * attached.
 */
#include "game/journey/journey_chest_node.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_build_layer.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using engine::Layout;

std::string name(int id) { return getNameTableString(id); }

constexpr int kButtonId = 10;
constexpr int kCountdownHolderId = 1231;
constexpr int kCountdownId = 27;
constexpr int kBubbleId = 1344;
constexpr int kBubbleTextId = 1345;
constexpr int kSlotId = 792;
constexpr int kBubbleTextRow = 14;
constexpr int kIconStyle = 20;
constexpr float kIconScale = 0.39f;
// The chest plays its shine once the building guide has been shown.
constexpr int kShineGuideStep = 5;

// Clamped to the same range as in the building layer's init, so both mean the same building.
int currentBuilding() {
    return std::clamp(JourneyBuildLayer::buildingIndex, 0, JourneyBuildLayer::kBuildings - 1);
}

}  // namespace

// Looks up the parts before it creates the node, so a failure returns null with the icon
// unchanged. The host keeps the node; the button's listener holds a plain pointer to it and must
// not fire after the host has let it go.
JourneyChestNode* JourneyChestNode::attachToNode(engine::Node* iconNode, engine::Node* host) {
    if (!iconNode || !host) return nullptr;
    engine::Timeline* timeline = Layout::loadTimeline(name(kTimelineId));
    auto* button = Layout::child<engine::Button>(iconNode, name(kButtonId));
    engine::Node* holder = Layout::child(iconNode, name(kCountdownHolderId));
    auto* countdown = holder ? Layout::child<engine::Text>(holder, name(kCountdownId)) : nullptr;
    engine::Node* bubble = Layout::child(iconNode, name(kBubbleId));
    auto* bubbleText = bubble ? Layout::child<engine::Text>(bubble, name(kBubbleTextId)) : nullptr;
    std::array<engine::Node*, 3> slots{};
    bool found = timeline && button && countdown && bubbleText;
    // Without a bubble the loop is skipped, and found is already false because bubbleText is null.
    for (std::size_t i = 0; i < slots.size() && bubble; ++i) {
        slots[i] = Layout::child(bubble, TextFormatter::numbered(name(kSlotId).c_str(), static_cast<int>(i)));
        found = found && slots[i];
    }
    JourneyChestNode* node = found ? create() : nullptr;
    if (!node) {
        TC_ERROR("journey chest node: its icon lacks a part it needs");
        return nullptr;
    }
    node->icon_ = iconNode;
    node->timeline_ = timeline;
    iconNode->runAction(timeline);
    if (JourneyState::guideStep() > kShineGuideStep) timeline->gotoFrameAndPlay(0, 220, true);
    else timeline->gotoFrameAndPause(0);
    host->addChild(node, 0, name(kNameId));
    node->button_ = button;
    button->setTag(0);
    button->setTouchEnabled(true);
    button->addTouchEventListener([node](engine::Widget* w, engine::TouchEventType t) { node->onButtonTouch(w, t); });
    node->countdown_ = countdown;
    node->bubble_ = bubble;
    node->bubbleText_ = bubbleText;
    bubble->setScale(0);
    node->slots_ = slots;
    const int building = currentBuilding();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Three entries per building: building 4 with i = 2 reads entry 14, one of item 3.
        const auto at = static_cast<std::size_t>(building * JourneyBuildLayer::kRewardsPerBuilding) + i;
        engine::Node* icon =
            ItemInventory::makeIcon(JourneyBuildLayer::rewardItems[at], JourneyBuildLayer::rewardCounts[at], kIconStyle, true);
        // A reward without an icon leaves its slot empty; the rest of the chest still works.
        if (!icon) continue;
        icon->setScale(kIconScale);
        slots[i]->addChild(icon);
    }
    // Fills the labels and sets the visibility at once rather than after the first interval.
    node->tick();
    node->schedule([node](float) { node->tick(); }, kTickSeconds, "tick");
    return node;
}

engine::Node* JourneyChestNode::rewardSlot(int i) const {
    return i >= 0 && i < static_cast<int>(slots_.size()) ? slots_[static_cast<std::size_t>(i)] : nullptr;
}

void JourneyChestNode::tick() {
    const int left = JourneyState::buildingTimerLeft(currentBuilding());
    // The guide can pass its step while the icon is on screen, so the shine may start here;
    // isPlaying keeps later ticks from restarting it.
    if (JourneyState::guideStep() > kShineGuideStep && !timeline_->isPlaying()) timeline_->gotoFrameAndPlay(0, 150, true);
    const std::string clock = formatClockShort(left);
    countdown_->setString(clock);
    setLabelText(bubbleText_, TextFormatter::getCsvString(kJourneyTextTable, kBubbleTextRow) + clock);
    // The button and the bubble sit under the icon, so they vanish with it when the time is up.
    icon_->setVisible(left > 0);
}

void JourneyChestNode::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    // A tap during the show starts it afresh from scale 0: 0.2 seconds to grow, 2 to stay and 0.2
    // to shrink.
    bubble_->stopAllActions();
    bubble_->setScale(0);
    bubble_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.0f), engine::DelayTime::create(2.0f), engine::ScaleTo::create(0.2f, 0.0f)}));
}

// Drops the returned node, which the host keeps; a failure shows in the log at most.
void bindJourneyChestNode(engine::Node* iconNode, engine::Node* host) { JourneyChestNode::attachToNode(iconNode, host); }
