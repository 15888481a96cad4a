/*
 * Runs a reward popup from one chain of delayed steps that initPopup starts at creation: show the
 * rewards, fly them out, remove the popup. Rewards are added after init, and storing them pairs
 * each shown one with a journal claim held both as a child and in claims_. flyOut hands those
 * claims to the flights and clears them here, so whatever is still held when the popup goes was
 * never flown.
 */
#include "game/inventory/reward_popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {

constexpr int kContentId = 3;
constexpr int kPanelId = 802;
constexpr int kEffectHolderId = 365;
constexpr int kSlotPrefixId = 792;
constexpr int kBurstLayoutId = 784;
// The burst stays 2 s: its timeline's frames 0..120.
constexpr int kBurstFrames = 120;
// With the first cue at 0.5 s, these gaps put the second at about 0.97 s and the third at about
// 1.58 s, before the panel's first step at about 2.08 s.
constexpr float kSecondCueDelay = 0.46666667f;
constexpr float kThirdCueDelay = 0.6166667f;
// The point of the coin counter's node to which coins fly (as CoinWallet::endPos).
constexpr engine::Vec2 kCounterPoint{-84, 0};

std::string name(int id) { return getNameTableString(id); }

}  // namespace

// The hook may be unset and may also return null; both cases fall back to the stored end point.
// The result is converted to screen's space because the caller places the flight there; with a
// null screen the world point is returned unconverted.
engine::Vec2 coinCounterTarget(engine::Node* screen, const char* what) {
    engine::Node* counter = mapCoinCounterOf ? mapCoinCounterOf(screen) : nullptr;
    engine::Vec2 world = CoinWallet::endPos;
    if (counter) {
        world = counter->convertToWorldSpace(kCounterPoint);
    } else {
        TC_INFO("%s: no coin counter of the main map here; the coins fly to the counter shown last", what);
    }
    return screen ? screen->convertToNodeSpace(world) : world;
}

// An index outside the array is clamped, so 5 reads the third reward. A slot not filled yet reads
// as the default reward with count 0.
const RewardPopup::Reward& RewardPopup::getReward(int index) const {
    return rewards[static_cast<std::size_t>(std::clamp(index, 0, kMaxRewards - 1))];
}

int RewardPopup::claimEntry(int index) const {
    if (index < 0 || index >= kMaxRewards || !claims_[static_cast<std::size_t>(index)]) return 0;
    return claims_[static_cast<std::size_t>(index)]->entry();
}

engine::Node* RewardPopup::slot(int index) const {
    return index >= 0 && index < kMaxRewards ? slots_[static_cast<std::size_t>(index)] : nullptr;
}

// Fails before anything is scheduled: the members used by the timed steps are set and the
// sequences started only after the layout, panel, slots and timelines have been found.
bool RewardPopup::initPopup(const Style& style) {
    if (!Layer::init()) return false;
    style_ = style;
    // shown bounds the loops over slots_, claims_ and rewards, so it must not exceed their size.
    style_.shown = std::clamp(style_.shown, 0, kMaxRewards);
    rewardCount = 0;

    const std::string file = name(style_.layoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, style_.what, layout)) return false;
    engine::Node* panel = engine::Layout::childByPath(layout.root, name(kContentId) + "/" + name(kPanelId));
    engine::Node* animated = panel ? engine::Layout::child(panel, name(style_.animatedId)) : nullptr;
    engine::Node* effectHolder = panel ? engine::Layout::child(panel, name(kEffectHolderId)) : nullptr;
    // Starts false without a panel, since the loop below then does not run and could not report
    // the missing slots.
    bool slotsFound = panel != nullptr;
    for (int i = 0; i < style_.shown && panel; ++i) {
        // Slot names end in consecutive numbers: firstSlot 1 with shown 3 looks for the suffixes
        // 1, 2 and 3.
        slots_[static_cast<std::size_t>(i)] =
            engine::Layout::child(panel, name(kSlotPrefixId) + std::to_string(style_.firstSlot + i));
        slotsFound = slotsFound && slots_[static_cast<std::size_t>(i)];
    }
    engine::Timeline* animatedTimeline = engine::Layout::loadTimeline(name(style_.animatedLayoutId));
    if (!animated || !effectHolder || !slotsFound || !animatedTimeline) {
        TC_ERROR("%s: \"%s\" lacks a node or timeline it needs", style_.what, engine::printable(file).c_str());
        return false;
    }
    root_ = layout.root;
    panel_ = panel;
    effectHolder_ = effectHolder;
    timeline_ = layout.timeline;
    animatedTimeline_ = animatedTimeline;

    // The opening sound, the layout raised on a tall screen, its frames 0..30 and the dimmed background.
    openPopupLayout(this, layout, 200, 0, 30);
    animated->runAction(animatedTimeline);
    animatedTimeline->gotoFrameAndPlay(0, 105, false);

    // The cues run on a node of their own, which removes itself after the last one, so the track
    // needs no tie to the panel's sequence.
    engine::Node* cues = engine::Node::create();
    addChild(cues);
    auto cue = [] { return engine::CallFunc::create([] { playSoundEffect("aad_com_taste"); }); };
    std::vector<engine::FiniteTimeAction*> track = {engine::DelayTime::create(0.5f), cue()};
    if (style_.threeCues) {
        track.push_back(engine::DelayTime::create(kSecondCueDelay));
        track.push_back(cue());
        track.push_back(engine::DelayTime::create(kThirdCueDelay));
        track.push_back(cue());
    }
    track.push_back(engine::RemoveSelf::create());
    cues->runAction(engine::Sequence::create(std::move(track)));

    // The delays add up: the animation changes at about 2.08 s, the rewards show at 2.35 s, fly at
    // 4.35 s, and the popup goes at about 4.68 s. Rewards must therefore be stored before 2.35 s
    // to appear in their slots. The removal comes last because it may destroy the popup, and no
    // later step may use it.
    panel_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowDelay),
        engine::CallFunc::create([this] { animatedTimeline_->gotoFrameAndPlay(200, 255, false); }),
        engine::DelayTime::create(kRewardsDelay),
        engine::CallFunc::create([this] { showRewards(); }),
        engine::DelayTime::create(kFlyDelay),
        engine::CallFunc::create([this] { flyOut(); }),
        engine::DelayTime::create(kRemoveDelay),
        engine::CallFunc::create([this] { removeFromParent(); }),
    }));
    return true;
}

