/*
 * Shows the journey's current task in three places that share JourneyState: an icon with a
 * progress bar, a layer with the full task, and a popup for a task that ran out. The icon redraws
 * itself whenever "aisa_task_changed" is posted, and tapping it opens the layer on the parent of
 * the icon's host. The layer either pays out a complete task or replaces an expired one; both go
 * through JourneyState::rollTask, whose notification brings the icon up to date. Lookups of layout
 * nodes may fail, so most nodes are tested for null before use, while a few essential ones make
 * the setup return false.
 */
#include "game/journey/journey_task_screens.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/map/layer_guide.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

// Layout children are found by string; the ids below are turned into those strings through the
// name table.
std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

constexpr const char* kTaskChanged = "aisa_task_changed";

// The icon's nodes.
constexpr int kIconHolderId = 36;
constexpr int kButtonId = 10;
constexpr int kExpiredMarkId = 1430;
constexpr int kInfoPanelId = 1128;
constexpr int kTitleId = 1432;
constexpr int kBarId = 134;
constexpr int kBarLabelId = 208;
constexpr int kExpiredOnlyId = 1436;
// Indexed by shownBubble_: entry 0 is animated on the board, entry 1 elsewhere.
constexpr int kBubbleIds[] = {1174, 1438};
constexpr int kBubbleBodyId = 147;
constexpr int kBubbleTextId = 1440;
constexpr int kTitleRow = 8;
constexpr int kClaimTipRow = 13;
constexpr int kExpiredRow = 22;
// Length of one fade, so a full blink down and up takes about 1.67 s.
constexpr float kBlinkSeconds = 0.8333f;

// The task layer's nodes.
constexpr int kContentId = 3;
constexpr int kOfferId = 1194;
constexpr int kLayerTitleId = 221;
constexpr int kCaptionNodeId = 1197;
constexpr int kCaptionTextId = 1198;
constexpr int kTaskNodeId = 1196;
constexpr int kDescriptionId = 232;
constexpr int kDicePictureId = 1149;
constexpr int kBarPanelId = 1178;
constexpr int kPlaceNodeId = 1200;
constexpr int kBonusBoxId = 1207;
constexpr int kBonusPictureId = 1208;
constexpr int kBonusTextId = 1135;
constexpr int kCountdownHolderId = 250;
constexpr int kCloseId = 5;
constexpr int kActionId = 1213;
constexpr int kCaptionRow = 9;
constexpr int kGoRow = 10;
constexpr int kBonusRow = 11;
constexpr int kClaimRow = 19;
constexpr float kFlightScale = 0.6f;
// A world position; claim() converts it into the layer's space before the flight.
const engine::Vec2 kDiceTarget{610, 140};
const engine::Vec2 kCounterOffset{15, -45};

// The expired popup's nodes.
constexpr int kPanelId = 4;
constexpr int kOkId = 7;
constexpr int kExpiredTitleRow = 0;
constexpr int kOkRow = 63;
// Runs parallel to kExpiredTextRows: the text node at index i shows the row at index i.
constexpr int kExpiredTextIds[] = {1365, 1366};
constexpr int kExpiredTextRows[] = {22, 23};
constexpr int kSecondTextStyle = 2;
constexpr int kExpiredCloseFrom = 120;
constexpr int kExpiredCloseTo = 140;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kWhite{255, 255, 255};

std::string progressText() {
    std::string text = std::to_string(JourneyState::taskProgress());
    text += "/";
    text += std::to_string(JourneyState::taskTarget());
    return text;
}

// The division is defined because taskTarget() gives 2 for a stored target below 1. Progress is
// capped at the target, so the result stays at or below 100; 3 of 8 gives 37.5.
float progressPercent() {
    return static_cast<float>(JourneyState::taskProgress()) * 100.0f / static_cast<float>(JourneyState::taskTarget());
}

bool taskComplete() { return JourneyState::taskProgress() >= JourneyState::taskTarget(); }

// Collapses the bubble to scale 0 and then plays the steps, if there are any. An empty list
// therefore just hides it. Stopping the old actions first matters, since a running ScaleTo would
// otherwise keep changing the scale set here.
void restartBubble(engine::Node* bubble, std::vector<engine::FiniteTimeAction*> steps) {
    if (!bubble) return;
    bubble->stopAllActions();
    bubble->setScale(0);
    if (!steps.empty()) bubble->runAction(engine::Sequence::create(std::move(steps)));
}

}  // namespace

// --- the icon

