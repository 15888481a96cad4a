/*
 * Runs a timed quest of collecting tiles towards a target, and shows it on the map. The static
 * rules keep the quest in stored settings, while tempCount holds the tiles not yet counted in. The
 * attach call binds the widgets, starts a quest if there is none, and with tiles pending sends off
 * sprites; the first to arrive opens the panel and starts stepCountUp. That timer chain moves
 * pending tiles into the quest, and at the target hands the reward to a popup and starts the next
 * quest. The static willReward marks that the map is waiting for such a reward.
 */
#include "game/map/quest_icon.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/map/flying_reward_popup.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

// The two pictures of one kind group: the first and second sprite, on the button and on the panel
// alike.
struct KindImages {
    const char* first;
    const char* second;
};

// Indexed by questType, so the row order is tied to the stored type; moving a row changes the
// pictures of a running quest.
constexpr KindImages kImages[QuestIcon::kGroupCount] = {
    {"template/french/holiday/cont_smtp.png", "template/french/holiday/cont_practice.png"},
    {"template/french/holiday/cont_brightly.png", "template/french/holiday/cont_bb.png"},
    {"template/french/holiday/may_twostory.png", "template/french/holiday/may_son.png"},
    {"template/french/holiday/may_ring.png", "template/french/holiday/may_breakpoint.png"},
};

// The panel opens over frames 0..15 of the icon's timeline and closes over 35..50.
constexpr int kOpenFrom = 0;
constexpr int kOpenTo = 15;
constexpr int kCloseFrom = 35;
constexpr int kCloseTo = 50;
constexpr float kPanelOpenSeconds = 3.0f;
constexpr float kPanelHideSeconds = 2.9f;
constexpr float kStepSeconds = 0.02f;
constexpr float kOverflowSeconds = 0.01f;
constexpr float kCountUpDelay = 0.26667f;
constexpr float kSpriteGap = 0.043f;
constexpr float kSpriteFlightSeconds = 1.0f;
constexpr engine::Vec2 kSpriteStart{120, 43};
constexpr engine::Vec2 kSpriteEnd{0, 20};
constexpr const char* kArrivalSpriteName = "questArrivalSprite";
constexpr const char* kCountUpKey = "quest_count_up";
constexpr const char* kPanelCloseKey = "quest_panel_close";

std::string name(int id) { return getNameTableString(id); }

// Takes a long long so that callers can add first and clamp afterwards without int overflow.
int clampPending(long long n) {
    return static_cast<int>(std::clamp<long long>(n, QuestIcon::kMinPending, QuestIcon::kMaxPending));
}

int cRand() { return engine::Random::cRand(); }

// The second addition keeps the result within 0..m-1 for a negative value too: -3 with m 7 gives
// (-3 + 7) % 7 = 4. A plain remainder would index before the reward table.
int modulo(int value, int m) { return ((value % m) + m) % m; }

// A stored count read within 0..kMaxFinishCount.
int readCount(const char* key) {
    return readStoredIntInRange(key, 0, 0, QuestIcon::kMaxFinishCount);
}

void setSpriteImage(engine::Sprite* sprite, const std::string& frame) {
    if (!sprite) return;
    sprite->setScale(0.25f);
    // An empty name, as questFrameName gives without a quest, keeps the picture the sprite already
    // has.
    if (!frame.empty()) sprite->setSpriteFrame(frame);
}

}  // namespace

// --- the rules

void QuestIcon::addPending(int n) { setPending(clampPending(static_cast<long long>(tempCount) + n)); }

// Memory and storage change together, so loadPending can bring back tiles that were not counted in
// before the game closed.
void QuestIcon::setPending(int n) {
    tempCount = clampPending(n);
    writeStoredInt(kPendingKey, tempCount);
}

void QuestIcon::loadPending() {
    tempCount = readStoredIntInRange(kPendingKey, 0, kMinPending, kMaxPending);
}

