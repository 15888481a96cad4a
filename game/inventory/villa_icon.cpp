/*
 * Shows a villa's building progress on a map button and hands out a gift when the villa is
 * complete. An animated refresh that finds the goal reached stores the step and claims the gift at
 * once; the presentation follows after a delay, through runGiftSequence and presentGift, and ends
 * by reloading the map. Between claim and popup the journal entries hang under giftHolder_, a
 * child of the icon. A tap only posts a notification.
 */
#include "game/inventory/positioned_reward_popup.h"
#include "game/inventory/villa_icon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/building/scene_villa.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }

std::string fraction(int a, int b) {
    std::string text = std::to_string(a);
    text += "/";
    text += std::to_string(b);
    return text;
}

}  // namespace

VillaIcon::~VillaIcon() { detach(); }

bool VillaIcon::attach(engine::Node* root, int villa, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("villa icon: nothing to attach to");
        return false;
    }
    auto* area = engine::Layout::child<engine::Button>(root, name(kTouchAreaId));
    engine::Text* title = area ? area->getTitleRenderer() : nullptr;
    auto* label = area ? engine::Layout::child<engine::Text>(area, name(kProgressLabelId)) : nullptr;
    auto* bar = area ? engine::Layout::child<engine::LoadingBar>(area, name(kBarId)) : nullptr;
    engine::Node* badge = area ? engine::Layout::child(area, name(kBadgeId)) : nullptr;
    auto* badgeLabel = badge ? engine::Layout::child<engine::Text>(badge, "Text") : nullptr;
    // This covers the area and the badge too: without either, the lookups below it stay null.
    if (!title || !label || !bar || !badgeLabel) {
        TC_ERROR("villa icon: \"%s\" lacks a widget it needs", engine::printable(root->getName()).c_str());
        return false;
    }
    // Checked before villa_ is set, because later calls use it as a villa number and as part of a
    // settings key.
    if (villa < 0 || villa >= SceneVilla::kVillaCount) {
        TC_WARN("villa icon: no villa %d; villa 0 is shown", villa);
        villa = 0;
    }
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(name(kTimelineId))) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(this);
    villa_ = villa;
    touchArea_ = area;
    title_ = title;
    bar_ = bar;
    progressLabel_ = label;
    badge_ = badge;
    badgeLabel_ = badgeLabel;
    area->setTouchEnabled(true);
    area->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    std::string text = getStringById(kTitleTextId);
    // Villas count from 0 in code and from 1 in the title, so villa 0 reads as number 1.
    text += std::to_string(villa + 1);
    setLabelText(title_, text);
    refresh(false);
    return true;
}

// The button's listener captures this icon, and the button belongs to the layout and may outlive
// it, so the listener must be cleared first. Dropping touchArea_ also turns later refreshes into
// no-ops, and a second call does nothing.
void VillaIcon::detach() {
    if (touchArea_) touchArea_->addTouchEventListener(nullptr);
    touchArea_.reset();
}

// Only step 0 has a goal, the villa's full number of pieces; -1 means that there is nothing
// further to reach.
int VillaIcon::goalOf(int villa, int step) {
    return step == 0 ? SceneVilla::villaStepCount(villa) : -1;
}

int VillaIcon::collectTimes(int villa) {
    return store().getIntInRange(numberedKey(kCollectKeyPrefix, villa), 0, 0, kSteps - 1);
}

// Counts the pieces of the villa at m_petIndex, not of villa_, that the stars would pay for now.
// With 8 of 10 built, a price of 3 and 10 stars, two are affordable and the third is stopped by
// the total; with 5 stars only one is.
int VillaIcon::canBuildCount() {
    const int villa = std::clamp(SceneVilla::m_petIndex, 0, SceneVilla::kVillaCount - 1);
    const int total = SceneVilla::villaStepCount(villa);
    const int price = SceneVilla::stepCost(villa);
    const int built = SceneVilla::builtSteps(villa);
    int stars = SceneVilla::getStarCount();
    int count = 0;
    // A complete villa has nothing left to build.
    for (int i = 0; i < total; ++i) {
        if (built + count < total && stars >= price) {
            ++count;
            stars -= price;
        }
    }
    return count;
}

