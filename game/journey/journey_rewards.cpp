/*
 * Runs the chest popup and the end-prize popup, both driven by delayed callbacks. The chest draws
 * its prize in open() and secures it there, as a reward claim or as a balloon move on the board;
 * handOut() later sends it flying from the chest. The end prize counts up to its amount, and the
 * claim tap creates the reward entries, resets JourneyState and starts the coin burst before the
 * restart popup follows. The chest looks the board up afresh at each stage instead of keeping a
 * pointer, because the board can close in between.
 */
#include "game/journey/journey_rewards.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_board_view.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/journey/layer_asia_journey_restart.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

const engine::Vec2 kCounterOffset{15, -45};
engine::Vec2 counterPoint() { return CoinWallet::endPos + kCounterOffset; }

// The chest's nodes and times.
constexpr int kChestHolderId = 36;
constexpr int kPrizeNodeId = 1280;
constexpr int kPrizeHolderId = 130;
constexpr int kChestButtonId = 1077;
constexpr float kIconScale = 1.3f;
constexpr float kChestFlightScale = 0.8f;
constexpr int kGuideOpenTo = 100;
constexpr int kOpenTo = 150;
constexpr float kGuideSeconds = 1.6667f;
constexpr float kHandOutSeconds = 1.9833f;
constexpr float kButtonHandOutSeconds = 0.4833f;
constexpr float kRemoveSeconds = 0.5167f;
constexpr float kJourneyCoinsShownSeconds = 0.8f;

// The end prize's nodes and times.
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kTitleId = 221;
constexpr int kClaimId = 7;
constexpr int kClaimTextId = 870;
constexpr int kTextId = 232;
constexpr int kAmountId = 37;
constexpr int kBonusId = 1410;
constexpr int kTitleRow = 17;
constexpr int kTextRow = 18;
constexpr int kClaimRow = 19;
constexpr int kRewardOpenTo = 250;
constexpr float kCheerSeconds = 2.4167f;
constexpr float kFinalAmountSeconds = 0.75f;
constexpr float kClaimCloseSeconds = 1.5f;
constexpr int kClaimCloseFrom = 255;
constexpr int kClaimCloseTo = 290;
constexpr float kRestartSeconds = 0.5833f;

// The board a node of the chest sits on or beside: the node itself, one of its children, else the one
// on the map.
JourneyBoardView* boardAt(engine::Node* node) {
    if (auto* itself = dynamic_cast<JourneyBoardView*>(node)) return itself;
    if (JourneyBoardView* shown = findJourneyBoard(node)) return shown;
    return findJourneyBoardOnMap();
}

engine::Vec2 worldOf(engine::Node* node, const char* what) {
    if (node) return node->worldPosition();
    TC_WARN("journey chest: the board has no %s; the prize flies to the coin counter", what);
    return counterPoint();
}

}  // namespace

// --- the chest

JourneyBoardView* LayerAsiaJourneyChestOpen::board() const { return boardAt(getParent()); }

bool LayerAsiaJourneyChestOpen::init() {
    if (!Layer::init()) return false;
    // openTo stays 0 because open() starts the timeline itself: the end frame depends on the
    // prize, 100 for the first balloon and 150 otherwise.
    const OwnLayout how{.z = 0, .openTo = 0, .alpha = 250, .tallLift = 80, .cue = nullptr};
    if (!openOwnLayout(kLayoutId, kChestHolderId, how, "journey chest")) return false;
    engine::Node* prizeNode = engine::Layout::child(panel_, name(kPrizeNodeId));
    holder_ = prizeNode ? engine::Layout::child(prizeNode, name(kPrizeHolderId)) : nullptr;
    button_ = engine::Layout::child<engine::Button>(root_, name(kChestButtonId));
    if (!holder_ || !button_) return false;
    button_->setTag(0);
    bindButton(button_, 0, static_cast<Handler>(&LayerAsiaJourneyChestOpen::onButtonTouch));
    // Only the first-balloon branch of open() enables the button; for other prizes the chest runs
    // through without a tap.
    button_->setEnabled(false);
    return true;
}

void LayerAsiaJourneyChestOpen::onEnter() {
    EventPopup::onEnter();
    // A node can enter the scene more than once; opened_ keeps a later entry from counting another
    // chest and drawing a second prize.
    if (!opened_) open();
}