bool QuestIcon::isAvailable() { return LevelStore::currentLevel() >= kFirstLevel; }

// A result of -1 means that no quest type is stored; callers test for it before indexing by type.
int QuestIcon::questType() {
    return readStoredIntInRange(kTypeKey, -1, -1, kGroupCount - 1);
}

bool QuestIcon::countsKind(int kind) {
    const int type = questType();
    // The test for a negative kind is needed because integer division rounds towards zero: -1 /
    // kKindsPerGroup would be 0 for a group size above 1 and pass as group 0.
    return type >= 0 && kind >= 0 && kind / kKindsPerGroup == type;
}

std::string QuestIcon::questFrameName() {
    const int type = questType();
    return type < 0 ? std::string() : kImages[type].first;
}

std::string QuestIcon::questFrameName2() {
    const int type = questType();
    return type < 0 ? std::string() : kImages[type].second;
}

int QuestIcon::currentCount() { return readCount(kCurrentKey); }
void QuestIcon::setCurrentCount(int n) { writeStoredInt(kCurrentKey, std::clamp(n, 0, kMaxFinishCount)); }
int QuestIcon::finishCount() { return readCount(kFinishKey); }
void QuestIcon::setFinishCount(int n) { writeStoredInt(kFinishKey, std::clamp(n, 0, kMaxFinishCount)); }
int QuestIcon::endTime() { return readStoredInt(kEndTimeKey, 0); }

// A value outside the item range reads as item 9, while 0, also the default when nothing is
// stored, is returned as it is.
int QuestIcon::rewardItem() {
    const int stored = readStoredInt(kRewardItemKey, 0);
    if (stored < 0) return 9;
    if (stored > RewardJournal::kLastItem) {
        TC_WARN("quest: stored reward item %d is no item; read as 9", stored);
        return 9;
    }
    return stored;
}

// A missing count reads as 0 and so becomes 10; a reward is never empty.
int QuestIcon::rewardCount() {
    const int stored = readStoredInt(kRewardCountKey, 0);
    return stored < 1 ? 10 : stored;
}