AsiaJourneyTaskIcon::~AsiaJourneyTaskIcon() { engine::NotificationCenter::instance().removeAllObservers(this); }

bool AsiaJourneyTaskIcon::attachToNode(engine::Node* iconNode, engine::Node* host, bool onBoard) {
    if (!iconNode || !host) {
        TC_ERROR("journey task icon: nothing to bind to");
        return false;
    }
    // Both pointers are kept for later: host_ is needed at tap time to find the screen that the
    // layer opens on.
    iconNode_ = iconNode;
    host_ = host;
    shownBubble_ = onBoard ? 0 : 1;
    timeline_ = engine::Layout::loadTimeline(name(kTimelineId));
    if (timeline_) {
        // The timeline has to run as an action on the icon node before its frames can drive that
        // node; it rests at frame 0 until refresh() plays it.
        iconNode->runAction(timeline_.get());
        timeline_->gotoFrameAndPause(0);
    }
    // The name given here is what bindJourneyTaskIcon looks for, so a host that already has this
    // child is not bound again.
    host->addChild(this, 0, kNodeName);

    engine::Node* holder = engine::Layout::child(iconNode, name(kIconHolderId));
    button_ = holder ? engine::Layout::child<engine::Button>(holder, name(kButtonId)) : nullptr;
    if (!button_) {
        TC_ERROR("journey task icon: the icon has no button");
        return false;
    }
    button_->setTag(0);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    expiredMark_ = engine::Layout::child(button_, name(kExpiredMarkId));
    if (engine::Node* panel = engine::Layout::child(button_, name(kInfoPanelId))) {
        if (auto* title = engine::Layout::child<engine::Text>(panel, name(kTitleId))) setLabelText(title, row(kTitleRow));
        bar_ = engine::Layout::child<engine::LoadingBar>(panel, name(kBarId));
        label_ = engine::Layout::child<engine::Text>(panel, name(kBarLabelId));
        expiredOnly_ = engine::Layout::child(panel, name(kExpiredOnlyId));
    }
    for (std::size_t i = 0; i < bubbles_.size(); ++i) {
        bubbles_[i] = engine::Layout::child(iconNode, name(kBubbleIds[i]));
        engine::Node* body = bubbles_[i] ? engine::Layout::child(bubbles_[i], name(kBubbleBodyId)) : nullptr;
        bubbleTexts_[i] = body ? engine::Layout::child<engine::Text>(body, name(kBubbleTextId)) : nullptr;
    }
    // The callback holds a bare this, so the destructor has to remove the observer before the
    // object is gone.
    engine::NotificationCenter::instance().addObserver(this, kTaskChanged, [this](engine::Object*) { refresh(); });
    // Must precede refresh(): with 0 the gap since the last pulse equals the whole clock value, so
    // a task that is already complete can pulse on the first refresh.
    lastPulse_ = 0;
    refresh();
    return true;
}

// Brings the icon into one of three looks: expired (red blinking mark, looping timeline, a
// bubble), complete and due for a pulse (looping timeline, a bubble), or at rest. Everything a
// former look may have left running is stopped first, so the method can be called at any time and
// in any order of states.
void AsiaJourneyTaskIcon::refresh() {
    const bool expired = JourneyState::taskSecondsLeft() == 0;
    if (label_) setLabelText(label_, progressText());
    if (bar_) bar_->setPercent(progressPercent());
    if (expiredMark_) {
        expiredMark_->setVisible(expired);
        // The blink may have stopped at any opacity, so it is ended and the mark made fully opaque
        // before a new look is chosen.
        expiredMark_->stopAllActions();
        expiredMark_->setOpacity(255);
    }
    if (expiredOnly_) expiredOnly_->setVisible(expired);
    // Stopped every time, so notifications that come quickly never stack the bubbles' animations.
    for (engine::Node* bubble : bubbles_) restartBubble(bubble, {});

    // Both bubbles get the text, though just the one at shownBubble_ is animated below.
    const int tipRow = expired ? kExpiredRow : kClaimTipRow;
    for (engine::Text* text : bubbleTexts_)
        if (text) setLabelText(text, row(tipRow));
    engine::Node* bubble = bubbles_[shownBubble_];
    if (expired) {
        if (expiredMark_) {
            expiredMark_->setColor(kRed);
            // The first fade runs from 255 to 0; later rounds swing between 200 and 0.
            expiredMark_->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::FadeTo::create(kBlinkSeconds, 0), engine::FadeTo::create(kBlinkSeconds, 200)})));
        }
        if (timeline_) timeline_->gotoFrameAndPlay(0, kLoopTo, true);
        // Waits 0.7 s, grows in 0.2 s, stays 2 s and shrinks in 0.2 s: 3.1 s in total, once per
        // refresh.
        restartBubble(bubble, {engine::DelayTime::create(0.7f), engine::ScaleTo::create(0.2f, 1),
                               engine::DelayTime::create(2), engine::ScaleTo::create(0.2f, 0)});
        if (label_) label_->setTextColor(engine::Color4B(255, 0, 0, 255));
        return;
    }
    const int now = secondsNow();
    // Progress notifications can arrive often, so a complete task pulses again after kPulseSeconds
    // at the earliest. A refresh inside that time takes the branch below and puts the timeline
    // back to rest. The subtraction is done in 64 bits so it can't overflow int.
    const bool pulse = taskComplete() && static_cast<int64_t>(now) - lastPulse_ >= kPulseSeconds;
    if (pulse) {
        if (timeline_) timeline_->gotoFrameAndPlay(0, kLoopTo, true);
        lastPulse_ = now;
        restartBubble(bubble, {engine::ScaleTo::create(0.2f, 1), engine::DelayTime::create(5),
                               engine::ScaleTo::create(0.2f, 0)});
    } else if (timeline_) {
        timeline_->gotoFrameAndPause(0);
    }
    // Takes back the red of the expired look once a new task has been rolled.
    if (expiredMark_) expiredMark_->setColor(kWhite);
    if (label_) label_->setTextColor(engine::Color4B(255, 255, 255, 255));
}

