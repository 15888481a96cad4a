/*
 * Connects the board to its popups by filling the hooks in B::popups() and wrapping the factory of
 * the board's map layer, and drives the tip panel and the airplane banner with timed actions.
 * Gifts go through two hooks: the landing hook draws the reward and names its claim, and the
 * opening hook later joins both again for the popup. The drawn rewards are file-wide values, so an
 * opening shows whatever the latest landing stored. registerDreamDashBoardPopups has to run after
 * the layer itself has been registered, or the wrapping is skipped.
 */
#include "game/dice_events/dream_dash_board_popups.h"

#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_board_complete.h"
#include "game/dice_events/dream_dash_board_popup.h"
#include "game/dice_events/dream_dash_board_rewards.h"
#include "game/dice_events/dream_dash_free_dice_gift.h"
#include "game/dice_events/dream_dash_mystery_gift.h"
#include "game/dice_events/dream_dash_stage_reward.h"
#include "game/dice_events/dream_dash_timed_gift.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using B = DreamDashBoard;

// The claims of a landing, kept on the board from the press until the walk shows them; what is
// still there when the board goes is credited then.
constexpr const char* kMysteryClaimName = "dreamMysteryClaim";
constexpr const char* kTimedClaimName = "dreamTimedClaim";
DreamDashReward mysteryDrawn;
DreamDashReward timedDrawn;

constexpr int kTipFrom = 32;
constexpr int kTipTo = 70;
constexpr int kTipEndFrom = 83;
constexpr int kTipEndTo = 92;
// The tip's times add up to 6 s on each path: 5.83333 + 0.16667 until the panel is hidden, 6.0 for
// the tall button, and 1.0 + 5.0 for the normal one. Change them together, or a button and its
// panel no longer go at the same moment.
constexpr float kTipSeconds = 5.83333f;
constexpr float kTipHideSeconds = 0.16667f;
constexpr float kTallButtonSeconds = 6.0f;
constexpr float kButtonEnableSeconds = 1.0f;
constexpr float kButtonHideSeconds = 5.0f;
constexpr int kTipButtonId = 327;
constexpr int kTallTipButtonId = 328;
constexpr const char* kTipSequence = "dreamTipSequence";

constexpr int kBannerLabelId = 337;
constexpr int kBannerTextId = 568;
constexpr engine::Vec2 kBannerLabelAt{80, 45};

engine::Button* tipButton(B& board, int id) {
    engine::Node* tip = board.tipPanel();
    return tip ? engine::Layout::child<engine::Button>(tip, getNameTableString(id)) : nullptr;
}

// Only names the claim and does not attach it, so the claim has to be under the board already for
// the opening hook to find it. The older one is looked up before the new one gets the name,
// otherwise the lookup could return the claim just made. A null claim leaves an older one waiting.
void keepClaim(B& board, PendingRewardNode* claim, const char* name) {
    if (!claim) return;
    if (auto* old = board.getChildByName<PendingRewardNode>(name)) {
        // Never two of one kind waiting: the older one is paid now.
        old->settle();
        old->removeFromParent();
    }
    claim->setName(name);
}

constexpr int kShineHolderId = 373;
constexpr int kShineFrames = 100;

// After a stage reward: the board shines, the next stage's mark grows in and the last one fades.
void showNextStageMark(B& board, int stage) {
    engine::Node* panel = board.panel();
    if (!panel) return;
    if (engine::Node* shine = engine::Layout::child(panel, getNameTableString(kShineHolderId)))
        playLayoutEffectOnce(shine, getNameTableString(B::kShineLayoutId), kShineFrames, {0, 0});
    // Board indexes start at 0 and node names at 1: stage 1 on board 0 works in node_bg_1, where
    // tree_2 grows in and tree_1 fades.
    engine::Node* holder = engine::Layout::child(panel, TextFormatter::numbered("node_bg_", board.board() + 1));
    if (!holder) return;
    if (engine::Node* next = engine::Layout::child(holder, TextFormatter::numbered("tree_", stage + 1))) {
        // Earlier actions are stopped and the opacity is reset, since a mark that was faded out
        // before would stay transparent even when made visible.
        next->stopAllActions();
        next->setScale(0.1f);
        next->setVisible(true);
        next->setOpacity(255);
        next->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.3f), engine::ScaleTo::create(0.1f, 1.0f)}));
    }
    // The 0.4 s wait equals the 0.3 + 0.1 s of the growth above, so the old mark fades only once
    // the new one has settled.
    if (engine::Node* last = engine::Layout::child(holder, TextFormatter::numbered("tree_", stage)))
        last->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::FadeOut::create(0.3f)}));
}

