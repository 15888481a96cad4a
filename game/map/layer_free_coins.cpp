/*
 * Keeps the player's chances to watch a video for a prize and runs the layer that shows the offer.
 * The chance rules work on two stored numbers, the chances left and the second from which the
 * refill counts; refillChances turns elapsed time into chances, and the other rules read what is
 * stored. While the layer is open, refresh runs every second, so the chances, the countdown and
 * the buttons follow the clock and the video's readiness. Each roll writes the shared static offer
 * and then draws it into the slots. The watch button only asks for a video: it takes no chance and
 * pays nothing itself.
 */
#include "game/map/layer_free_coins.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_free_coins_reward.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/message_popup_layer.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }

constexpr float kTallScreenRaise = 80;
constexpr uint8_t kDimAlpha = 200;
// The burst stays 2 s: its timeline's frames 0..120.
constexpr int kBurstFrames = 120;
constexpr engine::Vec2 kBurstPosition{121, 101};
constexpr engine::Vec2 kPrizePosition{45, 80};
constexpr float kPrizeScale = 0.6f;
constexpr int kPrizeLabelDy = -15;
// The coins of a slot: 1000, 1050, 1100 or 1150.
constexpr int kBaseCoins = 1000;
constexpr int kCoinStep = 50;
// Four rolls in five put a booster in one slot.
constexpr int kBoosterChance = 80;
constexpr GameItem kBoosters[3] = {kItemLightning, kItemPreLevel4, kItemHint};

void storeChances(int w) { store().setInt(LayerFreeCoins::kChancesKey, w); }
void storeRefillStart(int s) { store().setInt(LayerFreeCoins::kRefillStartKey, s); }

// Both loops move by relative steps that add up to zero (2 - 4 + 2), so the node returns to its
// start each round and does not drift away. The turn takes 4 s and the bob 3.6 s, so the two fall
// out of step and the movement looks less regular.
void sway(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateBy::create(1.0f, 2),
        engine::RotateBy::create(2.0f, -4),
        engine::RotateBy::create(1.0f, 2),
    })));
    node->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveBy::create(0.8f, {0, 2}),
        engine::MoveBy::create(2.0f, {0, -4}),
        engine::MoveBy::create(0.8f, {0, 2}),
    })));
}

}  // namespace

// --- the chance rules

int LayerFreeCoins::chances() {
    // With nothing stored yet the player has all four chances. The clamped value is only returned,
    // not written back: a stored 9 reads as 4 and stays 9 until the next store.
    const int stored = store().getInt(kChancesKey, kMaxChances);
    const int w = std::clamp(stored, 0, kMaxChances);
    if (w != stored) TC_WARN("free coins: %d stored chances read as %d", stored, w);
    return w;
}

int LayerFreeCoins::refillStart() {
    const int stored = store().getInt(kRefillStartKey, 0);
    // A negative start would keep the last chance from ever coming back.
    if (stored < 0) {
        TC_WARN("free coins: the stored refill start %d reads as 0", stored);
        return 0;
    }
    return stored;
}

// Has to run before chances() is relied on, since time alone changes nothing in the store. A start
// of 0 means that no refill runs. Once started at zero chances, the refill goes on past the first
// returned chance until all four are back.
void LayerFreeCoins::refillChances() {
    const int now = secondsNow();
    const int s = refillStart();
    const int w = chances();
    if (s <= 0) {
        // The refill clock starts only once no chance is left.
        if (w == 0) storeRefillStart(now);
        return;
    }
    if (now < s) {
        // The clock went back: no chance is added.
        storeRefillStart(w == 0 ? now : 0);
        return;
    }
    if (w >= kMaxChances) return;
    // Only full hours count. With no chance left, a start of 1000 and a clock of 10000, 9000 s
    // have passed: two chances come back and the start moves to 8200, so the remaining 1800 s
    // count towards the third.
    const int64_t hours = (static_cast<int64_t>(now) - s) / kRefillSeconds;
    const int missing = kMaxChances - w;
    if (hours < missing) {
        // The part of an hour already run keeps counting.
        storeChances(w + static_cast<int>(hours));
        storeRefillStart(s + static_cast<int>(hours) * kRefillSeconds);
    } else {
        // Enough hours have passed for every missing chance. Further hours are dropped and the
        // refill stops, so chances are not saved up beyond the maximum.
        storeChances(kMaxChances);
        storeRefillStart(0);
    }
}