int QuestIcon::secondsLeft() {
    // Subtracted in 64 bits and then clamped, so a wild stored end time cannot overflow. The
    // result is negative once the quest is over.
    const int64_t left = static_cast<int64_t>(endTime()) - secondsNow();
    return static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

// Sets a fresh target and reward each time, but a new end time and kind group only when the quest
// was finished or its remaining time is used up or too long to be true. Otherwise the running
// deadline stays.
void QuestIcon::startNewQuest(bool finished) {
    const int now = secondsNow();
    const int left = secondsLeft();
    if (finished || left <= 0 || left >= kLongestLeft) {
        // The random part adds whole hours, 0 to 4: a draw with remainder 3 adds 10800 seconds.
        writeStoredInt(kEndTimeKey, now + kQuestSeconds + 3600 * (cRand() % 5));
        const int old = questType();
        int type = 1;
        // The step added to the old group runs from 1 to one less than the number of groups, so it
        // cannot land on the old one. With four groups, old 2 and a draw of remainder 1: (2 + 1 +
        // 1) % 4 = 0.
        if (old >= 0 && finished) {
            // A finished quest is followed by another kind group.
            type = (old + 1 + cRand() % (kGroupCount - 1)) % kGroupCount;
        } else if (old >= 0) {
            type = cRand() % kGroupCount;
        }
        writeStoredInt(kTypeKey, type);
    }
    // Must run before setFinishCount, as the draw builds on the old target. The minimum of 1
    // matters because a target of 0 stands for "no quest yet".
    const int finish = std::max(1, nextFinishCount(true));
    setFinishCount(finish);
    const Reward& reward = kRewards[rewardRow(finish, now)];
    writeStoredInt(kRewardItemKey, reward.item);
    writeStoredInt(kRewardCountKey, reward.amount);
    setCurrentCount(0);
    TC_INFO("quest: a new quest of kind group %d, %d tiles, reward %d of item %d, %d s", questType(), finish,
            reward.amount, reward.item, secondsLeft());
}

// Draws the next quest's target once and stores it, so that a look ahead by stepCountUp and the
// later use by startNewQuest give the same number. Passing consume clears it, and the following
// call draws anew.
int QuestIcon::nextFinishCount(bool consume) {
    int next = readCount(kNextFinishKey);
    const int finish = finishCount();
    const int left = secondsLeft();
    // The C generator is seeded afresh for every draw; the random device stands in for the processor
    // clock, which the game does not read.
    engine::Random::cSeed(engine::Random::deviceValue());
    if (next == 0) {
        if (left <= 0 || left >= kLongestLeft) {
            // Without a believable deadline the series restarts: 50 for the very first quest, else
            // 80 or 100.
            next = finish == 0 ? 50 : (cRand() % 2 == 0 ? 80 : 100);
        } else if (finish > 100) {
            const int r1 = cRand();
            const int r2 = cRand();
            // After a target above 100, remainders 65..99 (35 of 100) give 200, 300, 400, 500 or
            // 600, and the rest give 100, 150 or 200. Smaller targets grow by 50 instead: 50, 100,
            // 150.
            next = r1 % 100 > 64 ? 200 + 100 * (r2 % 5) : 100 + 50 * (r2 % 3);
        } else {
            next = finish + 50;
        }
        writeStoredInt(kNextFinishKey, next);
    }
    if (consume) writeStoredInt(kNextFinishKey, 0);
    return next;
}

// Larger targets draw from later rows of the reward table: rows 0..6 up to 200, 7..9 up to 300,
// 10..13 above. The clock picks within the band, so target 250 at a second with remainder 2 gives
// row 9.
int QuestIcon::rewardRow(int finish, int now) {
    if (finish <= 200) return modulo(now, 7);
    if (finish <= 300) return 7 + modulo(now, 3);
    return 10 + modulo(now, 4);
}

// Plays the count-up through without storing anything, so attach knows beforehand whether a reward
// will come. The loop still takes a step at 0 pending: from 90 of 100, 9 pending tiles reach 99
// with 0 left, and the next step reaches 100; 8 tiles end at 99. Any change to the stepping in
// stepCountUp has to be made here too.
bool QuestIcon::countUpReaches(int current, int finish, int pending) {
    if (finish < 1 || pending < 0) return false;
    int d = current;
    int t = pending;
    // As stepCountUp counts: each step is at most the target's hundredth and never passes the target,
    // and the count goes on while anything is pending. Ends within finish steps.
    while (d < finish && t >= 0) {
        const int step = finish >= 100 ? finish / 100 : 1;
        const int o = d + step <= finish ? step : 1;
        d += o;
        t -= o;
    }
    return d >= finish;
}

void QuestIcon::resetStatics() {
    tempCount = 0;
    willReward = false;
}

// --- the icon

QuestIcon::~QuestIcon() {
    // The arrival sprites fly on the map's node, which may outlive the icon.
    if (root_) {
        while (engine::Node* sprite = root_->getChildByName(kArrivalSpriteName)) sprite->removeFromParent();
    }
}

// Counts from 1, unlike the arrays; another number gives null.
engine::Sprite* QuestIcon::image(bool onPanel, int n) const {
    if (n < 1 || n > 2) return nullptr;
    return onPanel ? panelImages_[n - 1] : buttonImages_[n - 1];
}

// Looks the widgets up from the outside in, each only if its parent was found, so one missing
// group leaves its children null instead of being searched through. The single test at the end
// then covers them all.
bool QuestIcon::findNodes() {
    using engine::Layout;
    button_ = Layout::child<engine::Button>(root_.get(), name(kButtonId));
    panel_ = button_ ? Layout::child(button_, name(kPanelId)) : nullptr;
    holder_ = panel_ ? Layout::child(panel_, name(kRewardHolderId)) : nullptr;
    title_ = panel_ ? Layout::child<engine::Text>(panel_, "Text") : nullptr;
    engine::Node* timeBox = button_ ? Layout::child(button_, name(kTimeBoxId)) : nullptr;
    timeLabel_ = timeBox ? Layout::child<engine::Text>(timeBox, "Text") : nullptr;
    gainLabel_ = button_ ? Layout::child<engine::Text>(button_, name(kGainLabelId)) : nullptr;
    engine::Node* buttonImages = button_ ? Layout::child(button_, name(kImageGroupId)) : nullptr;
    engine::Node* panelImages = panel_ ? Layout::child(panel_, name(kImageGroupId)) : nullptr;
    for (int n = 0; n < 2; ++n) {
        const std::string image = name(n == 0 ? kImage1Id : kImage2Id);
        buttonImages_[n] = buttonImages ? Layout::child<engine::Sprite>(buttonImages, image) : nullptr;
        panelImages_[n] = panelImages ? Layout::child<engine::Sprite>(panelImages, image) : nullptr;
    }
    engine::Node* progress = panel_ ? Layout::child(panel_, name(kProgressGroupId)) : nullptr;
    bar_ = progress ? Layout::child<engine::LoadingBar>(progress, name(kProgressBarId)) : nullptr;
    progressLabel_ = progress ? Layout::child<engine::Text>(progress, "Text") : nullptr;
    return button_ && panel_ && holder_ && title_ && timeLabel_ && gainLabel_ && buttonImages_[0] &&
           buttonImages_[1] && panelImages_[0] && panelImages_[1] && bar_ && progressLabel_;
}

bool QuestIcon::attach(engine::Node* root, engine::Node* popupParent) {
    // Whatever an earlier map left, this map waits only for a reward of its own count-up.
    willReward = false;
    if (!root || !popupParent) {
        TC_ERROR("quest icon: nothing to attach to");
        return false;
    }
    root_ = root;
    popupParent_ = popupParent;
    if (!findNodes()) {
        TC_ERROR("quest icon: \"%s\" lacks a child it needs", engine::printable(root->getName()).c_str());
        // Clearing the root turns refresh and stepCountUp into no-ops for an icon that was not
        // bound.
        root_.reset();
        return false;
    }
    root->setVisible(isAvailable());
    // The timeline is optional: without it openPanel and closePanel switch the panel's visibility
    // instead.
    if ((timeline_ = engine::Layout::loadTimeline(name(kLayoutId)))) {
        root->runAction(timeline_.get());
        timeline_->gotoFrameAndPause(0);
    }
    popupParent->addChild(this, 0, name(kWidgetNameId));

    button_->setTouchEnabled(true);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    panelShown_ = false;
    setLabelText(gainLabel_, std::to_string(tempCount));
    gainLabel_->setVisible(false);

    // Has to come before refresh, which returns at once while the target is 0.
    if (finishCount() == 0) startNextQuest(false);
    refresh();
    schedule([this](float) { refresh(); }, 1.0f, "quest_refresh");

    if (tempCount > 0) {
        // Decided before the sprites start, so that the flag already stands while the count-up is
        // still under way. endCountUp takes it back if no reward comes.
        willReward = LevelStore::currentLevel() >= kFirstLevel &&
                     countUpReaches(currentCount(), finishCount(), tempCount);
        startArrival();
    }
    return true;
}

void QuestIcon::startNextQuest(bool finished) {
    startNewQuest(finished);
    // refresh makes the new reward's icon.
    if (holder_) holder_->removeChildByName(kRewardIconName);
}

void QuestIcon::drawProgress() {
    const int current = currentCount();
    const int finish = finishCount();
    std::string text = std::to_string(current);
    text += '/';
    text += std::to_string(finish);
    setLabelText(progressLabel_, text);
    const double percent = finish > 0 ? static_cast<double>(current) / finish * 100.0 : 0.0;
    // The bar shows whole percents, rounded down: 1 of 3 gives 33. A target of 0 gives an empty
    // bar instead of a division by zero.
    bar_->setPercent(static_cast<float>(static_cast<int>(percent)));
}

// Runs once a second and after each change of quest; it also ends a quest whose time is over, so
// the icon needs no separate timer for that.
void QuestIcon::refresh() {
    if (!root_ || finishCount() == 0) return;
    int left = secondsLeft();
    // Both conditions also meet the test in startNewQuest, so the end time is renewed and the next
    // refresh does not start yet another quest. Tiles counted so far are lost.
    if (left < 0 || left > kLongestLeft) {
        TC_INFO("quest: the quest of kind group %d ran out at %d of %d", questType(), currentCount(), finishCount());
        startNextQuest(false);
        left = secondsLeft();
    }
    const int type = questType();
    if (type >= 0) setLabelTextByIdStyled(title_, kFirstTitleTextId + type, 2);
    drawProgress();
    setLabelText(timeLabel_, formatCountdown(left));
    const std::string first = questFrameName();
    const std::string second = questFrameName2();
    setSpriteImage(buttonImages_[0], first);
    setSpriteImage(panelImages_[0], first);
    setSpriteImage(buttonImages_[1], second);
    setSpriteImage(panelImages_[1], second);
    // Made only when absent, so the one-second refresh does not rebuild it; startNextQuest removes
    // the old icon to have the new reward drawn.
    if (!holder_->getChildByName(kRewardIconName)) {
        if (engine::Node* icon = ItemInventory::makeIcon(rewardItem(), rewardCount(), 10, true)) {
            icon->setScale(0.65f);
            holder_->addChild(icon, 0, kRewardIconName);
        }
    }
}

// --- the arrival and the count-up

void QuestIcon::startArrival() {
    std::string gain = "+";
    gain += std::to_string(tempCount);
    setLabelText(gainLabel_, gain);
    // The label was hidden by attach; it appears after a second, rises while fading out, and is
    // hidden again.
    gainLabel_->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.0f),
        engine::Show::create(),
        engine::EaseCubicOut::create(engine::Spawn::create({
            engine::MoveBy::create(2.0f, {0, 50}),
            engine::Sequence::create({engine::DelayTime::create(1.5f), engine::FadeOut::create(0.5f)}),
        })),
        engine::Hide::create(),
    }));

    const std::string frame = questFrameName2();
    const engine::Vec2 c1 = bezierControlPointClockwise(kSpriteStart, kSpriteEnd, 1.0f, 0.3f);
    const engine::Vec2 c2 = bezierControlPointClockwise(kSpriteStart, kSpriteEnd, 1.0f, 0.7f);
    for (int i = 0; i < kArrivalSprites; ++i) {
        engine::Sprite* sprite = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
        // Without a picture an empty sprite still makes the flight, as the timing below does not
        // depend on it.
        if (!sprite) sprite = engine::Sprite::create();
        // The highest index waits least: the last sprite starts after 0.043 s and arrives at 1.043
        // s, and each lower index comes 0.043 s later.
        const float wait = static_cast<float>(kArrivalSprites - i) * kSpriteGap;
        if (sprite) {
            root_->addChild(sprite, 0, kArrivalSpriteName);
            sprite->setVisible(false);
            sprite->setPosition(kSpriteStart);
            sprite->setScale(0.4f);
            // Opacity climbs with the index, 25 for sprite 0 and 73 for sprite 3. The sum fits a
            // byte up to index 14, which bounds how many sprites there may be.
            sprite->setOpacity(static_cast<uint8_t>(25 + 16 * i));
            sprite->runAction(engine::Sequence::create({
                engine::DelayTime::create(wait),
                engine::Show::create(),
                engine::BezierTo::create(kSpriteFlightSeconds, c1, c2, kSpriteEnd),
                engine::RemoveSelf::create(),
            }));
        }
        // The arrival runs on the icon's own timers, which end with it; the sprites only show it.
        std::string key = "quest_arrival_";
        // Each sprite needs a key of its own, so that its arrival timer stays apart from the
        // others.
        key += std::to_string(i);
        scheduleOnce([this, i](float) { onSpriteArrived(i); }, wait + kSpriteFlightSeconds, key);
    }
}

