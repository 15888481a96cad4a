/*
 * Shows the rewards of a reached stage in a popup on the board and pays them out on one button
 * release. show() decides whether a popup may open, init() copies the waiting stage and rewards
 * into members, and later steps work from those copies because the claim clears the pending stage.
 * claim() stores everything first and then schedules the flights, the gold-star pulse and the
 * closing animation as delays on the popup itself. finish() comes last, removes the popup and runs
 * onClosed.
 */
#include "game/dice_events/dream_dash_stage_reward.h"

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using S = DreamDashStageReward;
using Rewards = DreamDashBoardRewards;

constexpr uint8_t kDimAlpha = 200;
constexpr int kPanelId = 287;
constexpr int kButtonId = 344;
constexpr int kRewardPrefixId = 345;
constexpr int kMessageId = 348;
constexpr int kButtonLabelId = 349;
constexpr int kGlowHolderId = 350;
constexpr int kTitleTextId = 553;
constexpr int kStageTextIds[2] = {554, 555};
constexpr int kButtonTextId = 310;
constexpr float kButtonShrinkSeconds = 0.3f;
constexpr float kPulseDelay = 0.8f;
constexpr float kCloseDelay = kPulseDelay + 0.6f;
constexpr float kGoneDelay = 1.0f / 3.0f;

}  // namespace

DreamDashStageReward* DreamDashStageReward::show(engine::Node* board) {
    if (!board) return nullptr;
    // The open popup is looked up before the pending stage: while it closes, the stage is already
    // cleared, yet the call still returns the popup that is on the board.
    if (auto* open = board->getChildByName<S>(kNodeName)) return open;
    if (Rewards::pendingStage() <= 0) return nullptr;
    return addOnce<S>(board, kLayoutZ);
}

bool DreamDashStageReward::init() {
    if (!Layer::init()) return false;
    if (!openDreamLayout(kLayoutId, kDimAlpha, false, kPanelId, "dream dash stage reward")) return false;
    stage_ = std::max(1, Rewards::pendingStage());
    rewards_ = Rewards::pendingStageRewards();
    claimButton_ = bindDreamButton(panel_, kButtonId, kTag, static_cast<Handler>(&S::onButtonTouch));
    for (int i = 1; i <= 3; ++i) {
        engine::Node* node = engine::Layout::child(panel_, TextFormatter::numbered(getNameTableString(kRewardPrefixId).c_str(), i));
        // A child missing from the layout is kept as null at its index, so nodes_, rewards_ and
        // claims_ stay aligned; its reward is still claimed and flown.
        nodes_[static_cast<std::size_t>(i - 1)] = node;
        const DreamDashReward& r = rewards_[static_cast<std::size_t>(i - 1)];
        if (!node) continue;
        if (engine::Node* effect = ItemInventory::makeRewardEffect(r.item, r.count, 0, true, false)) {
            effect->setScale(kRewardScale);
            node->addChild(effect);
        }
    }
    showTitles(kTitleTextId);
    setLabelTextByIdStyled(panelText(kMessageId), kStageTextIds[stage_ >= 2 ? 1 : 0], 2);
    if (claimButton_) setLabelTextById(engine::Layout::child<engine::Text>(claimButton_, getNameTableString(kButtonLabelId)), kButtonTextId);
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    // A claim starts the closing frames 1.4 seconds after the release, later than this 0.6 second
    // delay, so the loop cannot start over them.
    runAfterDelay(
        this, [this] { timeline_->gotoFrameAndPlay(kOpenTo, kLoopTo, true); }, kLoopDelay);
    playRewardGlow(kGlowHolderId);
    return true;
}

void DreamDashStageReward::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != kTag) return;
    closing_ = true;
    claim();
}

void DreamDashStageReward::claim() {
    // Everything the claim earns is stored now; the flights and the close only show it.
    for (std::size_t i = 0; i < claims_.size(); ++i) claims_[i] = Rewards::claim(this, rewards_[i]);
    // Comes after the three claims and in the same call, so show() does not offer this stage again
    // once the popup is gone.
    Rewards::clearPendingStage();
    TC_INFO("dream dash: stage %d reward claimed: %d gold stars, %d dice, %d of item %d", stage_, rewards_[0].count,
            rewards_[1].count, rewards_[2].count, static_cast<int>(rewards_[2].item));

    engine::Node* parent = getParent();
    for (int i = 0; i < 3; ++i) {
        runAfterDelay(
            this,
            [this, i, parent] {
                const auto at = static_cast<std::size_t>(i);
                const DreamDashReward& r = rewards_[at];
                engine::Node* node = nodes_[at];
                engine::Vec2 to = kTargets[i];
                // All three targets rise: the gold stars' y goes from 1212.59 to 1372.59, the
                // dice's from 170 to 330.
                if (isTallScreen()) to.y += kTallScreenRise;
                // Without a reward node the flight starts at its own target.
                const engine::Vec2 from = node && parent ? parent->convertToNodeSpace(node->worldPosition()) : to;
                playSoundEffect("aad_par_edge");
                if (claims_[at]) ItemInventory::flyClaimedToCounter(r.item, parent, r.count, from, to, 1.0f, claims_[at].get());
                // Gold stars were added at the claim; their flight credits nothing.
                else ItemInventory::flyToCounter(r.item, parent, r.count, from, to, 1.0f);
                claims_[at] = nullptr;
            },
            kFlightGap * static_cast<float>(i));
    }
    if (claimButton_) {
        claimButton_->setEnabled(false);
        claimButton_->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kButtonShrinkSeconds, 0.1f), engine::Hide::create()}));
    }
    if (rewards_[0].item == kItemThousandsDisplay)
        runAfterDelay(this, [this] { DreamDashBoardRewards::pulseBoardGoldStars(this); }, kPulseDelay);
    runAfterDelay(
        this,
        [this] {
            timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
            playSoundEffect("aad_ser_off");
            runAfterDelay(this, [this] { finish(); }, kGoneDelay);
        },
        kCloseDelay);
}

void DreamDashStageReward::finish() {
    engine::Node* parent = getParent();
    if (parent) playLayoutEffectOnce(parent, getNameTableString(kBurstLayoutId), kBurstFrames, kBurstAt);
    // The callback is copied out because removing the popup may destroy it together with onClosed;
    // after the removal no member may be touched.
    std::function<void()> done = onClosed;
    removeFromParent();
    if (done) done();
}