void VillaIcon::refresh(bool animated) {
    if (!touchArea_) return;
    const int built = SceneVilla::builtSteps(villa_);
    const int steps = collectTimes(villa_);
    const int goal = goalOf(villa_, steps);
    float percent = 100.0f;
    // Built 3 of 8 shows 37.5 percent. A goal of 0 takes the other branch, which also keeps the
    // division away from zero.
    if (goal > 0) {
        setLabelText(progressLabel_, fraction(built, goal));
        percent = static_cast<float>(static_cast<double>(built) * 100.0 / goal);
    } else {
        // No further goal: the villa shows full.
        setLabelText(progressLabel_, fraction(built, built));
    }
    if (animated) {
        // A bar animation still running would go on writing its own percentage, so it is stopped
        // before the new one starts.
        bar_->stopAllActions();
        bar_->runAction(engine::ProgressTo::create(kBarSeconds, percent));
    } else {
        bar_->setPercent(percent);
    }
    // Only an animated refresh can earn the gift, so the plain ones from attach and
    // runGiftSequence just redraw. Once a stored step other than 0 is read back, goalOf gives -1
    // and this branch is closed.
    if (goal > 0 && built >= goal && animated) {
        // The step is stored with the gift it earns, so that neither is lost nor given twice.
        store().setInt(numberedKey(kCollectKeyPrefix, villa_), steps + 1);
        claimGift(built);
        runAfterDelay(this, [this, built] { runGiftSequence(built); }, kGiftSequenceDelaySeconds);
    }
    const int affordable = canBuildCount();
    setLabelText(badgeLabel_, std::to_string(affordable));
    badge_->setVisible(affordable > 0);
}

void VillaIcon::collectStars(engine::Vec2 /*point*/) {
    // The redraw waits for the delay, and being animated it is also the one that can notice a
    // completed villa.
    runAfterDelay(this, [this] { refresh(true); }, kCollectDelaySeconds);
}

// Draws three rewards: 5000 to 8000 coins in steps of 1000, one or two of item 0 or 1, and 30 of
// one of the four items counting up from kItemUnlimitedLightning. A draw with remainder 3 gives
// 5000 + 3000 = 8000 coins.
void VillaIcon::claimGift(int built) {
    auto r = [] { return engine::Random::cRand(); };
    gift_.clear();
    gift_.push_back({kItemCoins, 5000 + 1000 * (r() % 4)});
    const GameItem booster = static_cast<GameItem>(r() % 2);
    gift_.push_back({booster, 1 + r() % 2});
    gift_.push_back({static_cast<GameItem>(kItemUnlimitedLightning + r() % 4), 30});
    engine::Node* holder = engine::Node::create();
    addChild(holder);
    giftHolder_ = holder;
    // The entries are added in the order of gift_, because presentGift pairs the two lists by
    // position.
    for (const Reward& reward : gift_)
        if (PendingRewardNode* entry = PendingRewardNode::create(reward.item, reward.count)) holder->addChild(entry);
    TC_INFO("villa icon: villa %d complete with %d pieces; its gift is claimed", villa_, built);
}

void VillaIcon::runGiftSequence(int built) {
    // Redraws with the step already stored, so the label and bar now show the villa as full.
    refresh(false);
    const float delay = villa_ == 0 ? kFirstVillaGiftDelaySeconds : kGiftDelaySeconds;
    if (villa_ <= 3 && built >= SceneVilla::villaStepCount(villa_)) bShowVillaGift = true;
    engine::Node* holder = giftHolder_;
    if (!holder) return;
    // The sequence runs on the holder and so ends with it if the icon goes. giftHolder_ is cleared
    // just before RemoveSelf, as the plain pointer would otherwise point at a removed node.
    holder->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::CallFunc::create([this, holder] { presentGift(holder); }),
        engine::DelayTime::create(kReloadDelaySeconds),
        engine::CallFunc::create([] {
            if (MainMapScene* map = MainMapScene::create())
                engine::Director::instance().replaceScene(map, kReloadFadeSeconds);
        }),
        engine::CallFunc::create([this] { giftHolder_ = nullptr; }),
        engine::RemoveSelf::create(),
    }));
}

void VillaIcon::presentGift(engine::Node* holder) {
    // The gift was claimed when the villa was completed; the popup shows it and flies those claims.
    std::vector<PendingRewardNode*> claims;
    // Collected into a list first: handing a claim to the popup moves it out of the holder, which
    // would change the children while they are being walked.
    for (engine::Node* child : holder->getChildren())
        if (auto* entry = dynamic_cast<PendingRewardNode*>(child)) claims.push_back(entry);
    engine::Node* parent = getParent();
    PositionedRewardPopup* popup = parent ? PositionedRewardPopup::create() : nullptr;
    if (!popup) {
        TC_WARN("villa icon: the gift popup could not be made; the gift is credited now");
        // Settling here credits the gift without a flight; the entries stay under the holder and
        // go with it.
        for (PendingRewardNode* entry : claims) entry->settle();
        return;
    }
    parent->addChild(popup);
    // The popup's clock has run since its creation, so the claims are handed over in the same
    // call, well before it shows its slots. The default mark in both coordinates sends each flight
    // to the coin counter.
    for (std::size_t i = 0; i < claims.size() && i < gift_.size(); ++i)
        popup->addClaimedMessage(gift_[i].item, gift_[i].count,
                                 {PositionedRewardPopup::kDefaultTarget, PositionedRewardPopup::kDefaultTarget}, claims[i]);
}

void VillaIcon::onTouch(engine::Widget*, engine::TouchEventType type) {
    // The other touch phases are ignored, so one tap gives one sound and one notification.
    if (type != engine::TouchEventType::Ended) return;
    playSoundEffect("aad_far_if");
    engine::NotificationCenter::instance().post(kShowViewNotification);
}