constexpr float kWaitingStageSeconds = 0.6f;

// Returns false when there is no popup to show. The stage is read now and kept by value for the
// close, while the board is held by reference and has to outlive the popup.
bool showWaitingStageReward(B& board) {
    DreamDashStageReward* popup = DreamDashStageReward::show(&board);
    if (!popup) return false;
    const int stage = popup->stage();
    popup->onClosed = [&board, stage] { showNextStageMark(board, stage); };
    return true;
}

void hideTip(B& board) {
    engine::Node* tip = board.tipPanel();
    if (!tip) return;
    if (engine::Timeline* line = board.timeline()) line->gotoFrameAndPlay(kTipEndFrom, kTipEndTo, false);
    runAfterDelay(tip, [tip] { tip->setVisible(false); }, kTipHideSeconds);
}

}  // namespace

namespace dream_dash {

void showTip(B& board) {
    engine::Node* tip = board.tipPanel();
    if (!tip) {
        TC_WARN("dream dash board: no tip panel");
        return;
    }
    if (engine::Timeline* line = board.timeline()) line->gotoFrameAndPlay(kTipFrom, kTipTo, false);
    tip->setVisible(true);
    engine::Node* sequence = runAfterDelay(tip, [&board] { hideTip(board); }, kTipSeconds);
    if (sequence) sequence->setName(kTipSequence);
    engine::Button* normal = tipButton(board, kTipButtonId);
    engine::Button* tall = tipButton(board, kTallTipButtonId);
    if (isTallScreen()) {
        if (normal) normal->setVisible(false);
        if (tall) {
            tall->setVisible(true);
            tall->runAction(engine::Sequence::create({engine::DelayTime::create(kTallButtonSeconds), engine::Hide::create()}));
        }
        return;
    }
    if (tall) tall->setVisible(false);
    if (!normal) return;
    normal->setVisible(true);
    normal->setEnabled(false);
    normal->runAction(engine::Sequence::create({engine::DelayTime::create(kButtonEnableSeconds),
                                                engine::CallFunc::create([normal] { normal->setEnabled(true); }),
                                                engine::DelayTime::create(kButtonHideSeconds), engine::Hide::create()}));
}

// Does nothing while the tip is hidden. The button's actions are stopped because a pending step
// would enable it again, and the tip's named timer is removed so that it does not run hideTip a
// second time at 5.83333 s.
void dismissTip(B& board) {
    engine::Node* tip = board.tipPanel();
    if (!tip || !tip->isVisible()) return;
    if (engine::Button* normal = tipButton(board, kTipButtonId)) {
        normal->stopAllActions();
        normal->setEnabled(false);
        runAfterDelay(tip, [normal] { normal->setVisible(false); }, kTipHideSeconds);
    }
    if (engine::Node* sequence = tip->getChildByName(kTipSequence)) sequence->removeFromParent();
    hideTip(board);
}

// One flight takes 1.2 + 2.0 + 1.2 = 4.4 s: in from x 400, a stop at 0, out to -400. On the way
// out the fade waits 0.6 s and lasts 0.6 s, so it ends with the movement. A call during a flight
// starts it over from x 400.
void flyAirplane(B& board) {
    engine::Node* banner = board.airplaneBanner();
    if (!banner) {
        TC_WARN("dream dash board: no airplane banner");
        return;
    }
    playSoundEffect("aad_gra_no");
    if (engine::SkeletonAnimation* plane = board.airplane()) plane->setAnimation(0, "airplane_fly1", true);
    if (auto* label = engine::Layout::child<engine::Text>(banner, getNameTableString(kBannerLabelId))) {
        setLabelTextById(label, kBannerTextId);
        label->setPosition(kBannerLabelAt);
    }
    banner->stopAllActions();
    banner->setVisible(true);
    banner->setPosition(400, 0);
    banner->setOpacity(0);
    banner->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::FadeIn::create(0.6f), engine::MoveTo::create(1.2f, {0, 0})}),
        engine::DelayTime::create(2.0f),
        engine::CallFunc::create([] { playSoundEffect("aad_sib_september"); }),
        engine::Spawn::create({engine::MoveTo::create(1.2f, {-400, 0}),
                               engine::Sequence::create({engine::DelayTime::create(0.6f), engine::FadeOut::create(0.6f)})}),
        engine::Hide::create(),
    }));
}

}  // namespace dream_dash

