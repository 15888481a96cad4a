/*
 * Builds the start screen of a ticket game, refreshes its labels once a second and runs the way
 * from the play press to the next screen. Derived games supply the tickets, the level, the clock
 * and the payment through virtual methods. initStartLayer() leaves the path at frame 0, and
 * refresh() sets it for the current level. A paid play goes from onButton() through startPlay() to
 * leave() over timed steps, with opening_ and closing_ keeping further presses from starting it
 * again.
 */
#include "game/minigames/ticket_game_start_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// Children that a layout lacks are null, and this helper and the next skip them.
void showNode(engine::Node* n, bool on) {
    if (n) n->setVisible(on);
}

void enableButton(engine::Button* b, bool on) {
    if (b) b->setEnabled(on);
}

}  // namespace

int TicketGameStartLayer::rewardFrame(int j, int c) {
    // One chest lights for every two levels passed: chest j is lit once level 2j + 2 is behind.
    // For c = 4, half is 1 and only chest 0 is lit; for c = 5, half is still 1 but the odd level
    // adds chest 1. The fourth chest needs c = 9, when all eight levels are done.
    const int half = c / 2 - 1;
    return j < half || (j == half && c % 2 == 1) ? kLitFrame : 0;
}

// Lights the nodes before the current one: c = 3 lights k = 0 and 1, and c = 9 lights all eight.
int TicketGameStartLayer::levelFrame(int k, int c) { return k < c - 1 ? kLitFrame : 0; }

bool TicketGameStartLayer::initStartLayer(const TicketGameLook& look) {
    if (!openEventLayout(look.layoutId, look.what)) return false;
    engine::Node* p = panel_;
    // The four buttons share one handler, which tells them apart by tag.
    auto handler = static_cast<Handler>(&TicketGameStartLayer::onButton);
    closeButton_ = bindPanelButton(kCloseButtonId, kCloseTag, handler);
    playButton_ = bindPanelButton(kPlayButtonId, kPlayTag, handler);
    helpButton_ = bindPanelButton(kHelpButtonId, kHelpTag, handler);
    shopButton_ = bindPanelButton(kShopButtonId, kShopTag, handler);
    if (playButton_) {
        if (auto* text = engine::Layout::child<engine::Text>(playButton_, "Text")) setLabelTextById(text, kPlayText);
    }

    if ((shortLabel_ = engine::Layout::child<engine::Text>(p, name(kShortLabelId)))) setLabelTextById(shortLabel_, kShortText);
    // The first language has its own title drawing; the others a title in their words.
    const bool first = currentLanguageIndex() == 0;
    showNode(engine::Layout::child(p, name(kTitlePictureId)), first);
    if (auto* title = engine::Layout::child<engine::Text>(p, name(kTitleTextId))) {
        title->setVisible(!first);
        setLabelTextById(title, kTitleText);
    }
    ticketLabel_ = engine::Layout::child<engine::Text>(p, name(kTicketLabelId));
    costLabel_ = engine::Layout::child<engine::Text>(p, name(kCostLabelId));
    countdownLabel_ = engine::Layout::child<engine::Text>(p, name(kCountdownLabelId));

    if (engine::Node* holder = engine::Layout::child(p, name(kCurtainHolderId))) {
        // Without the skeleton curtain_ stays null, and a play runs the same steps without the
        // curtain.
        if ((curtain_ = engine::SkeletonAnimation::create(look.skeleton, look.atlas))) {
            holder->addChild(curtain_, 0, name(kCurtainId));
            curtain_->setAnimation(0, "idle", true);
        }
    }

    for (int k = 0; k < kLevelNodes; ++k) {
        // The layout numbers its nodes from 1, the arrays from 0.
        engine::Node* node = engine::Layout::child(p, TextFormatter::numbered(name(kLevelNodeId).c_str(), k + 1));
        levelNodes_[idx(k)] = node;
        if (!node) continue;
        // Each node has a timeline of its own, so that showPath() can park each at a different
        // frame. Where a node or timeline is missing the entry stays null and is skipped there.
        if ((levelTimelines_[idx(k)] = engine::Layout::loadTimeline(name(kLevelNodeLayoutId)))) {
            node->runAction(levelTimelines_[idx(k)].get());
            levelTimelines_[idx(k)]->gotoFrameAndPause(0);
        }
    }
    for (int j = 0; j < kRewardNodes; ++j) {
        engine::Node* node = engine::Layout::child(p, TextFormatter::numbered(name(kRewardNodeId).c_str(), j + 1));
        rewardNodes_[idx(j)] = node;
        if (!node) continue;
        // The last chest has its own layout.
        const int layout = j + 1 < kRewardNodes ? kRewardNodeLayoutId : kLastRewardNodeLayoutId;
        if ((rewardTimelines_[idx(j)] = engine::Layout::loadTimeline(name(layout)))) {
            node->runAction(rewardTimelines_[idx(j)].get());
            rewardTimelines_[idx(j)]->gotoFrameAndPause(0);
        }
    }
    // Only one of bar_ and marker_ is looked up; the other stays null, and showPath() moves
    // whichever is there.
    if (look.hasBar)
        bar_ = engine::Layout::child<engine::LoadingBar>(p, name(kBarId));
    else
        marker_ = engine::Layout::child(p, name(kMarkerId));

    schedule([this](float) { onTick(); }, kTickSeconds, "tick");
    runAfterDelay(
        this,
        [this] {
            // A layer that is already closing keeps its closing frames instead of falling back
            // into the loop.
            if (!closing_ && timeline_) timeline_->gotoFrameAndPlay(kOpenTo, kLoopTo, true);
        },
        kLoopDelay);
    return true;
}

