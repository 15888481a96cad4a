/*
 * Tracks which items of the open build are ready, shows that on the merge screen's build icon, and
 * pays out a finished build. Ready items sit in the shared list finishedItems as type and level
 * pairs; changes are announced through kItemFinishNotification, on which the icon picks its
 * animation and redraws. The reward popup counts the coins up, and only then lets them be claimed.
 * Claiming pays the coins, moves on to the next build and posts the same notification, so the icon
 * follows.
 */
#include "game/merge/item_merge_build_icon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/layer_guide.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/scene_merge.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kBadgeId = 144;
constexpr int kProgressId = 208;
constexpr int kPictureId = 89;
constexpr int kButtonId = 10;
constexpr int kThumbnailId = 3040;
constexpr int kCaptionId = 3041;
constexpr int kIconLayoutId = 3042;

// The first range plays when the icon rests at frame 0, the second when another notification comes
// while it already stands at a later frame.
constexpr int kReadyFrom = 0;
constexpr int kReadyTo = 115;
constexpr int kAgainFrom = 116;
constexpr int kAgainTo = 230;
constexpr float kPictureDelay = 0.7333f;
constexpr float kGuideDelay = 1.9167f;

std::string progressText() {
    std::string text = std::to_string(LayerMergeBuild::currentFinishedCount());
    text += '/';
    text += std::to_string(LayerMergeBuild::currentBuildSize());
    return text;
}

// The builds' thumbnails, one frame each, so the icon can swap them by name.
void addThumbnailFrames() {
    auto& cache = engine::SpriteFrameCache::instance();
    const engine::Rect rect(0, 0, 220, 220);
    for (int b = 0; b < LayerMergeBuild::kBuildCount; ++b) {
        std::string frame = "odbc/wolf/thumbnail";
        frame += std::to_string(b);
        frame += ".png";
        if (!cache.hasSpriteFrame(frame)) cache.addSpriteFrame(engine::SpriteFrame::create(frame, "odbc/wolf.png", rect), frame);
    }
}

}  // namespace

// Items the open build does not need and duplicates are dropped, so each pair is listed at most
// once. Nothing is posted from here; a caller that adds items on its own has to announce them.
void ItemMergeBuildIcon::addReadyItem(int type, int level) {
    if (!LayerMergeBuild::isOpenBuildItem(type, level)) return;
    const std::pair<int, int> item{type, level};
    if (std::find(finishedItems.begin(), finishedItems.end(), item) != finishedItems.end()) return;
    finishedItems.push_back(item);
}

void ItemMergeBuildIcon::removeReadyItem(int type, int level) {
    const auto it = std::find(finishedItems.begin(), finishedItems.end(), std::pair{type, level});
    if (it == finishedItems.end()) return;
    finishedItems.erase(it);
    engine::NotificationCenter::instance().post(LayerMergeBuild::kItemFinishNotification);
}

// Rebuilds the list from scratch out of the board and the storage. The old size is taken before
// the clear, since the post depends on the count having changed.
void ItemMergeBuildIcon::refreshReadyItems() {
    const std::size_t before = finishedItems.size();
    finishedItems.clear();
    LayerMergeBoard::checkBuildItems();
    LayerMergeStorage::collectReadyItems();
    if (finishedItems.size() != before)
        engine::NotificationCenter::instance().post(LayerMergeBuild::kItemFinishNotification);
}

// The observer holds a plain pointer to this icon, so it has to be gone before the icon is.
// observing_ stays false on an icon that was created but not attached.
ItemMergeBuildIcon::~ItemMergeBuildIcon() {
    if (observing_) engine::NotificationCenter::instance().removeObserver(this, LayerMergeBuild::kItemFinishNotification);
}