bool RewardPopup::storeReward(GameItem item, int count) {
    if (rewardCount >= kMaxRewards) {
        TC_INFO("%s: a reward beyond the third (%d of item %d) is ignored", style_.what, count, static_cast<int>(item));
        return false;
    }
    const auto index = static_cast<std::size_t>(rewardCount);
    rewards[index] = {item, count};
    // Claimed now, in the frame that hands the reward out; the flight settles it, and the popup's end
    // settles it when no flight took it.
    if (rewardCount < style_.shown) {
        // The claim is a child so that it leaves the tree together with the popup, and is kept in
        // claims_ so that flyOut can find it by reward index.
        if (PendingRewardNode* claim = PendingRewardNode::create(item, count)) {
            addChild(claim);
            claims_[index] = claim;
        }
    }
    ++rewardCount;
    return true;
}

// Without a claim this is a plain storeReward, which makes one itself when the reward will be
// shown.
bool RewardPopup::storeClaimedReward(GameItem item, int count, PendingRewardNode* claim) {
    if (!claim) return storeReward(item, count);
    // A claim that will not fly is settled at once and then detached, so it cannot wait for a
    // flight. With shown 1 and one reward stored, a second is settled, recorded and answered with
    // true; with three stored, the next is settled but not recorded, and the answer is false.
    if (rewardCount >= kMaxRewards || rewardCount >= style_.shown) {
        claim->settle();
        claim->removeFromParent();
        if (rewardCount >= kMaxRewards) return false;
        rewards[static_cast<std::size_t>(rewardCount++)] = {item, count};
        return true;
    }
    const auto index = static_cast<std::size_t>(rewardCount);
    rewards[index] = {item, count};
    // The claim usually hangs under its creator's node; moving it here ties its life to the popup
    // instead. One already under the popup stays where it is.
    if (claim->getParent() != this) claim->moveToParent(this);
    claims_[index] = claim;
    ++rewardCount;
    return true;
}

void RewardPopup::showRewards() {
    // Fewer rewards than slots is fine: two rewards in a popup of three fill the first two slots.
    const int shown = std::min(style_.shown, rewardCount);
    for (int i = 0; i < shown; ++i) {
        const Reward& r = rewards[static_cast<std::size_t>(i)];
        if (engine::Node* effect = ItemInventory::makeRewardEffect(r.item, r.count, 8, true, false))
            slots_[static_cast<std::size_t>(i)]->addChild(effect);
    }
    playSoundEffect("aad_bre_nervous");
    playLayoutEffectOnce(effectHolder_, name(kBurstLayoutId), kBurstFrames, engine::Vec2());
    timeline_->gotoFrameAndPlay(30, 65, false);
}

void RewardPopup::flyOut() {
    // The flights run in the popup's parent, since the popup itself is removed a third of a second
    // later. Start and end must both be in that parent's space, so the slot's origin goes through
    // world space first.
    engine::Node* parent = getParent();
    const int shown = std::min(style_.shown, rewardCount);
    for (int i = 0; i < shown; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const Reward& r = rewards[index];
        const engine::Vec2 end = flyTarget(i);
        const engine::Vec2 world = slots_[index]->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 start = parent ? parent->convertToNodeSpace(world) : world;
        // A reward without a claim is not flown. After the hand-over the reference is dropped, so
        // claimEntry answers 0 and the flight alone is left to settle the claim.
        if (claims_[index]) {
            ItemInventory::flyClaimedToCounter(r.item, parent, r.count, start, end, kIconScale, claims_[index].get());
            claims_[index].reset();
        }
    }
    playSoundEffect("aad_par_edge");
    timeline_->gotoFrameAndPlay(80, 100, false);
}