bool LayerFreeCoins::takeChance() {
    const int w = chances();
    if (w < 1) return false;
    storeChances(w - 1);
    // Taking the last chance sets the start to now, even if a refill was running, so the next
    // chance is a full hour away. Taking an earlier one leaves the start alone.
    if (w - 1 == 0) storeRefillStart(secondsNow());
    return true;
}

int LayerFreeCoins::secondsToNextChance() {
    if (chances() > 0) return -1;
    const int s = refillStart();
    if (s <= 0) return -1;
    // The sum is made in 64 bits, so a large stored start cannot overflow it. With a start of 1000
    // and a clock of 4000 the result is 600. A refill that is overdue gives -1 until refillChances
    // has run.
    const int64_t left = static_cast<int64_t>(s) + kRefillSeconds - secondsNow();
    return left >= 0 ? static_cast<int>(left) : -1;
}

void LayerFreeCoins::rollOfferItems() {
    for (int i = 0; i < kSlots; ++i) {
        items[static_cast<std::size_t>(i)] = kItemCoins;
        counts[static_cast<std::size_t>(i)] = kBaseCoins + kCoinStep * (randomInt() % 4);
    }
    // One random number decides both whether there is a booster and which one: 250 gives 50, below
    // 80, so a booster comes, and 250 % 3 = 1 picks kItemPreLevel4.
    const int b = randomInt();
    if (b % 100 < kBoosterChance) {
        const int now = secondsNow();
        // The clock picks the slot. The second remainder keeps the index in 0..2 even for a
        // negative time, as C++ remainders take the sign of the dividend.
        const auto slot = static_cast<std::size_t>(((now % kSlots) + kSlots) % kSlots);
        const GameItem booster = kBoosters[b % 3];
        items[slot] = booster;
        // A hint comes in twos when the last two digits of the second are 0 to 27. At second 1020
        // slot 0 would get two hints; at 1050 it would get one.
        counts[slot] = booster == kItemHint && ((now % 100) + 100) % 100 <= 27 ? 2 : 1;
    }
}

// --- the layer

