/*
 * Shows a claim popup on the board while free dice wait, and pays them when its button is
 * released. The pending count is read from DreamDashBoard to decide whether to open, then again to
 * fill the labels. The claim itself goes back to DreamDashBoard, so the popup's own count is for
 * display and is never the amount paid.
 */
#include "game/dice_events/dream_dash_free_dice_gift.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using F = DreamDashFreeDiceGift;

constexpr uint8_t kDimAlpha = 200;
constexpr int kPanelId = 287;
constexpr int kButtonId = 344;
constexpr int kRewardNodeId = 355;
constexpr int kCountLabelId = 320;
constexpr int kMessageId = 348;
constexpr int kButtonLabelId = 349;
constexpr int kButtonTextId = 310;

}  // namespace

F* DreamDashFreeDiceGift::show(engine::Node* board) {
    if (!board) return nullptr;
    // Checked before the pending count, so a popup still playing its close is returned even though
    // its dice are already claimed.
    if (auto* open = board->getChildByName<F>(kNodeName)) return open;
    if (DreamDashBoard::pendingFreeDice() <= 0) return nullptr;
    return addOnce<F>(board, kLayoutZ);
}

bool DreamDashFreeDiceGift::init() {
    if (!Layer::init()) return false;
    // Must come before the lookups and animation below, which use panel_ and timeline_.
    if (!openDreamLayout(kLayoutId, kDimAlpha, false, kPanelId, "dream dash free dice")) return false;
    dice_ = DreamDashBoard::pendingFreeDice();
    const auto name = [](int id) { return getNameTableString(id); };
    claim_ = bindDreamButton(panel_, kButtonId, kTag, static_cast<Handler>(&F::onButtonTouch));
    engine::Node* reward = engine::Layout::child(panel_, name(kRewardNodeId));
    count_ = reward ? engine::Layout::child<engine::TextBMFont>(reward, name(kCountLabelId)) : nullptr;
    message_ = engine::Layout::child<engine::Text>(panel_, name(kMessageId));
    // The count alone picks the wording; the store's reason for the gift isn't consulted here.
    const bool purchase = dice_ >= DreamDashBoard::kPurchaseGiftDice;
    if (purchase) setLabelTextById(message_, kPurchaseTextId);
    else setLabelTextByIdStyled(message_, kReturnTextId, 2);
    if (count_) count_->setString(TextFormatter::numbered("x", dice_));
    if (claim_) setLabelTextById(engine::Layout::child<engine::Text>(claim_, name(kButtonLabelId)), kButtonTextId);
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    // Frames 0 to 36 play once, then 36 to 335 loop. The switch is timed, not tied to the
    // animation's end, so change kOpenTo and kLoopDelay together.
    runAfterDelay(
        this, [this] { timeline_->gotoFrameAndPlay(kOpenTo, kLoopTo, true); }, kLoopDelay);
    return true;
}

void DreamDashFreeDiceGift::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != kTag) return;
    // Set before paying, so a further release during the close returns early and can't claim
    // again.
    closing_ = true;
    playSoundEffect("aad_pot_forward");
    sender->setEnabled(false);
    // Paid with the press; the popup's close only shows it.
    const int paid = DreamDashBoard::claimFreeDice();
    TC_INFO("dream dash: free dice claimed: %d", paid);
    timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    playSoundEffect("aad_ser_off");
    // Removal waits 0.5 seconds by timer, leaving time for the 22 closing frames, 335 to 357.
    runAfterDelay(this, [this] { removeFromParent(); }, kGoneDelay);
}
