/*
 * Plays the completion of one board as a chain of timed phases, from a count-up to the removal of
 * the screen. show() builds the popup and start() takes the numbers and the claim, after which a
 * repeating tick runs tickPrizeCount until the shown value meets its target. That last tick calls
 * merge(), whose delayed steps replace the target with the full total and then enable the button.
 * A release counts only after the merge has begun and only once, because collect() gives the claim
 * away and starts the removal.
 */
#include "game/dice_events/dream_dash_board_complete.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

using C = DreamDashBoardComplete;
using B = DreamDashBoard;

constexpr uint8_t kDimAlpha = 200;
constexpr int kPanelId = 287;
constexpr int kButtonId = 344;
constexpr int kPrizeNodeId = 355;
constexpr int kBonusNodeId = 356;
constexpr int kCountLabelId = 320;
constexpr int kMessageId = 348;
constexpr int kButtonLabelId = 349;
constexpr int kGlowHolderId = 350;
constexpr int kEffectNodeId = 363;
constexpr int kLowerHolderId = 365;
constexpr int kTitleTextId = 312;
constexpr int kMessageTextId = 557;
constexpr int kButtonTextId = 310;
constexpr engine::Vec2 kPrizeAt{-3, -14};
constexpr engine::Vec2 kPrizeRaisedAt{-3, -40};
constexpr float kLowerHolderY = 1380;
constexpr float kTallLowerHolderY = 1540;
constexpr float kButtonShrinkSeconds = 0.3f;
constexpr float kPrizeRiseSeconds = 0.2f;
constexpr engine::Vec2 kCoinsFrom{222, 640};
constexpr engine::Vec2 kCoinsTo{50, 1230};
constexpr engine::Vec2 kTallCoinsFrom{222, 720};
constexpr engine::Vec2 kTallCoinsTo{50, 1390};
constexpr const char* kTickKey = "dream_prize_tick";

struct Burst {
    const char* list;
    engine::Vec2 at;
};
constexpr Burst kBursts[] = {
    {"array/bbe_ont_satisfiability.plist", {824, 330}}, {"array/bbe_ont_satisfiability.plist", {763, 322}},
    {"array/bbe_ont_satisfiability.plist", {855, 329}}, {"array/bbe_ont_satisfiability.plist", {704, 327}},
    {"array/bbe_ont_satisfiability.plist", {667, 333}}, {"array/bbe_pre_must.plist", {663.98f, 320}},
    {"array/bbe_pen_harvard.plist", {745.97f, 320}},    {"array/bbe_mov_handle.plist", {760.78f, 327}},
    {"array/bbe_but_write_only.plist", {760, 310}},
};

// Gives the stars in thousands with one digit after a comma, cut off and not rounded: 1250 becomes
// "+1,2k", 1999 becomes "+1,9k" and 0 becomes "+0,0k". Expects a value that is not negative, which
// start() ensures.
std::string thousandsText(int stars) {
    std::string text = "+";
    text += std::to_string(stars / 1000);
    text += ",";
    text += std::to_string(stars % 1000 / 100);
    text += "k";
    return text;
}

}  // namespace

// Returns null without a board or when no popup could be added. A popup that is already open comes
// back as it is, with the completion it was started with; the new one is not read.
DreamDashBoardComplete* DreamDashBoardComplete::show(engine::Node* board, const Completion& done) {
    if (!board) return nullptr;
    if (auto* open = board->getChildByName<C>(kNodeName)) return open;
    C* popup = addOnce<C>(board, kLayoutZ);
    if (popup) popup->start(done);
    return popup;
}

bool DreamDashBoardComplete::init() {
    if (!Layer::init()) return false;
    if (!openBoardLayout(kLayoutId, kDimAlpha, kPanelId, "aad_mem_relax", "dream dash board complete")) return false;
    const auto name = [](int id) { return getNameTableString(id); };
    collect_ = bindDreamButton(panel_, kButtonId, kTag, static_cast<Handler>(&C::onButtonTouch));
    prizeNode_ = engine::Layout::child(panel_, name(kPrizeNodeId));
    bonus_ = engine::Layout::child(panel_, name(kBonusNodeId));
    prizeLabel_ = prizeNode_ ? engine::Layout::child<engine::TextBMFont>(prizeNode_, name(kCountLabelId)) : nullptr;
    bonusLabel_ = bonus_ ? engine::Layout::child<engine::TextBMFont>(bonus_, name(kCountLabelId)) : nullptr;
    effects_ = engine::Layout::child(root_, name(kEffectNodeId));
    if (prizeNode_) prizeNode_->setPosition(kPrizeAt);
    if (prizeLabel_) prizeLabel_->setString("0");
    if (bonus_) bonus_->setVisible(false);
    if (collect_) {
        collect_->setVisible(false);
        collect_->setEnabled(false);
    }
    if (engine::Node* lower = engine::Layout::child(root_, name(kLowerHolderId)))
        lower->setPositionY(isTallScreen() ? kTallLowerHolderY : kLowerHolderY);
    showTitles(kTitleTextId);
    setLabelTextByIdStyled(panelText(kMessageId), kMessageTextId, 2);
    if (collect_) setLabelTextById(engine::Layout::child<engine::Text>(collect_, name(kButtonLabelId)), kButtonTextId);
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    playRewardGlow(kGlowHolderId);
    return true;
}