bool LayerFreeCoins::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "free coins", layout)) return false;

    // The lookups tolerate missing parents and the casts give null for a node of the wrong type,
    // so everything is tested together below, before anything is added to the layer.
    engine::Node* panel = engine::Layout::childByPath(layout.root, name(kContentId) + "/" + name(kPanelId));
    auto find = [panel](int id) { return panel ? engine::Layout::child(panel, name(id)) : nullptr; };
    close_ = dynamic_cast<engine::Button*>(find(kCloseButtonId));
    watch_ = dynamic_cast<engine::Button*>(find(kWatchButtonId));
    watchLabel_ = watch_ ? watch_->getTitleRenderer() : nullptr;
    auto* note = dynamic_cast<engine::Text*>(find(kNoteLabelId));
    titlePicture_ = find(kTitlePictureId);
    titleLabel_ = find(kTitleLabelId);
    engine::Node* box = find(kOfferBoxId);
    auto inBox = [box](const std::string& path) { return box ? engine::Layout::childByPath(box, path) : nullptr; };
    roll_ = dynamic_cast<engine::Button*>(inBox(name(kRollButtonId)));
    used_ = dynamic_cast<engine::Text*>(inBox(name(kUsedLabelId)));
    bool found = true;
    // The layout needs one marker per chance and one group per slot, numbered from 0, so raising
    // kMaxChances or kSlots needs new nodes in it too.
    for (int k = 0; k < kMaxChances; ++k) {
        engine::Node* marker = inBox(name(kMarkerPrefixId) + std::to_string(k) + "/Image");
        markers_[static_cast<std::size_t>(k)] = marker;
        found = found && marker;
    }
    for (int i = 0; i < kSlots; ++i) {
        engine::Node* slot = inBox(name(kSlotGroupId) + "/" + name(kSlotPrefixId) + std::to_string(i));
        slots_[static_cast<std::size_t>(i)] = slot;
        found = found && slot;
    }
    burstHolder_ = inBox(name(kHolderId) + "/" + name(kBurstHolderId));
    engine::Node* light = inBox(name(kHolderId) + "/" + name(kLightId));
    empty_ = inBox(name(kEmptyGroupId));
    countdown_ = empty_ ? engine::Layout::child<engine::Text>(empty_, name(kCountdownId)) : nullptr;
    auto* titleText = dynamic_cast<engine::Text*>(titleLabel_);
    if (!found || !close_ || !watchLabel_ || !note || !titlePicture_ || !titleText || !roll_ || !used_ ||
        !burstHolder_ || !light || !countdown_) {
        TC_ERROR("free coins: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    // root_ is set only once all nodes are found; refresh and rollOffer return at once while it is
    // null.
    root_ = layout.root;
    timeline_ = layout.timeline;

    playSoundEffect("aad_met_back");
    addChild(root_);
    root_->setPositionY(isTallScreen() ? kTallScreenRaise : 0);
    const engine::Size dim = layout.background->getContentSize();
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), dim.width, dim.height));
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 20, false);

    const std::pair<engine::Button*, int> tagged[] = {{close_, kCloseTag}, {watch_, kWatchTag}, {roll_, kRollTag}};
    for (const auto& entry : tagged) {
        entry.first->setTag(entry.second);
        entry.first->setTouchEnabled(true);
        entry.first->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    }
    setLabelTextById(note, kNoteTextId);
    setLabelTextById(titleText, kTitleTextId);

    for (engine::Node* slot : slots_) sway(slot);
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90)));

    // The title picture is drawn in English.
    const bool english = currentLanguageIndex() == 0;
    titlePicture_->setVisible(english);
    titleLabel_->setVisible(!english);

    // The refresh comes before the first roll because it brings the chances up to date, and
    // rollOffer plays its animation only if one is left.
    refresh();
    schedule([this](float) { refresh(); }, kRefreshSeconds, "free_coins_refresh");
    rollOffer(kOpenRollDelay);
    return true;
}

engine::Node* LayerFreeCoins::marker(int k) const {
    return k >= 0 && k < kMaxChances ? markers_[static_cast<std::size_t>(k)] : nullptr;
}

engine::Node* LayerFreeCoins::slot(int i) const {
    return i >= 0 && i < kSlots ? slots_[static_cast<std::size_t>(i)] : nullptr;
}

// Touch and look are switched together, so a locked button also looks locked.
void LayerFreeCoins::setRollEnabled(bool on) {
    roll_->setEnabled(on);
    roll_->setBright(on);
}

// The new prizes are drawn at once; the delay holds back only the animation. It also tells who
// asked: kRewardRollDelay marks the roll after a video. The exact float comparison works because
// callers pass that same constant.
void LayerFreeCoins::rollOffer(float delay) {
    if (!root_) return;
    rollOfferItems();
    showOffer();
    // The roll after a watched video: that video has been rewarded, so the watch button may ask again.
    if (delay == kRewardRollDelay) videoAsked_ = false;
    if (chances() >= 1 && RewardedVideoBridge::isReady) {
        // The sequence runs on a node of its own, which removes itself at the end, so timers do
        // not pile up with repeated rolls. The burst follows the start of frames 32..72 by 0.3833
        // s, which is 23 frames at 60 a second.
        engine::Node* timer = engine::Node::create();
        addChild(timer);
        timer->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay),
            engine::CallFunc::create([this] {
                timeline_->gotoFrameAndPlay(32, 72, false);
                playSoundEffect("aad_bre_nervous");
            }),
            engine::DelayTime::create(kBurstDelay),
            engine::CallFunc::create(
                [this] { playLayoutEffectOnce(burstHolder_, name(kBurstLayoutId), kBurstFrames, kBurstPosition); }),
            engine::RemoveSelf::create(),
        }));
    } else if (delay == kRewardRollDelay) {
        // With no animation to play, the timeline rests on frame 20, where the opening ends.
        timeline_->gotoFrameAndPause(20);
    }
}