void AsiaJourneyTaskIcon::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    LayerAsiaJourneyTask::open(host_ ? host_->getParent() : nullptr);
}

void bindJourneyTaskIcon(engine::Node* iconNode, engine::Node* host, bool onBoard) {
    if (!iconNode || !host) {
        TC_WARN("journey task icon: no icon node or host");
        return;
    }
    if (host->getChildByName(AsiaJourneyTaskIcon::kNodeName)) return;
    if (AsiaJourneyTaskIcon* icon = AsiaJourneyTaskIcon::create()) icon->attachToNode(iconNode, host, onBoard);
}

// --- the task layer

LayerAsiaJourneyTask* LayerAsiaJourneyTask::open(engine::Node* parent) {
    if (!parent) {
        TC_WARN("journey task: no screen to open on");
        return nullptr;
    }
    // One layer per parent: a second tap gets the layer already shown instead of a new one on top.
    if (auto* shown = parent->getChildByName<LayerAsiaJourneyTask>(kNodeName)) return shown;
    LayerAsiaJourneyTask* layer = create();
    if (layer) parent->addChild(layer, 0, kNodeName);
    return layer;
}

bool LayerAsiaJourneyTask::init() {
    if (!Layer::init()) return false;
    const OwnLayout how{.z = 0, .openTo = 20, .alpha = 200, .tallLift = 80, .cue = "aad_int_variable"};
    // Has to come before the lookups, which all start from panel_.
    if (!openOwnLayout(kLayoutId, kContentId, how, "journey task")) return false;
    engine::Node* offer = engine::Layout::child(panel_, name(kOfferId));
    if (!offer) return false;
    if (auto* title = engine::Layout::child<engine::Text>(offer, name(kLayerTitleId))) setLabelText(title, row(kTitleRow));
    bonusCaption_ = engine::Layout::child(offer, name(kCaptionNodeId));
    if (bonusCaption_) {
        if (auto* caption = engine::Layout::child<engine::Text>(bonusCaption_, name(kCaptionTextId)))
            setLabelText(caption, row(kCaptionRow));
    }
    taskNode_ = engine::Layout::child(offer, name(kTaskNodeId));
    if (taskNode_) {
        description_ = engine::Layout::child<engine::Text>(taskNode_, name(kDescriptionId));
        dicePicture_ = engine::Layout::child(taskNode_, name(kDicePictureId));
        if (engine::Node* barPanel = engine::Layout::child(taskNode_, name(kBarPanelId))) {
            bar_ = engine::Layout::child<engine::LoadingBar>(barPanel, name(kBarId));
            barLabel_ = engine::Layout::child<engine::Text>(barPanel, name(kBarLabelId));
        }
    }
    placeNode_ = engine::Layout::child(offer, name(kPlaceNodeId));
    place_ = placeNode_ ? engine::Layout::child<engine::Text>(placeNode_, "Text") : nullptr;
    bonusBox_ = engine::Layout::child(offer, name(kBonusBoxId));
    if (bonusBox_) {
        bonusPicture_ = engine::Layout::child(bonusBox_, name(kBonusPictureId));
        if (auto* text = engine::Layout::child<engine::Text>(bonusBox_, name(kBonusTextId))) setLabelText(text, row(kBonusRow));
    }
    if (engine::Node* holder = engine::Layout::child(offer, name(kCountdownHolderId))) {
        countdown_ = NodeTournamentCountdown::create();
        // If setup or binding fails the pointer is cleared, so updateCountdown() needs no more
        // than its null test.
        if (countdown_ && countdown_->setup() && countdown_->bind(holder, this, kCountdownLayout))
            countdown_->setSeconds(JourneyState::taskSecondsLeft());
        else
            countdown_ = nullptr;
    }
    schedule([this](float) { updateCountdown(); }, 1.0f, "countdown");

    const Handler handler = static_cast<Handler>(&LayerAsiaJourneyTask::onButtonTouch);
    // The tags tell the shared handler which button was released: 0 closes, 1 is the action
    // button.
    closeButton_ = bindPanelButton(kCloseId, 0, handler);
    actionButton_ = bindPanelButton(kActionId, 1, handler);
    actionLabel_ = actionButton_ ? engine::Layout::child<engine::Text>(actionButton_, "Text") : nullptr;
    refresh();

    // A task that ran out is still shown as the layer opens. After 1/6 s a new one is rolled and
    // drawn, and the popup explaining it is added beside this layer under the same parent, unless
    // one is there already. The guide is tried just when the task was still running.
    if (JourneyState::taskSecondsLeft() == 0) {
        runAfterDelay(
            this,
            [this] {
                JourneyState::rollTask();
                refresh();
                if (engine::Node* parent = getParent()) {
                    if (!parent->getChildByName(LayerAsiaJourneyTaskExpired::kNodeName)) {
                        if (auto* popup = LayerAsiaJourneyTaskExpired::create())
                            parent->addChild(popup, 0, LayerAsiaJourneyTaskExpired::kNodeName);
                    }
                }
            },
            1.0f / 6.0f);
    } else {
        runAfterDelay(this, [this] { LayerGuide::tryShowJourneyTaskGuide(taskNode_); }, 1.0f / 3.0f);
    }
    return true;
}