void LayerAsiaJourneyChestOpen::open() {
    opened_ = true;
    // The chest counts as opened, and its prize is decided and stored, now.
    JourneyState::addTaskProgress(EAsiaJourneyTaskType::chests, 1);
    playSoundEffect("aad_iso_evening");
    JourneyBoardView* shownBoard = board();
    // Each index from 0 to 8 is about equally likely, and three of them (4, 6 and 8) are journey
    // coins.
    prize_ = engine::Random::cRand() % kPrizeCount;
    if (prize_ == kBalloonPrize) {
        // A balloon needs a board with room ahead of the token; without either it would be lost.
        const int offset = shownBoard ? shownBoard->balloonOffset() : 0;
        // The second draw covers indexes 0 to 4, which stop just short of the balloon at 5, so it
        // cannot come up again. An offset of 9 draws again, 10 keeps the balloon. Reordering the
        // prize tables means checking this bound too.
        if (offset < kBalloonMinOffset) prize_ = engine::Random::cRand() % 5;
    }
    const int item = prizeItems[prize_];
    const int count = prizeCounts[prize_];
    if (prize_ == kBalloonPrize) {
        // shownBoard cannot be null here: without a board the offset is 0, and the prize was drawn
        // again.
        balloonCells_ = shownBoard->takeBalloon();
    } else if ((claim_ = PendingRewardNode::create(static_cast<GameItem>(item), count))) {
        addChild(claim_.get());
    }

    if ((prizeIcon_ = ItemInventory::makeIcon(item, count, 0, true))) {
        prizeIcon_->setScale(kIconScale);
        holder_->addChild(prizeIcon_);
    }

    // The first balloon, met while the guide step is 0, stops at frame 100 and waits. The guide
    // appears and the button is enabled after the delay; onButtonTouch() then plays the remaining
    // frames and hands the prize out.
    if (prize_ == kBalloonPrize && JourneyState::guideStep() == 0) {
        if (timeline_) timeline_->gotoFrameAndPlay(0, kGuideOpenTo, false);
        runAfterDelay(
            this,
            [this] {
                LayerGuide::tryShowJourneyFireGuide(prizeIcon_);
                playSoundEffect("aad_ska_boy");
                button_->setEnabled(true);
            },
            kGuideSeconds);
        return;
    }
    // The delay, not the end of the timeline, triggers the hand-out, so a layout without a
    // timeline still gives the prize. The chest goes 1.9833 + 0.5167 = 2.5 seconds after opening.
    if (timeline_) timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    runAfterDelay(
        this,
        [this] {
            handOut();
            runAfterDelay(this, [this] { removeFromParent(); }, kRemoveSeconds);
        },
        kHandOutSeconds);
}

void LayerAsiaJourneyChestOpen::handOut() {
    // The timed path and the button path both end here; the flag lets the prize leave the chest
    // once.
    if (handedOut_) return;
    handedOut_ = true;
    playSoundEffect("aad_ska_boy");
    holder_->setVisible(false);
    const engine::Vec2 start = holder_->worldPosition();
    // Looked up again: the board may have closed since the chest opened.
    JourneyBoardView* shownBoard = board();
    if (prize_ == kBalloonPrize) {
        // takeBalloon() was already called in open(), so without a board there is just nothing
        // left to animate.
        if (shownBoard) shownBoard->releaseBalloon(start);
        return;
    }
    // The coin counter is the default target. Journey coins go to the board's own counter and dice
    // to the die, provided a board is there.
    engine::Vec2 target = counterPoint();
    const bool journeyCoins = isJourneyCoinsPrize(prize_);
    if (shownBoard && journeyCoins) target = worldOf(shownBoard->journeyCoinsCounter(), "journey-coin counter");
    if (shownBoard && prize_ == kDicePrize) target = worldOf(shownBoard->dieNode(), "die");

    // The flight outlives the chest, which goes before it lands: it flies on the chest's parent.
    engine::Node* parent = getParent();
    // Without a parent there is nothing to fly on, so a claim that exists is settled straight
    // away.
    if (!parent || !claim_) {
        if (claim_) claim_->settle();
        return;
    }
    const int count = prizeCounts[prize_];
    // Both points are in world space until here; the flight needs them in the space of the parent
    // it runs on.
    ItemInventory::flyClaimedToCounter(prizeItems[prize_], parent, count, parent->convertToNodeSpace(start),
                                       parent->convertToNodeSpace(target), kChestFlightScale, claim_.get());
    playSoundEffect("aad_par_edge");
    // The chest removes itself 0.5167 seconds after the hand-out, before this 0.8-second delay
    // ends. The callback therefore runs on the parent, holds its own reference to the claim and
    // does not capture the chest.
    if (shownBoard && journeyCoins) {
        // The board's counter shows the stored count, so the coins are credited before it shows them.
        engine::Ref<PendingRewardNode> claim = claim_;
        runAfterDelay(
            parent,
            [claim, count, parent] {
                claim->settle();
                if (JourneyBoardView* now = boardAt(parent)) now->addJourneyCoins(count);
            },
            kJourneyCoinsShownSeconds);
    }
}

