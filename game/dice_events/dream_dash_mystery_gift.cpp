/*
 * Draws a random board gift and plays it as a timed scene. claimGift() draws and claims the reward
 * before a popup exists; open() then returns the popup already on the board or makes one and
 * starts play(). play() schedules the whole scene up front: two bursts of sparks, the reveal, the
 * flight, the pulse and the removal. The claim travels inside the Gift until fly() passes it to
 * the counter flight.
 */
#include "game/dice_events/dream_dash_mystery_gift.h"

#include <string>

#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {

using M = DreamDashMysteryGift;

constexpr uint8_t kDimAlpha = 200;
constexpr int kRewardNodeId = 36;
constexpr int kSparksId = 391;
constexpr int kFirstSparksId = 392;
constexpr int kSecondSparksId = 397;
constexpr engine::Vec2 kAt{360, 640};

}  // namespace

M::Gift DreamDashMysteryGift::claimGift(engine::Node* owner) {
    Gift gift;
    gift.reward = DreamDashBoardRewards::drawMysteryGift();
    gift.claim = DreamDashBoardRewards::claim(owner, gift.reward);
    TC_INFO("dream dash: mystery gift of %d of item %d", gift.reward.count, static_cast<int>(gift.reward.item));
    return gift;
}

M* DreamDashMysteryGift::open(engine::Node* board, const Gift& gift) {
    if (!board) return nullptr;
    // With a popup already open, the gift passed here is not played; the caller gets the running
    // popup back.
    if (auto* shown = board->getChildByName<M>(kNodeName)) return shown;
    M* popup = addOnce<M>(board, kZOrder);
    if (popup) popup->play(gift);
    return popup;
}

bool DreamDashMysteryGift::init() {
    if (!Layer::init()) return false;
    // The root is its own panel: the gift unwraps in the middle of the board.
    if (!openDreamLayout(kLayoutId, kDimAlpha, false, kRewardNodeId, "dream dash mystery gift")) return false;
    // panel_ is the node kRewardNodeId found by openDreamLayout(). It stays hidden until fly(),
    // which also reads its position as the start of the flight.
    rewardNode_ = panel_;
    root_->setPosition(kAt);
    rewardNode_->setVisible(false);
    return true;
}

void DreamDashMysteryGift::play(const Gift& gift) {
    if (playing_) return;
    playing_ = true;
    gift_ = gift;
    // The claim was made under the owner given to claimGift(), so it is moved under the popup that
    // will fly it. It can be null.
    if (gift_.claim && gift_.claim->getParent() != this) gift_.claim->moveToParent(this);
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    // The variable holds seconds since play() began, and each delay is added to it: sparks at
    // 1.58333 and 2.03333, reveal at 2.95, flight at 4.28333, pulse at 5.28333, removal at
    // 5.78333. Changing one delay shifts all later steps.
    float at = kFirstSparks;
    runAfterDelay(this, [this] { playSoundEffect("aad_sig_toilet"); sparks(kFirstSparksId, 393, 395); }, at);
    at += kSecondSparks;
    runAfterDelay(this, [this] { sparks(kSecondSparksId, 398, 402); }, at);
    at += kRevealDelay;
    runAfterDelay(
        this,
        [this] {
            engine::Node* effect = ItemInventory::makeRewardEffect(gift_.reward.item, gift_.reward.count, 0, true, false);
            if (!effect) return;
            rewardNode_->addChild(effect);
            // kRevealSeconds equals kFlyDelay, so the effect goes at the moment fly() shows
            // rewardNode_. Change the two together.
            runAfterDelay(this, [effect] { effect->removeFromParent(); }, kRevealSeconds);
        },
        at);
    at += kFlyDelay;
    runAfterDelay(this, [this] { fly(); }, at);
    at += kPulseDelay;
    runAfterDelay(
        this,
        [this] {
            if (gift_.reward.item == kItemThousandsDisplay) DreamDashBoardRewards::pulseBoardGoldStars(this);
        },
        at);
    at += kGoneDelay;
    runAfterDelay(this, [this] { removeFromParent(); }, at);
}

void DreamDashMysteryGift::sparks(int holderId, int first, int last) {
    engine::Node* sparks = engine::Layout::child(root_, getNameTableString(kSparksId));
    engine::Node* holder = sparks ? engine::Layout::child(sparks, getNameTableString(holderId)) : nullptr;
    if (!holder) return;
    // Both ends are included: 393 to 395 restarts three systems. A missing one is skipped and the
    // rest still play.
    for (int id = first; id <= last; ++id) {
        auto* system = engine::Layout::child<engine::ParticleSystem>(holder, getNameTableString(id));
        if (!system) continue;
        system->resetSystem();
        system->setVisible(true);
    }
}

void DreamDashMysteryGift::fly() {
    rewardNode_->setVisible(true);
    playSoundEffect("aad_par_edge");
    engine::Node* board = getParent();
    const DreamDashReward& r = gift_.reward;
    engine::Vec2 to = r.item == kItemDreamDashDice ? kDiceTarget : r.item == kItemThousandsDisplay ? kGoldTarget : kOtherTarget;
    if (isTallScreen()) to.y += kTallScreenRise;
    // The targets are in the board's space, so the start is converted to it too. Without a board
    // the start is simply the target.
    const engine::Vec2 from = board ? board->convertToNodeSpace(rewardNode_->worldPosition()) : to;
    if (gift_.claim) ItemInventory::flyClaimedToCounter(r.item, board, r.count, from, to, 1.0f, gift_.claim.get());
    // Gold stars were added when the gift was claimed; their flight credits nothing.
    else ItemInventory::flyToCounter(r.item, board, r.count, from, to, 1.0f);
    gift_.claim = nullptr;
}