// Builds the sentence from text rows around the target; the cases follow EAsiaJourneyTaskType. For
// type 0 and a target of 30 it is row 35, "30" and row 36, joined by spaces. Coin targets go
// through formatNumber; an unknown type gives an empty text.
std::string LayerAsiaJourneyTask::description() {
    const int target = JourneyState::taskTarget();
    const std::string t = std::to_string(target);
    const auto join = [](std::initializer_list<std::string> parts) {
        std::string text;
        for (const std::string& part : parts) {
            if (!text.empty()) text += " ";
            text += part;
        }
        return text;
    };
    switch (JourneyState::taskType()) {
        case 0: return join({row(35), t, row(36)});
        case 1: return join({row(37), t, row(38)});
        case 2: return join({row(39), t});
        case 3: return join({row(40), TextFormatter::formatNumber(target), row(41)});
        case 4: return join({row(42), t, row(43)});
        default: return "";
    }
}

void LayerAsiaJourneyTask::refresh() {
    if (description_) setLabelText(description_, description());
    const int finished = JourneyState::finishedTasks();
    const bool bonus = finished < kBonusTasks;
    for (engine::Node* node : {bonusCaption_, placeNode_, bonusBox_})
        if (node) node->setVisible(bonus);
    static const char* const kPlaces[] = {"1st", "2nd", "3rd"};
    // The count picks the array entry, so it is checked at both ends: with 1 task finished the
    // next one is "2nd". kBonusTasks must not exceed the three entries.
    if (place_ && finished >= 0 && finished < kBonusTasks) setLabelText(place_, kPlaces[finished]);
    if (bar_) bar_->setPercent(progressPercent());
    if (barLabel_) setLabelText(barLabel_, progressText());
    if (actionLabel_) setLabelText(actionLabel_, row(taskComplete() ? kClaimRow : kGoRow));
}

void LayerAsiaJourneyTask::updateCountdown() {
    if (countdown_) countdown_->setSeconds(JourneyState::taskSecondsLeft());
}