// Every arrival plays the sound and the small effect, but just one of them may open the panel and
// start the count, or several chains of steps would run.
void QuestIcon::onSpriteArrived(int i) {
    playSoundEffect("aad_sci_everybody");
    playLayoutEffectOnce(root_.get(), name(kArrivalEffectId), 12, {});
    // The most opaque sprite leaves first and arrives first.
    if (i != kArrivalSprites - 1) return;
    playLayoutEffectOnce(root_.get(), name(kBurstEffectId), 26, {});
    openPanel();
    counting_ = true;
    rewardShown_ = false;
    countUpLater(kCountUpDelay);
}

// Each step is a one-shot timer, so the count goes on only as long as the step before it asks for
// another.
void QuestIcon::countUpLater(float seconds) {
    scheduleOnce([this](float) { stepCountUp(); }, seconds, kCountUpKey);
}

void QuestIcon::openPanel() {
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kOpenFrom, kOpenTo, false);
    } else {
        panel_->setVisible(true);
    }
    // Set as the opening starts, not when it ends, so a tap during the animation already counts as
    // a tap on an open panel.
    panelShown_ = true;
}

void QuestIcon::closePanel() {
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    } else {
        panel_->setVisible(false);
    }
    panelShown_ = false;
}

void QuestIcon::stepCountUp() {
    if (!root_) return;
    // Only a count below 0 ends here; at exactly 0 one more step is taken, as countUpReaches
    // assumes.
    if (tempCount < 0) {
        endCountUp();
        return;
    }
    const int d = currentCount();
    int f = finishCount();
    if (f < 1) {
        TC_WARN("quest: no target to count into; a new quest starts");
        startNextQuest(false);
        f = finishCount();
    }
    // Looks at the next target without using it up; startNewQuest will take this same number.
    const int g = nextFinishCount(false);
    // Read before a new quest is started below, since that overwrites the stored reward with the
    // next one.
    const int item = rewardItem();
    const int amount = rewardCount();

    // With 20 of 50 counted, 200 pending and a next target of 100, 220 is above 150: the quest is
    // filled, 20 + 200 - 50 = 170 stay pending, and the next quest starts at 0 of 100. The popup
    // gets the reward but is not opened yet. The sum is taken in 64 bits against overflow.
    if (static_cast<long long>(d) + tempCount > static_cast<long long>(f) + g) {
        // More pending than this quest and the whole next one: this one completes at once.
        setPending(d + tempCount - f);
        setCurrentCount(f);
        refresh();
        startNextQuest(true);
        refresh();
        countUpLater(kOverflowSeconds);
        addRewardToPopup(item, amount);
        return;
    }
    if (d < f) {
        const int step = f >= 100 ? f / 100 : 1;
        // Steps of a hundredth keep large targets from taking long: 600 goes in steps of 6, about
        // 2 s in all. The end is reached in ones: with target 250 the step is 2, but from 249 it
        // is 1.
        const int o = d + step <= f ? step : 1;
        setCurrentCount(d + o);
        setPending(tempCount - o);
        drawProgress();
        // The step that reaches the target completes the quest, also when it takes the pending count
        // below 0: the count never stands at its target unpaid.
        if (d + o >= f) {
            completeByStepping(item, amount);
        } else {
            countUpLater(kStepSeconds);
        }
        return;
    }
    // Reached when the stored count already stands at the target; the quest completes without
    // spending pending tiles.
    completeByStepping(item, amount);
}