void LayerFreeCoins::showOffer() {
    for (int i = 0; i < kSlots; ++i) {
        engine::Node* slot = slots_[static_cast<std::size_t>(i)];
        // The old prizes go first, or each roll would stack its icons on the last ones. A prize
        // without an icon leaves its slot empty but stays in the offer.
        slot->removeAllChildren();
        engine::Node* icon = ItemInventory::makeIcon(items[static_cast<std::size_t>(i)],
                                                     counts[static_cast<std::size_t>(i)], kPrizeLabelDy, false);
        if (!icon) {
            TC_WARN("free coins: no icon for item %d", static_cast<int>(items[static_cast<std::size_t>(i)]));
            continue;
        }
        icon->setPosition(kPrizePosition);
        icon->setScale(kPrizeScale);
        slot->addChild(icon);
    }
}

void LayerFreeCoins::refresh() {
    if (!root_) return;
    refillChances();
    const int w = chances();
    std::string used = std::to_string(kMaxChances - w);
    // The total is written out as text, so it has to follow any change of kMaxChances.
    used += "/4";
    setLabelText(used_, used);
    // As many markers show as chances are used, from marker 0 up. With two left, markers 0 and 1
    // show (2 < 4, 2 < 3) and marker 2 does not (2 < 2 is false).
    for (int k = 0; k < kMaxChances; ++k) markers_[static_cast<std::size_t>(k)]->setVisible(w < kMaxChances - k);
    if (w >= 1) {
        empty_->setVisible(false);
        watch_->setVisible(true);
        const bool ready = RewardedVideoBridge::isReady;
        setLabelTextById(watchLabel_, ready ? kWatchTextId : kNotReadyTextId);
        setRollEnabled(ready);
    } else {
        // refillChances has just run, so with no chance left a refill is under way and the time
        // left is normally 1 to 3600 s. On -1 the countdown keeps its last text.
        const int left = secondsToNextChance();
        if (left >= 0) setLabelText(countdown_, formatClockShort(left));
        setRollEnabled(false);
        empty_->setVisible(true);
        watch_->setVisible(false);
    }
}

void LayerFreeCoins::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || closing_) return;
    switch (sender->getTag()) {
        case kRollTag:
            // A roll costs no chance. The button then locks for half a second, and both conditions
            // are tested again at the end because they may have changed meanwhile.
            rollOffer(kButtonRollDelay);
            setRollEnabled(false);
            runAfterDelay(
                this, [this] { setRollEnabled(chances() >= 1 && RewardedVideoBridge::isReady); }, kRollLockSeconds);
            break;
        case kWatchTag: watch(); break;
        case kCloseTag: close(); break;
        default: break;
    }
}

void LayerFreeCoins::watch() {
    if (!RewardedVideoBridge::isReady) {
        // The message goes to the parent, not to this layer, so without a parent there is only the
        // log line.
        engine::Node* parent = getParent();
        MessagePopupLayer* message =
            parent ? MessagePopupLayer::create(kNoVideoLayout, kNoVideoTitleTextId, kNoVideoBodyTextId,
                                               kNoVideoButtonTextId, kNoVideoBodyStyle)
                   : nullptr;
        if (message)
            parent->addChild(message);
        else
            TC_WARN("free coins: the message that no video is ready could not be shown");
        return;
    }
    if (chances() < 1) return;
    engine::Node* parent = getParent();
    if (videoAsked_ || (parent && parent->getChildByName(kRewardNodeName))) {
        TC_INFO("free coins: a video is asked for already");
        return;
    }
    // Set before the request, so a second press cannot ask for another video while this one is
    // pending.
    videoAsked_ = true;
    RewardedVideoBridge::request(kVideoFreeCoins, &LayerFreeCoinsReward::creditWithoutPopup);
}

void LayerFreeCoins::close() {
    closing_ = true;
    // The 20 closing frames last kCloseSeconds at 60 a second, so the layer is due to go as they
    // end.
    timeline_->gotoFrameAndPlay(200, 220, false);
    playSoundEffect("aad_abs_ghost");
    closeChainPopupAfter(this, kCloseSeconds);
}
