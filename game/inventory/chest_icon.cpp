/*
 * Binds a progress chest to its layout node and keeps its look in step with the stored progress.
 * attach() finds the children, hooks up the touches and the refresh notification and draws once;
 * after that refresh() derives the look from the store again. A release on either button opens a
 * full chest, or else toggles the tip. The subclass supplies the target, the discount and what
 * opening leaves, and the screen touch listener is registered only while the icon is in a running
 * scene.
 */
#include "game/inventory/chest_icon.h"

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_chest_open.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

std::string nameOf(int nameId) { return getNameTableString(nameId); }

// The two chests of the popup, by type.
const char* chestSkeleton(int type) {
    // Every type other than 0 gets the purple chest, and chestAtlas() must choose by the same test
    // so that skeleton and atlas match.
    return type == 0 ? "los_land/los_exception_safe/chest_blue.skel" : "los_land/los_race/chest_purple.skel";
}
const char* chestAtlas(int type) {
    return type == 0 ? "los_land/los_exception_safe/chest_blue.atlas" : "los_land/los_race/chest_purple.atlas";
}

constexpr const char* kTipTimerKey = "chest_tip_hide";

}  // namespace

int ChestIcon::readProgress(const char* key) {
    return engine::SettingsStore::instance().getIntInRange(key, 0, 0, kMostProgress);
}

// The cap is the larger of target and progress. With a target of 20, progress 18 plus 5 stops at
// 20, while progress 25, left beyond a lowered target, stays at 25. The sum is done in long long
// so that a large n cannot overflow it.
void ChestIcon::addProgress(const char* key, int target, int n) {
    const long long progress = readProgress(key);
    storeProgress(key, std::min(std::max<long long>(target, progress), progress + n));
}

// Clamps before narrowing to int, so a sum that is too large is stored as 1000 and a negative
// value as 0.
void ChestIcon::storeProgress(const char* key, long long value) {
    engine::SettingsStore::instance().setInt(key, static_cast<int>(std::clamp<long long>(value, 0, kMostProgress)));
}

ChestIcon::~ChestIcon() {
    // The observer, the button handlers and the touch listener all hold a bare this, so each must
    // be detached before the icon is gone.
    engine::NotificationCenter::instance().removeAllObservers(this);
    // The buttons belong to the map's layout and may outlive the icon.
    if (chestButton_) chestButton_->addTouchEventListener(nullptr);
    if (secondButton_) secondButton_->addTouchEventListener(nullptr);
    if (screenTouch_) engine::TouchDispatcher::instance().removeListener(screenTouch_.get());
}

void ChestIcon::onEnter() {
    Node::onEnter();
    if (!screenTouch_) return;
    auto& dispatcher = engine::TouchDispatcher::instance();
    // attach() may have registered the listener already; the check keeps onEnter() from adding it
    // twice.
    if (!dispatcher.hasListener(screenTouch_.get())) dispatcher.addListenerWithSceneGraphPriority(screenTouch_.get(), this);
}

void ChestIcon::onExit() {
    if (screenTouch_) engine::TouchDispatcher::instance().removeListener(screenTouch_.get());
    Node::onExit();
}

bool ChestIcon::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("%s: nothing to attach to", kind_.what);
        return false;
    }
    using engine::Layout;
    auto* button = Layout::child<engine::Button>(root, nameOf(kChestButtonId));
    auto* second = Layout::child<engine::Button>(root, nameOf(kSecondButtonId));
    engine::Node* group = Layout::child(root, nameOf(kBarGroupId));
    auto* bar = group ? Layout::child<engine::LoadingBar>(group, nameOf(kBarId)) : nullptr;
    auto* progress = group ? Layout::child<engine::Text>(group, nameOf(kProgressLabelId)) : nullptr;
    engine::Node* full = Layout::child(root, nameOf(kFullMarksId));
    auto* openLabel = full ? Layout::child<engine::Text>(full, nameOf(kOpenLabelId)) : nullptr;
    engine::Node* discount = Layout::child(root, nameOf(kDiscountMarkId));
    engine::Node* tip = Layout::child(root, nameOf(kTipId));
    auto* tipLabel = tip ? Layout::child<engine::Text>(tip, "Text") : nullptr;
    // group, full and tip need no test of their own: when one is null, the label or bar looked up
    // inside it is null too. No member is set before this point, so a failed attach leaves the
    // icon unbound.
    if (!button || !second || !bar || !progress || !openLabel || !discount || !tipLabel) {
        TC_ERROR("%s: \"%s\" lacks a child the icon needs; no icon", kind_.what,
                 engine::printable(root->getName()).c_str());
        return false;
    }
    root_ = root;
    chestButton_ = button;
    secondButton_ = second;
    barGroup_ = group;
    bar_ = bar;
    progressLabel_ = progress;
    fullMarks_ = full;
    openLabel_ = openLabel;
    discountMark_ = discount;
    tip_ = tip;
    tipLabel_ = tipLabel;

    // The timeline and the chest skeleton are optional; the code that plays them tests for null.
    if ((timeline_ = Layout::loadTimeline(nameOf(kLayoutId)))) root->runAction(timeline_.get());
    tip_->setVisible(false);
    if (engine::SkeletonAnimation* chest =
            engine::SkeletonAnimation::create(chestSkeleton(kind_.chestType), chestAtlas(kind_.chestType), kChestScale)) {
        const engine::Size size = button->getContentSize();
        chest->setPosition(size.width / 2, size.height / 2);
        button->addChild(chest);
        chest_ = chest;
    }

    parent->addChild(this, 0, nodeName());
    for (engine::Button* b : {button, second}) {
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onButton(w, type); });
    }
    // Any touch that begins elsewhere on the screen hides a shown tip; it takes nothing from anyone.
    // A touch on the chest itself is its buttons' to answer, so that a second tap hides the tip.
    screenTouch_ = engine::TouchListener::create();
    screenTouch_->swallowTouches = false;
    // Returns false so that the listener does not claim the touch and gets no moves or end for it.
    screenTouch_->onBegan = [this](const engine::Touch& t) {
        if (tipShown_ && !onOwnButton(t.location)) hideTip();
        return false;
    };
    // When parent is already running, addChild() above has called onEnter() before screenTouch_
    // existed, so the listener is registered here. Otherwise onEnter() does it later.
    if (isRunning()) engine::TouchDispatcher::instance().addListenerWithSceneGraphPriority(screenTouch_.get(), this);
    engine::NotificationCenter::instance().addObserver(this, kind_.refreshNotification,
                                                       [this](engine::Object*) { refresh(); });
    refresh();
    afterAttach();
    return true;
}