void QuestIcon::completeByStepping(int item, int amount) {
    addRewardToPopup(item, amount);
    // Null here means that the popup could not be made and the reward was credited directly, so
    // there is nothing for the map to wait for.
    if (FlyingRewardPopup* popup = rewardPopup()) {
        popup->show();
        rewardShown_ = true;
        willReward = true;
    }
    refresh();
    startNextQuest(true);
    refresh();
    // What is left goes on into the quest just started. At 0 or below the count stops here,
    // without the extra step that stepCountUp would take.
    if (tempCount >= 1) {
        countUpLater(kStepSeconds);
    } else if (rewardShown_) {
        // The panel stays open under the popup.
        counting_ = false;
    } else {
        endCountUp();
    }
}

// Ends the chain of steps and settles the map's wait: either a popup with unshown rewards is
// opened now, or the map is told to go on.
void QuestIcon::endCountUp() {
    counting_ = false;
    scheduleOnce(
        [this](float) {
            // Tested when the timer fires, as a tap may have closed the panel in the meantime.
            if (panelShown_) closePanel();
        },
        kPanelHideSeconds, "quest_panel_hide");
    FlyingRewardPopup* popup = rewardPopup();
    if (popup && !popup->isShown() && popup->rewardCount() > 0) {
        // Rewards collected without the popup opening (the quest that should have opened it ran out).
        popup->show();
        rewardShown_ = true;
        willReward = true;
        return;
    }
    if (!rewardShown_ && willReward) {
        // No reward to show after all: the map goes on at once.
        TC_INFO("quest: the count-up ended without a reward; the map goes on");
        // Cleared before the post, so that whoever handles the notification no longer sees a
        // reward to wait for.
        willReward = false;
        engine::NotificationCenter::instance().post("check_show_layer");
    }
}