// Runs once per popup. The count-up aims at the board's own entry in moneyTotalData, while
// done.prize is held back in total_ until the merge. With an entry of 3000, 1500 gold stars and a
// prize of 4500, the label counts to 3000, the bonus reads "+1,5k" and the merged label reads
// 4500.
void DreamDashBoardComplete::start(const Completion& done) {
    if (started_) return;
    started_ = true;
    board_ = std::clamp(done.board, 0, B::kBoardCount - 1);
    goldStars_ = std::max(0, done.goldStars);
    total_ = std::max(0, done.prize);
    claim_ = done.claim;
    if (claim_ && claim_->getParent() != this) claim_->moveToParent(this);
    prize_ = B::moneyTotalData[board_];
    if (bonusLabel_) bonusLabel_->setString(thousandsText(goldStars_));
    counting_ = true;
    tickSound_ = true;
    schedule([this](float dt) { tickPrizeCount(dt); }, kTickSeconds, kTickKey);
}

// Each step closes a sixth of the gap, or half of it once it is below 7, so the count slows
// towards the end: for a target of 600 the label shows 100, then 183. Integer division would turn
// a gap of 1 into a step of zero and the count would never end, so gaps under 3 are jumped: from 7
// left it goes to 6, 3, 2 and then the target.
void DreamDashBoardComplete::tickPrizeCount(float dt) {
    tickAccum_ += dt;
    if (tickAccum_ >= kTickSoundSeconds && tickSound_) {
        tickAccum_ = 0;
        playSoundEffect("aad_ide_efficient");
    }
    if (counting_) {
        const int d = prize_ - shown_;
        if (std::abs(d) >= 7) shown_ += d / 6;
        else if (std::abs(d) >= 3) shown_ += d / 2;
        else {
            shown_ = prize_;
            counting_ = false;
            tickSound_ = false;
        }
        if (prizeLabel_) prizeLabel_->setString(std::to_string(shown_));
    }
    if (counting_) return;
    unschedule(kTickKey);
    // Also with no gold stars: the merge is what brings the collect button in.
    if (!merged_) merge();
}

void DreamDashBoardComplete::merge() {
    merged_ = true;
    if (prizeNode_) prizeNode_->setPosition(kPrizeAt);
    runAfterDelay(
        this,
        [this] {
            playSoundEffect("aad_car_linker");
            timeline_->gotoFrameAndPlay(kOpenTo, kMergeTo, false);
            runAfterDelay(
                this, [this] { if (prizeNode_) prizeNode_->runAction(engine::MoveTo::create(kPrizeRiseSeconds, kPrizeRaisedAt)); },
                kPrizeRiseDelay);
        },
        kMergeFlipDelay);
    runAfterDelay(
        this,
        [this] {
            if (bonus_ && goldStars_ > 0) bonus_->setVisible(true);
            // From here prize() reports the full total. The settle step prints this value, so
            // kBonusDelay has to stay below kSettleDelay.
            prize_ = total_;
        },
        kBonusDelay);
    runAfterDelay(
        this,
        [this] {
            playSoundEffect("aad_mid_robust");
            if (!effects_) return;
            for (const Burst& b : kBursts) addParticleEffect(effects_, b.list, b.at, {0.5f, 0.5f}, 1.0f);
        },
        kEffectsDelay);
    if (collect_) {
        collect_->setVisible(false);
        collect_->setScale(0.1f);
    }
    runAfterDelay(
        this,
        [this] {
            if (prizeNode_) prizeNode_->setPosition(kPrizeRaisedAt);
            if (bonus_) bonus_->setVisible(false);
            if (prizeLabel_) {
                prizeLabel_->setString(std::to_string(prize_));
                prizeLabel_->setScale(1);
            }
            runAfterDelay(
                this,
                [this] {
                    // Checked again when the delay ends, since the close may have begun during the
                    // wait and the button must not come back then.
                    if (!collect_ || closing_) return;
                    collect_->setVisible(true);
                    collect_->setScale(1);
                    collect_->setEnabled(true);
                },
                kEnableDelay);
        },
        kSettleDelay);
}

void DreamDashBoardComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !merged_ || !buttonReleased(sender, type) || sender->getTag() != kTag) return;
    closing_ = true;
    collect();
}

// Expects collect_ to be set and closing_ to be true already. Two nested delays follow: at 2.5 s
// the closing frames start and the level layer is shown, and about 0.37 s later the screen is
// removed. The 22 frames from kCloseFrom to kCloseTo take that long at 60 a second.
void DreamDashBoardComplete::collect() {
    playSoundEffect("aad_pot_forward");
    collect_->setEnabled(false);
    engine::Node* board = getParent();
    const bool tall = isTallScreen();
    if (claim_) CoinWallet::flyClaimedCoins(board, tall ? kTallCoinsFrom : kCoinsFrom, tall ? kTallCoinsTo : kCoinsTo, claim_.get());
    claim_ = nullptr;
    collect_->runAction(engine::Sequence::create({engine::ScaleTo::create(kButtonShrinkSeconds, 0.1f), engine::Hide::create()}));
    runAfterDelay(
        this,
        [this] {
            timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
            playSoundEffect("aad_ser_off");
            // A hand-over: the level layer shows the next board unlocking and goes on with the chain.
            MainMapScene::showLayer(kLayerDreamDashLevel);
            runAfterDelay(
                this,
                [this] {
                    engine::Node* board = getParent();
                    // Removing the board takes this popup with it, being its child; under any
                    // other parent only the popup goes.
                    if (auto* owner = dynamic_cast<DreamDashBoard*>(board)) owner->removeFromParent();
                    else removeFromParent();
                },
                kGoneDelay);
        },
        kHandOverDelay);
}
