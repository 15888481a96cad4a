/*
 * Builds the popup that pays out the free-coins offer in force when it is made. Setting it up
 * copies the offer into the popup, opens a claim for each prize, starts a timed sequence and takes
 * one chance; the sequence then hands the claims to the coin flights and removes the popup. From
 * the moment a claim exists it stands for the payment, so each slot's claim must go to exactly one
 * flight. A second path credits the same offer directly when there is no popup to show it.
 */
#include "game/map/layer_free_coins_reward.h"

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/reward_popup.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr float kTallScreenRaise = 80;
constexpr uint8_t kDimAlpha = 200;

}  // namespace

// The returns of false all come before the first claim and before the chance is taken. A failed
// popup has therefore paid nothing, and the caller can still credit the offer through
// creditWithoutPopup() without paying twice.
bool LayerFreeCoinsReward::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "free coins reward", layout)) return false;
    engine::Node* panel = engine::Layout::childByPath(layout.root, name(kContentId) + "/" + name(kPanelId));
    auto* message = panel ? engine::Layout::child<engine::Text>(panel, name(kMessageId)) : nullptr;
    engine::Node* title = panel ? engine::Layout::child(panel, name(kTitleId)) : nullptr;
    auto* titleLabel = title ? engine::Layout::child<engine::Text>(title, "Text") : nullptr;
    bool found = panel != nullptr;
    // The slots in the layout are numbered from 1, so index 0 looks for the prefix followed by
    // "1". One missing slot clears found for good, because later slots can only keep it or clear
    // it.
    for (int i = 0; i < LayerFreeCoins::kSlots && panel; ++i) {
        engine::Node* slot = engine::Layout::child(panel, name(kSlotPrefixId) + std::to_string(i + 1));
        slots_[static_cast<std::size_t>(i)] = slot;
        found = found && slot;
    }
    if (!found || !message || !titleLabel) {
        TC_ERROR("free coins reward: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    timeline_ = layout.timeline;

    playSoundEffect("aad_met_back");
    addChild(layout.root);
    layout.root->setPositionY(isTallScreen() ? kTallScreenRaise : 0);
    layout.root->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 20, false);
    const engine::Size dim = layout.background->getContentSize();
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), dim.width, dim.height));
    setLabelTextById(message, kMessageTextId);
    setLabelTextById(titleLabel, kTitleTextId);

    for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        Prize& prize = prizes_[index];
        // Copied by value, so the popup flies and logs the prizes it showed even if the offer
        // changes while it is open.
        prize = {LayerFreeCoins::items[index], LayerFreeCoins::counts[index]};
        // The effect is only the picture of the prize. Without it the slot stays empty, but the
        // claim below is still made and paid.
        if (engine::Node* effect = ItemInventory::makeRewardEffect(prize.item, prize.count, 8, true, false)) {
            effect->setScale(kEffectScale);
            slots_[index]->addChild(effect);
        }
        // Claimed in the frame of the watched video; the flight settles it on landing, and the popup
        // settles it when it goes before the flight took it.
        if (PendingRewardNode* claim = PendingRewardNode::create(prize.item, prize.count)) {
            addChild(claim);
            claims_[index] = claim;
        }
    }

    runAction(engine::Sequence::create({
        engine::DelayTime::create(kFlyDelay),
        engine::CallFunc::create([this] { flyOut(); }),
        engine::DelayTime::create(kRemoveDelay),
        engine::RemoveSelf::create(),
    }));

    // Comes after the last failing return, so a popup that could not be built uses up no chance.
    // Having none left is only logged, as the prizes are already claimed by then.
    if (!LayerFreeCoins::takeChance()) TC_WARN("free coins reward: no chance was left to take");
    TC_INFO("free coins: a watched video pays %d of item %d, %d of item %d and %d of item %d",
            prizes_[0].count, static_cast<int>(prizes_[0].item), prizes_[1].count, static_cast<int>(prizes_[1].item),
            prizes_[2].count, static_cast<int>(prizes_[2].item));
    return true;
}

// Does without claims and flights: the counts change during the call, so nothing is left to settle
// later. It must not run for a video whose popup was made, or the offer would be paid twice.
void LayerFreeCoinsReward::creditWithoutPopup() {
    if (!LayerFreeCoins::takeChance()) TC_WARN("free coins reward: no chance was left to take");
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ItemInventory::changeCount(LayerFreeCoins::items[index], LayerFreeCoins::counts[index]);
    }
    TC_INFO("free coins: a watched video pays %d of item %d, %d of item %d and %d of item %d without its popup",
            LayerFreeCoins::counts[0], static_cast<int>(LayerFreeCoins::items[0]), LayerFreeCoins::counts[1],
            static_cast<int>(LayerFreeCoins::items[1]), LayerFreeCoins::counts[2],
            static_cast<int>(LayerFreeCoins::items[2]));
}

// An index out of range is pulled to the nearest slot, because a reference has to refer to
// something: -1 gives the first prize, 3 the last.
const LayerFreeCoinsReward::Prize& LayerFreeCoinsReward::prize(int i) const {
    return prizes_[static_cast<std::size_t>(std::clamp(i, 0, LayerFreeCoins::kSlots - 1))];
}

engine::Node* LayerFreeCoinsReward::slot(int i) const {
    return i >= 0 && i < LayerFreeCoins::kSlots ? slots_[static_cast<std::size_t>(i)] : nullptr;
}

int LayerFreeCoinsReward::claimEntry(int i) const {
    if (i < 0 || i >= LayerFreeCoins::kSlots || !claims_[static_cast<std::size_t>(i)]) return 0;
    return claims_[static_cast<std::size_t>(i)]->entry();
}

void LayerFreeCoinsReward::flyOut() {
    engine::Node* parent = getParent();
    // The main map's coin counter (its point (-84, 0)), or where coins flew last when there is none.
    const engine::Vec2 end = coinCounterTarget(parent, "free coins reward");
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // A slot without a claim has nothing to hand over, so it gets no flight and no sound.
        if (!claims_[index]) continue;
        // The flight runs in the popup's parent, which outlives the popup, so the slot's origin
        // goes through world space into the parent's.
        const engine::Vec2 world = slots_[index]->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 start = parent ? parent->convertToNodeSpace(world) : world;
        ItemInventory::flyClaimedToCounter(prizes_[index].item, parent, prizes_[index].count, start, end, kIconScale,
                                           claims_[index].get());
        // Dropped once the flight has been given the claim, so claimEntry() answers 0 and a second
        // call would skip this slot.
        claims_[index].reset();
        playSoundEffect("aad_par_edge");
        timeline_->gotoFrameAndPlay(80, 100, false);
    }
}