ItemMergeBuildIcon* ItemMergeBuildIcon::attach(engine::Node* iconNode, engine::Node* parent) {
    if (!iconNode || !parent) return nullptr;
    ItemMergeBuildIcon* icon = create();
    if (!icon) return nullptr;
    addThumbnailFrames();
    icon->node_ = iconNode;
    icon->host_ = parent;
    iconNode->setVisible(true);
    iconNode->setLocalZOrder(10);
    // From here on any child of the layout may be missing; the members then stay null and the
    // later methods test them before use.
    icon->timeline_ = runLayoutTimeline(iconNode, name(kIconLayoutId), 0);
    parent->addChild(icon, 0, kNodeName);

    if (auto* caption = engine::Layout::child<engine::Text>(iconNode, name(kCaptionId))) setLabelTextById(caption, 425);
    if (engine::Node* badge = engine::Layout::child(iconNode, name(kBadgeId)))
        icon->progressLabel_ = engine::Layout::child<engine::Text>(badge, name(kProgressId));
    icon->thumbnail_ = engine::Layout::child<engine::Sprite>(iconNode, name(kThumbnailId));
    icon->readyPicture_ = engine::Layout::child<engine::Sprite>(iconNode, name(kPictureId));
    if (auto* button = engine::Layout::child<engine::Widget>(iconNode, name(kButtonId))) {
        icon->button_ = button;
        button->setTouchEnabled(true);
        button->addTouchEventListener([icon](engine::Widget* w, engine::TouchEventType t) { icon->onButton(w, t); });
    }
    // The list is static and outlives a single icon, so entries from an earlier one are dropped.
    // With it empty, the refresh below rests the timeline at frame 0.
    finishedItems.clear();
    icon->refresh();
    engine::NotificationCenter::instance().addObserver(icon, LayerMergeBuild::kItemFinishNotification,
                                                       [icon](engine::Object*) { icon->onItemReady(); });
    icon->observing_ = true;
    return icon;
}

void ItemMergeBuildIcon::refresh() {
    if (progressLabel_) progressLabel_->setString(progressText());
    // With items ready the timeline is left alone; onItemReady calls this right after starting an
    // animation, which a pause here would stop.
    if (finishedItems.empty() && timeline_) timeline_->gotoFrameAndPause(0);
    if (thumbnail_) {
        std::string frame = "odbc/wolf/thumbnail";
        // The clamp keeps the frame name within the registered ones: a current build equal to
        // kBuildCount still shows the last thumbnail.
        frame += std::to_string(std::clamp(LayerMergeBuild::currentBuild(), 0, LayerMergeBuild::kBuildCount - 1));
        frame += ".png";
        thumbnail_->setSpriteFrame(frame);
    }
}

// Runs on each post, removals included, so an empty list is a normal case and puts the icon back
// to rest.
void ItemMergeBuildIcon::onItemReady() {
    if (finishedItems.empty()) {
        if (timeline_) timeline_->gotoFrameAndPause(0);
    } else {
        const auto showLast = [this] {
            // Tested again because this can run after a delay, during which the list may have been
            // emptied. It shows the newest item at that moment, not the one that caused the call.
            if (readyPicture_ && !finishedItems.empty())
                readyPicture_->setSpriteFrame(
                    ItemMergeCell::spriteName(finishedItems.back().first, finishedItems.back().second));
        };
        if (timeline_ && timeline_->getCurrentFrame() != 0) {
            timeline_->gotoFrameAndPlay(kAgainFrom, kAgainTo, false);
            // The old picture stays up for the first part of the repeat animation and is swapped
            // partway through, unlike the first showing, which sets it at once.
            runAfterDelay(this, showLast, kPictureDelay);
        } else {
            showLast();
            if (timeline_) timeline_->gotoFrameAndPlay(kReadyFrom, kReadyTo, false);
        }
        runAfterDelay(this, [this] { LayerGuide::tryShowMergeBuildGuide(node_); }, kGuideDelay);
    }
    refresh();
}

void ItemMergeBuildIcon::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || !host_) return;
    LayerMergeBuild::openOn(host_, LayerMergeBuild::currentBuild());
}

// --- the build reward

namespace {

// Clearing first makes refreshReadyItems compare with a size of 0, so it posts as soon as one item
// is collected.
void finishedItemsForNextBuild() {
    ItemMergeBuildIcon::finishedItems.clear();
    ItemMergeBuildIcon::refreshReadyItems();
}

}  // namespace