// The action button claims a complete task and leaves the layer open. With an incomplete task it
// falls through and closes the layer, just as the close button does. claiming_ blocks the action
// button alone, so the layer can still be closed during the flights.
void LayerAsiaJourneyTask::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    if (sender->getTag() == 1) {
        if (claiming_) return;
        playSoundEffect("aad_alm_symbol");
        if (taskComplete()) {
            claim();
            return;
        }
    }
    closePopup();
    playSoundEffect("aad_abs_ghost");
}

void LayerAsiaJourneyTask::claim() {
    claiming_ = true;
    // Read before the count is raised, because the bonus depends on how many tasks were finished
    // before this one: the first claim sees 0.
    const int finished = JourneyState::finishedTasks();
    const bool bonus = finished < kBonusTasks;
    // Everything the claim earns is stored now; the flights only show it.
    auto* dice = PendingRewardNode::create(kItemJourneyDice, kTaskDice);
    auto* rocket = bonus ? PendingRewardNode::create(kItemRocket, 1) : nullptr;
    JourneyState::setFinishedTasks(finished + 1);
    // Rolling clears the progress, so the finished task can't count as complete a second time.
    JourneyState::rollTask();

    // Flights start at the picture's world position converted to this layer's space; a missing
    // picture falls back to the point 360, 640.
    const auto from = [this](engine::Node* node) {
        return convertToNodeSpace(node ? node->worldPosition() : engine::Vec2{360, 640});
    };
    if (dice) {
        addChild(dice);
        ItemInventory::flyClaimedToCounter(kItemJourneyDice, this, kTaskDice, from(dicePicture_),
                                           convertToNodeSpace(kDiceTarget), kFlightScale, dice);
    }
    playSoundEffect("aad_par_edge");
    if (rocket) {
        addChild(rocket);
        ItemInventory::flyClaimedToCounter(kItemRocket, this, 1, from(bonusPicture_),
                                           convertToNodeSpace(CoinWallet::endPos + kCounterOffset), kFlightScale,
                                           rocket);
    }
    if (actionButton_) actionButton_->setEnabled(false);
    // The old description and bar stay visible during the flights; the new task's are drawn after
    // kClaimSeconds, when the button works again.
    runAfterDelay(
        this,
        [this] {
            playSoundEffect("aad_ope_mainland");
            if (actionButton_) actionButton_->setEnabled(true);
            claiming_ = false;
            refresh();
        },
        kClaimSeconds);
}

// --- the expired popup

bool LayerAsiaJourneyTaskExpired::init() {
    if (!Layer::init()) return false;
    const OwnLayout how{.z = 0, .openTo = 20, .alpha = 250, .tallLift = 80, .cue = "aad_tea_import"};
    if (!openOwnLayout(kLayoutId, kContentId, how, "journey task expired")) return false;
    // The close button sits in the outer panel, so it is looked up there before panel_ is narrowed
    // to the inner one, where the remaining lookups search.
    engine::Node* holder = panel_;
    closeButton_ = engine::Layout::child<engine::Button>(holder, name(kCloseId));
    panel_ = engine::Layout::child(holder, name(kPanelId));
    if (!panel_) return false;
    const Handler handler = static_cast<Handler>(&LayerAsiaJourneyTaskExpired::onButtonTouch);
    bindButton(closeButton_, 0, handler);
    // Both buttons carry tag 0 and the same handler, since either one simply closes the popup.
    okButton_ = bindPanelButton(kOkId, 0, handler);
    okLabel_ = okButton_ ? engine::Layout::child<engine::Text>(okButton_, "Text") : nullptr;
    if (okLabel_) setLabelText(okLabel_, row(kOkRow));
    title_ = engine::Layout::child<engine::Text>(panel_, name(kLayerTitleId));
    if (title_) setLabelText(title_, row(kExpiredTitleRow));
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i] = engine::Layout::child<engine::Text>(panel_, name(kExpiredTextIds[i]));
    if (lines_[0]) setLabelText(lines_[0], row(kExpiredTextRows[0]));
    if (lines_[1]) setLabelTextStyled(lines_[1], row(kExpiredTextRows[1]), kSecondTextStyle);
    return true;
}

void LayerAsiaJourneyTaskExpired::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // Set before the closing frames start, so another tap during them is ignored.
    closing_ = true;
    playSoundEffect("aad_abs_ghost");
    if (timeline_) timeline_->gotoFrameAndPlay(kExpiredCloseFrom, kExpiredCloseTo, false);
    // Removal waits kCloseSeconds to leave time for frames 120 to 140.
    runAfterDelay(
        this,
        [this] {
            playSoundEffect("aad_ope_mainland");
            removeFromParent();
        },
        kCloseSeconds);
}