FlyingRewardPopup* QuestIcon::rewardPopup() {
    if (!popupParent_) return nullptr;
    const std::string popupName = name(kRewardPopupNameId);
    // The cast also rejects a child of another type under this name, which then counts as no
    // popup.
    if (auto* open = dynamic_cast<FlyingRewardPopup*>(popupParent_->getChildByName(popupName))) return open;
    return nullptr;
}

// Makes the popup on the first reward and adds later ones to the same popup, so several quests
// completed in one count-up share it. Opening it is left to the callers.
void QuestIcon::addRewardToPopup(int item, int amount) {
    FlyingRewardPopup* popup = rewardPopup();
    if (!popup && popupParent_) {
        if ((popup = FlyingRewardPopup::create())) popupParent_->addChild(popup, 1, name(kRewardPopupNameId));
    }
    TC_INFO("quest: complete; reward %d of item %d", amount, item);
    if (!popup) {
        TC_WARN("quest: the reward popup cannot be made; %d of item %d credited at once", amount, item);
        // With no popup to hand it out, the reward goes straight to the inventory, so it is not
        // lost.
        ItemInventory::changeCount(static_cast<GameItem>(item), amount);
        return;
    }
    // The popup gets the holder's origin in its own coordinates, the place on the panel where the
    // reward icon sits.
    popup->addReward(item, amount, popup->convertToNodeSpace(holder_->convertToWorldSpace({0, 0})));
}

// --- the button

void QuestIcon::showProgressUp() {
    if (!panel_) return;
    openPanel();
    panel_->stopAllActions();
    scheduleOnce(
        [this](float) {
            // The panel closes by itself after three seconds, unless a tap did so first.
            if (panelShown_) closePanel();
        },
        kPanelOpenSeconds, kPanelCloseKey);
}

void QuestIcon::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender || !buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    if (!panelShown_) {
        showProgressUp();
        return;
    }
    panel_->stopAllActions();
    // Without this the timer of the closed panel would still run and could shut a panel opened
    // again shortly after, for instance by the count-up.
    unschedule(kPanelCloseKey);
    closePanel();
}