bool LayerMergeBuildReward::init() {
    if (!Layer::init()) return false;
    // Copied at this point, so rewardCoins has to hold the amount before the popup is initialised.
    coins_ = rewardCoins;
    OwnLayout how;
    how.openTo = 55;
    how.tallLift = 80;
    how.cue = "aad_get_canada";
    if (!openOwnLayout(3112, 3, how, "merge build reward")) return true;
    // Language index 0 gets the title as a picture, all others get it as text; exactly one of the
    // two is made visible.
    const bool latin = currentLanguageIndex() != 0;
    if (auto* title = engine::Layout::child<engine::Text>(panel_, name(221))) {
        setLabelTextById(title, 434);
        title->setVisible(latin);
    }
    if (engine::Node* image = engine::Layout::child(panel_, name(2067))) image->setVisible(!latin);
    for (int i = 0; i < 2; ++i) {
        std::string line = name(3114);
        line += static_cast<char>('0' + i);
        if (auto* label = engine::Layout::child<engine::Text>(panel_, line)) setLabelTextById(label, 435 + i);
    }
    if (auto* claim = engine::Layout::child<engine::Button>(panel_, name(965))) {
        claimButton_ = claim;
        claim->setTag(0);
        claim->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
        if (auto* label = engine::Layout::child<engine::Text>(claim, "Text")) setLabelTextById(label, 437);
        // Disabled and scaled to nothing until the last tick, so the coins cannot be claimed while
        // the figure is still rolling.
        claim->setEnabled(false);
        claim->setScale(0);
    }
    counter_ = engine::Layout::child<engine::TextBMFont>(panel_, name(3113));
    if (counter_) {
        counter_->setString("0");
        // The counter's tag serves as the tick index; tick reads it and stores the next one.
        counter_->setTag(0);
        counter_->runAction(engine::Repeat::create(
            engine::Sequence::create({engine::DelayTime::create(1.0f / 60.0f), engine::CallFunc::create([this] { tick(); })}),
            kTicks));
    }
    return true;
}

std::string LayerMergeBuildReward::countUpText(int coins, int k) {
    // The last step gives the exact amount with its usual formatting; the steps before it are only
    // for show.
    if (k >= kTicks - 1) return TextFormatter::formatNumber(coins);
    const double v = static_cast<double>(coins) / kTicks * (k + 1);
    const long long m = (k + 1) % 10;
    const long long whole = static_cast<long long>(std::floor(v));
    // Digits that roll with the tick, so the figure looks like it is counting fast.
    const long long x = ((whole / 1000 * 1000 + m * 100 + 200) / 100 * 100 + m * 10 + 10) / 10 * 10 + m;
    return std::to_string(x);
}

void LayerMergeBuildReward::tick() {
    if (!counter_) return;
    const int k = std::clamp(counter_->getTag(), 0, kTicks - 1);
    counter_->setTag(k + 1);
    counter_->setString(countUpText(coins_, k));
    if (k == kTicks - 1) {
        if (claimButton_) {
            claimButton_->setEnabled(true);
            claimButton_->runAction(engine::ScaleTo::create(0.3f, 1.0f));
        }
    } else if (k == 59) {
        addParticleEffect(counter_, "ok/unde_binary.plist",
                          engine::Vec2(counter_->getContentSize().width / 2, 38), engine::Vec2(0.5f, 0.5f), 1.0f);
    }
}

void LayerMergeBuildReward::onButton(engine::Widget* sender, engine::TouchEventType type) {
    // One popup may pay once and advance one build; the closing_ test and the disabled button
    // below both serve that.
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
    sender->setEnabled(false);

    // The coins are journaled by the flight in this frame; the track moves on in the same frame, so a
    // stop before it has landed neither loses the coins nor pays them twice.
    const bool tall = isTallScreen();
    engine::Node* scene = SceneMerge::instance ? static_cast<engine::Node*>(SceneMerge::instance) : getParent();
    engine::Vec2 to = CoinWallet::endPos;
    engine::Node* counter = SceneMerge::instance ? SceneMerge::instance->coinCounter() : nullptr;
    if (counter && counter->getParent()) {
        // The target is worked out in world space, offsets included, and converted into the
        // scene's space only when the flight starts.
        to = counter->getParent()->convertToWorldSpace(counter->getPosition());
        to.x -= 84;
        if (tall) to.y += 160;
    } else {
        TC_WARN("merge build reward: no coin counter; the coins fly to the wallet's end point");
    }
    if (scene) {
        CoinWallet::flyCoins(scene, engine::Vec2(360, tall ? 720 : 640), scene->convertToNodeSpace(to), coins_);
    } else {
        // With no node to fly the coins in, they are credited directly so that the reward is still
        // paid.
        CoinWallet::add(coins_);
    }

    // Read before advanceAfterReward moves the track on, so that current + 1 below names the next
    // build.
    const int current = LayerMergeBuild::currentBuild();
    if (LayerMergeBuild::advanceAfterReward()) {
        if (LayerMergeBuild* screen = LayerMergeBuild::shownOn(getParent())) {
            screen->showBuild(current + 1, true);
        } else {
            // No screen to show the next build: its ready list is collected all the same.
            finishedItemsForNextBuild();
        }
        // Posted after the advance, so the icon redraws its progress and thumbnail for the new
        // build.
        engine::NotificationCenter::instance().post(LayerMergeBuild::kItemFinishNotification);
    }
}