void LayerAsiaJourneyChestOpen::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // Set here so that a second release during the remaining animation is ignored. The prize
    // leaves after 0.4833 seconds and the chest after another 0.5167, one second in all.
    closing_ = true;
    button_->setEnabled(false);
    if (timeline_) timeline_->gotoFrameAndPlay(kGuideOpenTo, kOpenTo, false);
    runAfterDelay(
        this,
        [this] {
            handOut();
            runAfterDelay(this, [this] { removeFromParent(); }, kRemoveSeconds);
        },
        kButtonHandOutSeconds);
}

// Also returns true when a chest already stands on parent, so a repeated call does not add a
// second one. False means no parent was given or the chest could not be made.
bool openJourneyChestOpen(engine::Node* parent) {
    if (!parent) {
        TC_WARN("journey chest: no screen to open on");
        return false;
    }
    if (parent->getChildByName(kJourneyChestOpenName)) return true;
    LayerAsiaJourneyChestOpen* chest = LayerAsiaJourneyChestOpen::create();
    if (!chest) return false;
    parent->addChild(chest, 0, kJourneyChestOpenName);
    return true;
}

// --- the end prize

int JourneyRewardLayer::prizeCoins() {
    // Added in 64 bits because the sum may not fit an int. 5000 journey coins give 105000; a
    // stored count near INT_MAX is capped at INT_MAX.
    const int64_t coins = int64_t{kPrizeCoins} + JourneyState::journeyCoins();
    return static_cast<int>(coins > INT_MAX ? INT_MAX : coins);
}

bool JourneyRewardLayer::init() {
    if (!Layer::init()) return false;
    const OwnLayout how{.z = 0, .openTo = kRewardOpenTo, .alpha = 200, .tallLift = 80, .cue = "aad_int_variable"};
    if (!openOwnLayout(kLayoutId, kContentId, how, "journey end prize")) return false;
    playSoundEffect("aad_rin_august");
    // Narrows panel_ from the content node to the panel inside it; the label lookups below search
    // its direct children, so this has to come first.
    panel_ = engine::Layout::child(panel_, name(kPanelId));
    if (!panel_) return false;
    if (auto* title = engine::Layout::child<engine::Text>(panel_, name(kTitleId))) setLabelText(title, row(kTitleRow));
    claimButton_ = bindPanelButton(kClaimId, 0, static_cast<Handler>(&JourneyRewardLayer::onButtonTouch));
    if (claimButton_) {
        if (auto* text = engine::Layout::child<engine::Text>(claimButton_, name(kClaimTextId))) setLabelText(text, row(kClaimRow));
    }
    if (auto* text = engine::Layout::child<engine::Text>(panel_, name(kTextId))) setLabelText(text, row(kTextRow));
    amount_ = engine::Layout::child<engine::TextBMFont>(panel_, name(kAmountId));
    bonus_ = engine::Layout::child<engine::TextBMFont>(panel_, name(kBonusId));
    if (bonus_) {
        std::string bonus = "+";
        bonus += TextFormatter::formatNumber(JourneyState::journeyCoins());
        bonus_->setString(bonus);
    }

    // The count takes 100 steps, about 1.67 seconds at 60 a second, and stops at 100000. The cheer
    // sounds at 2.4167 seconds, and 0.75 seconds later the label changes to prizeCoins(), which
    // includes the journey coins.
    schedule([this](float) { countStep(); }, 1.0f / 60.0f, "count");
    runAfterDelay(
        this,
        [this] {
            playSoundEffect("aad_che_refer");
            runAfterDelay(
                this, [this] { if (amount_) amount_->setString(TextFormatter::formatNumber(prizeCoins())); },
                kFinalAmountSeconds);
        },
        kCheerSeconds);
    return true;
}