void registerDreamDashBoardPopups() {
    // A stage reward that waited through a kill comes back when the board is next made.
    if (const MapLayerEntry* entry = findMapLayer(kLayerDreamDashBoard)) {
        MapLayerEntry withStage = *entry;
        // The old factory is copied into the closure, so the wrapper does not depend on the entry
        // it was read from. It still runs first, and a null result is passed on unchanged.
        withStage.create = [make = entry->create]() -> engine::Node* {
            engine::Node* made = make ? make() : nullptr;
            auto* board = dynamic_cast<B*>(made);
            if (board && DreamDashBoardRewards::pendingStage() > 0)
                runAfterDelay(board, [board] { showWaitingStageReward(*board); }, kWaitingStageSeconds);
            return made;
        };
        addMapLayer(withStage);
    }
    DreamDashBoardPopups& hooks = B::popups();
    hooks.layoutIds = {DreamDashStageReward::kLayoutId, DreamDashStageReward::kBurstLayoutId,
                       DreamDashBoardComplete::kLayoutId, DreamDashFreeDiceGift::kLayoutId,
                       DreamDashMysteryGift::kLayoutId, DreamDashBoardPopup::kGlowLayoutId};
    hooks.stageReached = [](B&, int stage) { DreamDashBoardRewards::earnStageReward(stage); };
    // The stage passed in is ignored: the popup reports its own through stage().
    hooks.showStageReward = [](B& board, int) { return showWaitingStageReward(board); };
    hooks.showBoardComplete = [](B& board) {
        DreamDashBoardComplete::Completion done;
        done.board = board.completedBoard();
        done.prize = board.prize();
        // What the prize holds beyond the board's own money came from gold stars: 4500 with an
        // entry of 3000 gives 1500.
        done.goldStars = board.prize() - B::moneyTotalData[std::clamp(done.board, 0, B::kBoardCount - 1)];
        done.claim = board.prizeClaim();
        // The board gives up its claim only after the popup is up; on failure it keeps the claim
        // and the caller gets false.
        if (!DreamDashBoardComplete::show(&board, done)) return false;
        board.releasePrizeClaim();
        return true;
    };
    hooks.mysteryGiftLanded = [](B& board) {
        DreamDashMysteryGift::Gift gift = DreamDashMysteryGift::claimGift(&board);
        mysteryDrawn = gift.reward;
        keepClaim(board, gift.claim.get(), kMysteryClaimName);
    };
    hooks.openMysteryGift = [](B& board) {
        DreamDashMysteryGift::Gift gift;
        gift.reward = mysteryDrawn;
        gift.claim = board.getChildByName<PendingRewardNode>(kMysteryClaimName);
        // The name is cleared so that a later landing does not find this claim in keepClaim and
        // settle it while the popup holds it.
        if (gift.claim) gift.claim->setName("");
        if (!DreamDashMysteryGift::open(&board, gift) && gift.claim) gift.claim->settle();
    };
    hooks.timedGiftLanded = [](B& board) {
        dream_dash::TimedGift gift = dream_dash::claimTimedGift(&board);
        timedDrawn = gift.reward;
        keepClaim(board, gift.claim, kTimedClaimName);
    };
    hooks.openTimedGift = [](B& board) {
        dream_dash::TimedGift gift;
        gift.reward = timedDrawn;
        gift.claim = board.getChildByName<PendingRewardNode>(kTimedClaimName);
        if (gift.claim) gift.claim->setName("");
        dream_dash::openTimedGift(board.getParent() ? board.getParent() : &board, gift);
    };
    hooks.showFreeDiceGift = [](B& board) { return DreamDashFreeDiceGift::show(&board) != nullptr; };
    hooks.showTip = [](B& board) { dream_dash::showTip(board); };
    hooks.flyAirplane = [](B& board) { dream_dash::flyAirplane(board); };
    hooks.onPopupButton = [](B& board, int tag) {
        if (tag == B::kTagTip) dream_dash::dismissTip(board);
    };
}