void ChestIcon::refresh() {
    if (!root_) return;
    const int discount = ItemInventory::count(kind_.discountItem);
    discountMark_->setVisible(discount > 0);
    // Must come before target() is read: the discount changes the target that the label, the bar
    // and the full check below use.
    if (discount > 0) applyDiscount(discount);
    const int goal = target();
    const int progress = readProgress(kind_.progressKey);

    std::string text = std::to_string(progress);
    text += "/";
    text += std::to_string(goal);
    setLabelText(progressLabel_, text);
    bar_->setPercent(barPercent(progress, goal));
    // The texts are set here too, so that a change of language reaches them.
    setLabelTextByIdStyled(tipLabel_, kind_.tipTextId, kTipLines);
    setLabelTextById(openLabel_, kOpenTextId);

    if (progress < goal) {
        // The animation is set only when the look changes, so repeated refreshes do not restart
        // it. look_ begins as None, which makes the first refresh set one in either branch.
        if (look_ != Look::Idle && chest_) chest_->setAnimation(0, "idle", true);
        look_ = Look::Idle;
        fullMarks_->setVisible(false);
        barGroup_->setVisible(true);
    } else {
        if (look_ != Look::Standby && chest_) chest_->setAnimation(0, "standby", true);
        look_ = Look::Standby;
        // The guide is offered until a chest with this guide key has been opened once; the name
        // check keeps later refreshes from stacking a second one.
        if (readStoredInt(kind_.guideKey, 0) == 0 && !chestButton_->getChildByName(kGuideName)) addGuide();
        fullMarks_->setVisible(true);
        barGroup_->setVisible(false);
    }
}

void ChestIcon::addGuide() {
    engine::SkeletonAnimation* guide = engine::SkeletonAnimation::create(kGuideSkeleton, kGuideAtlas);
    if (!guide) return;
    guide->setAnimation(0, "animation", true);
    guide->setPosition(-55, 50);
    guide->setRotation(270);
    chestButton_->addChild(guide, 0, kGuideName);
}

bool ChestIcon::onOwnButton(engine::Vec2 worldPoint) const {
    for (const engine::Button* b : {chestButton_.get(), secondButton_.get()})
        if (b && b->isVisibleInTree() && b->hitTest(worldPoint)) return true;
    return false;
}

void ChestIcon::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender || !buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    const int goal = target();
    if (readProgress(kind_.progressKey) >= goal) {
        open();
    } else if (tipShown_) {
        hideTip();
    } else {
        showTip();
    }
}

void ChestIcon::open() {
    engine::Node* host = getParent();
    if (!host) return;
    // One chest popup at a time: a second press on a full chest takes nothing.
    if (host->getChildByName(LayerChestOpen::kNodeName)) {
        TC_INFO("%s: the chest popup is already open", kind_.what);
        return;
    }
    LayerChestOpen* popup = LayerChestOpen::create();
    if (!popup) {
        // A popup that cannot be made costs the player nothing: the chest stays full.
        TC_WARN("%s: the chest popup could not be made; the chest stays full", kind_.what);
        return;
    }
    // Stored before refresh() runs, which would otherwise add the guide again if the progress that
    // is kept still fills the chest.
    writeStoredInt(kind_.guideKey, 1);
    chestButton_->removeChildByName(kGuideName);
    popup->setType(kind_.chestType);
    host->addChild(popup, 0, LayerChestOpen::kNodeName);
    // The chest is opened now, whatever the popup's animation shows later.
    const int goal = target();
    const int before = readProgress(kind_.progressKey);
    storeProgress(kind_.progressKey, progressAfterOpening(before));
    TC_INFO("%s: opened at %d of %d", kind_.what, before, goal);
    refresh();
}

void ChestIcon::showTip() {
    beforeTipShows();
    // A hide still under way gives way to the new showing.
    tip_->stopAllActions();
    tip_->setVisible(true);
    if (timeline_) timeline_->gotoFrameAndPlay(kTipShowFrom, kTipShowTo, false);
    scheduleOnce([this](float) { hideTip(); }, kTipSeconds, kTipTimerKey);
    tipShown_ = true;
}

// tipShown_ turns false at once although the node stays visible for another third of a second
// while the hiding frames play. A tap in that time therefore reaches showTip(), which cancels the
// pending Hide.
void ChestIcon::hideTip() {
    if (!tipShown_ || !tip_) return;
    // After an early hide the 2.5 second timer is still pending; left alone, it could cut a later
    // showing short.
    unschedule(kTipTimerKey);
    if (timeline_) timeline_->gotoFrameAndPlay(kTipHideFrom, kTipHideTo, false);
    tip_->stopAllActions();
    tip_->runAction(engine::Sequence::create({engine::DelayTime::create(kTipHideSeconds), engine::Hide::create()}));
    tipShown_ = false;
}