void JourneyRewardLayer::countStep() {
    ticks_ += 1;
    // Unscheduled ahead of the label check, so the timer also ends when the layout has no amount
    // label.
    if (ticks_ >= kCountSteps) unschedule("count");
    if (!amount_) return;
    if (ticks_ >= kCountSteps) {
        amount_->setString(TextFormatter::formatNumber(kPrizeCoins));
        return;
    }
    const int r1 = engine::Random::cRand() % 10;
    const int r2 = engine::Random::cRand() % 10;
    const int r3 = engine::Random::cRand() % 10;
    // The thousands follow the step while the last three digits are random: step 57 with 3, 0 and
    // 8 shows 57308. Step 99 shows at most 99999, so the closing 100000 is never a step back.
    amount_->setString(TextFormatter::formatNumber(1000 * ticks_ + 100 * r1 + 10 * r2 + r3));
}

void JourneyRewardLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (claimed_ || !buttonReleased(sender, type)) return;
    // Set before anything is paid, so a second release cannot pay again.
    claimed_ = true;
    closing_ = true;
    claimButton_->setEnabled(false);
    playSoundEffect("aad_abs_ghost");

    // Paid and the track started over in this frame; the burst only shows the coins arriving.
    int coins = prizeCoins();
    // The total is read and its entries are created before reset(), because prizeCoins() depends
    // on the journey coins stored for the current track.
    auto* claim = PendingRewardNode::create(kItemCoins, std::min(coins, RewardJournal::kMaxCoinsPerEntry));
    // Splits a total above the limit of one entry. With a limit L and a total of 2.5 L, the first
    // claim holds L and this loop settles L and then 0.5 L at once. A total of exactly L or less
    // skips the loop. Only the first claim takes part in the coin burst.
    while ((coins -= RewardJournal::kMaxCoinsPerEntry) > 0) {
        if (auto* rest = PendingRewardNode::create(kItemCoins, std::min(coins, RewardJournal::kMaxCoinsPerEntry)))
            rest->settle();
    }
    JourneyState::reset();
    // This popup removes itself about 2.08 seconds after the tap, so the burst goes on the map
    // scene, or on the parent when there is no map, rather than on the popup.
    engine::Node* burstOn = MainMapScene::instance ? static_cast<engine::Node*>(MainMapScene::instance) : getParent();
    if (claim && burstOn) {
        burstOn->addChild(claim);
        CoinWallet::flyClaimedCoins(burstOn, burstOn->convertToNodeSpace(claimButton_->worldPosition()),
                                    burstOn->convertToNodeSpace(counterPoint()), claim);
    } else if (claim) {
        // No node can carry the burst, so the claim is settled without one.
        claim->settle();
    }

    runAfterDelay(
        this,
        [this] {
            if (timeline_) timeline_->gotoFrameAndPlay(kClaimCloseFrom, kClaimCloseTo, false);
            runAfterDelay(
                this,
                [this] {
                    // The restart popup is added before this one is removed, while getParent()
                    // still gives the screen. The name check keeps a second restart popup from
                    // being stacked on the first.
                    if (engine::Node* parent = getParent()) {
                        if (!parent->getChildByName(LayerAsiaJourneyRestart::kNodeName)) {
                            if (auto* popup = LayerAsiaJourneyRestart::create())
                                parent->addChild(popup, 0, LayerAsiaJourneyRestart::kNodeName);
                        }
                    }
                    removeFromParent();
                },
                kRestartSeconds);
        },
        kClaimCloseSeconds);
}

bool openJourneyReward(engine::Node* parent) {
    return EventPopup::openOnce<JourneyRewardLayer>(parent, kJourneyRewardLayerNameId) != nullptr;
}