void TicketGameStartLayer::onTick() {
    // Everything is read afresh on each tick, so a change in time, tickets or level shows within
    // about a second without a notice.
    const int left = secondsLeftNow();
    if (countdownLabel_) setLabelText(countdownLabel_, formatCountdown(left > 0 ? left : 0));
    const int tickets = heldTickets();
    const int cost = LayerMagicPairStart::costOfLevel(currentLevel());
    if (ticketLabel_) setLabelText(ticketLabel_, std::to_string(tickets));
    // A paid level plays free, so its tickets are not short.
    showNode(shortLabel_, tickets < cost && !levelPaid());
    if (costLabel_) {
        std::string text = getStringById(kCostText);
        text += " ";
        text += std::to_string(cost);
        setLabelText(costLabel_, text);
    }
}

void TicketGameStartLayer::refresh() {
    onTick();
    showPath(currentLevel(), false);
}

void TicketGameStartLayer::showPath(int c, bool skipCurrent) {
    // c counts from 1, the arrays from 0: c = 3 puts the bar at levelPercents[2], 30 percent. With
    // c = 9 the index is out of range, so the bar and marker stay where they are while the nodes
    // all light.
    const int i = c - 1;
    if (bar_ && i >= 0 && i < kLevelNodes) setBarPercent(static_cast<float>(levelPercents[idx(i)]));
    if (marker_ && i >= 0 && i < kLevelNodes && levelNodes_[idx(i)]) marker_->setPositionX(levelNodes_[idx(i)]->getPositionX());
    for (int j = 0; j < kRewardNodes; ++j)
        if (rewardTimelines_[idx(j)]) rewardTimelines_[idx(j)]->gotoFrameAndPause(rewardFrame(j, c));
    for (int k = 0; k < kLevelNodes; ++k) {
        if (k == i && skipCurrent) continue;
        if (levelTimelines_[idx(k)]) levelTimelines_[idx(k)]->gotoFrameAndPause(levelFrame(k, c));
    }
}

void TicketGameStartLayer::setBarPercent(float percent) {
    if (!bar_) return;
    // An action still running on the bar could otherwise overwrite the percent set here.
    bar_->stopAllActions();
    bar_->setPercent(percent);
}

void TicketGameStartLayer::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case kCloseTag:
            if (!busy()) close();
            return;
        case kPlayTag:
            if (busy()) return;
            // Payment comes before any animation. When the tickets are short nothing has started,
            // so the shop opens and the screen stays usable.
            if (!payPlay()) {
                openShop();
                return;
            }
            startPlay();
            return;
        // Help and shop do not ask busy(), so they still answer during the opening.
        case kHelpTag:
            openHelp();
            return;
        case kShopTag:
            openShop();
            return;
        default:
            return;
    }
}

void TicketGameStartLayer::close() {
    closePopup(kCloseFrom, kCloseTo, kRemoveDelay);
    playSoundEffect("aad_abs_ghost");
}

void TicketGameStartLayer::startPlay() {
    // Set first, so that busy() by default turns away close and play from this moment on.
    opening_ = true;
    // Shows the tickets left after the payment at once, without waiting for the next tick.
    onTick();
    if (timeline_) timeline_->gotoFrameAndPlay(kLoopTo, kPlayTo, false);
    enableButton(closeButton_, false);
    enableButton(playButton_, false);
    playSoundEffect("aad_unl_ship");
    // The delays add up: the curtain opens 2 s after the press, leave() runs at 3 s, and the layer
    // is removed a third of a second later.
    runAfterDelay(
        this,
        [this] {
            if (curtain_) curtain_->setAnimation(0, "open", false);
            playSoundEffect("aad_egg_hen");
            runAfterDelay(this, [this] { leave(); }, kLeaveDelay);
        },
        kCurtainDelay);
}

void TicketGameStartLayer::leave() {
    if (closing_) return;
    // Blocks all four buttons and a second leave() while the last frames play.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kLeaveFrom, kLeaveTo, false);
    // A hand-over posts nothing: the next screen's close goes on with the chain. With nothing to hand
    // over to, the player has left the screen, and its going lets the chain go on.
    const bool handed = handOver(getParent());
    // The hand-over was made above, while the layer still had its parent; only the notice and the
    // removal wait for the leaving frames.
    runAfterDelay(
        this,
        [this, handed] {
            // Posted before the removal, which comes last because it may free the layer.
            if (!handed) engine::NotificationCenter::instance().post("check_show_layer");
            removeFromParent();
        },
        kRemoveDelay);
}
