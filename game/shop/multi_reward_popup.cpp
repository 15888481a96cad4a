/*
 * Shows a set of rewards as rows of icons, flies a copy of each to a fixed point and credits them
 * all when the last copy lands. The amounts are held by claim nodes from the moment they are
 * added, so the animation decides when they are credited, not whether. The path is addReward,
 * show, flyRewards, onLastArrival, grant, and each reward must be added before show. The flags
 * shown_ and granted_ make the showing and the crediting happen once, whichever of several ways
 * leads there.
 */
#include "game/shop/multi_reward_popup.h"

#include <climits>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"

namespace {

constexpr int kContentId = 3;
constexpr int kItemsId = 4;
constexpr int kTitleId = 8;
constexpr int kTitleText = 17;
constexpr int kIconLabelDy = 5;
constexpr int kRowSize = 6;
constexpr int kSpacing = 120;
constexpr int kFlyingZ = 5;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
// How long after its due time a landing counts as lost.
constexpr float kLateLanding = 0.5f;

std::string name(int id) { return getNameTableString(id); }

// Guards the index into counts_, which has a place for ids 0 to kItemCount - 1 only.
bool isItem(int item) { return item >= 0 && item < MultiRewardPopup::kItemCount; }

}  // namespace

bool MultiRewardPopup::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "multi-reward popup", layout)) return false;
    engine::Node* items = engine::Layout::childByPath(layout.root, name(kContentId) + "/" + name(kItemsId));
    engine::Node* title = items ? engine::Layout::child(items, name(kTitleId)) : nullptr;
    auto* titleText = title ? engine::Layout::child<engine::Text>(title, "Text") : nullptr;
    engine::Node* titleImage = title ? engine::Layout::child(title, "Image") : nullptr;
    // The members are assigned only after this test, so a failed init leaves no half-filled popup
    // behind.
    if (!titleText || !titleImage) {
        TC_ERROR("multi-reward popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    root_ = layout.root;
    items_ = items;
    timeline_ = layout.timeline;
    openPopupLayout(this, layout, 200, -1, -1, "aad_stu_plural");
    // Held on the first frame until show plays the opening, since rewards are still being added.
    timeline_->gotoFrameAndPause(0);

    // The title is drawn as a picture in English only.
    setLabelTextById(titleText, kTitleText);
    const bool english = currentLanguageIndex() == 0;
    titleImage->setVisible(english);
    titleText->setVisible(!english);

    counts_.fill(0);
    claims_.clear();
    icons_.clear();
    flying_.clear();
    // The flying copies are children of the popup's parent and may outlive it. Their callbacks
    // hold this shared cell instead of the popup itself; the destructor clears it, and a late
    // landing then finds null.
    self_ = std::make_shared<MultiRewardPopup*>(this);
    return true;
}

MultiRewardPopup::~MultiRewardPopup() {
    // The claims are children and credit what is still pending as they go.
    if (self_) *self_ = nullptr;
}

// Each call makes its own claim, while counts_ sums by item: adding item 5 twice gives two claims
// but one icon with the total.
void MultiRewardPopup::addReward(GameItem item, int n) {
    const int id = static_cast<int>(item);
    if (!isItem(id)) {
        TC_WARN("multi-reward popup: item %d is not an item; %d not added", id, n);
        return;
    }
    if (n <= 0) {
        TC_WARN("multi-reward popup: a count of %d of item %d is not added", n, id);
        return;
    }
    // Claimed in the frame of the claim; the last landing settles it.
    PendingRewardNode* claim = PendingRewardNode::create(item, n);
    if (!claim) {
        TC_WARN("multi-reward popup: no claim for item %d; %d credited at once", id, n);
        // Not entered in counts_ or claims_, so grant won't credit it a second time and no icon is
        // shown for it.
        ItemInventory::changeCount(item, n);
        return;
    }
    addChild(claim);
    claims_.emplace_back(id, claim);
    // The journal may lower a damaged amount; the popup shows what it holds.
    const int claimed = RewardJournal::pendingCount(claim->entry());
    int& total = counts_[static_cast<std::size_t>(id)];
    // Compares before adding, so the sum can't overflow: at 600 below INT_MAX, a claim of 1000
    // sets the total to INT_MAX. Only the shown number is capped; the claims settle on their own.
    total = claimed > INT_MAX - total ? INT_MAX : total + claimed;
}

int MultiRewardPopup::count(int item) const { return isItem(item) ? counts_[static_cast<std::size_t>(item)] : 0; }

bool MultiRewardPopup::hasRewards() const {
    for (int c : counts_)
        if (c > 0) return true;
    return false;
}

// Centres the icons around x = 0, in one row up to six and in two beyond. With n = 3 the x values
// are -120, 0, 120. With n = 8 the first row runs from -300 to 300 and icons 6 and 7 stand at -60
// and 60. There is no third row: past twelve the second one grows wider.
engine::Vec2 MultiRewardPopup::iconPosition(int k, int n) {
    int x = 0;
    int y = 0;
    if (n <= kRowSize) {
        x = (k - n / 2) * kSpacing;
        y = -65;
    } else if (k < kRowSize) {
        x = (k - n / 2) * kSpacing + (kSpacing * n - kSpacing * kRowSize) / 2;
        y = -30;
    } else {
        x = (k - (n - kRowSize) / 2) * kSpacing - kSpacing * kRowSize;
        y = -100;
    }
    // An even count has no middle icon, so the row moves half a step: n = 4 gives -180, -60, 60,
    // 180. One test serves both rows, because taking away six leaves even counts even.
    if (n % 2 == 0) x += kSpacing / 2;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void MultiRewardPopup::show() {
    if (shown_) return;
    shown_ = true;
    if (!hasRewards()) {
        TC_WARN("multi-reward popup: shown with nothing to show; removed");
        removeFromParent();
        return;
    }
    engine::Node* parent = getParent();
    if (!parent) {
        TC_WARN("multi-reward popup: shown on no screen; its rewards are credited at once");
        // Without a parent there is nowhere to put the copies and nothing to remove the popup
        // from, so only the crediting is done.
        grant();
        return;
    }
    timeline_->gotoFrameAndPlay(0, kOpenEnd, false);

    // Items without an icon of their own are granted with the rest but take no place in the rows.
    std::vector<engine::Node*> made;
    std::vector<engine::Node*> copies;
    for (int j = 0; j < kItemCount; ++j) {
        const int c = counts_[static_cast<std::size_t>(j)];
        if (c <= 0) continue;
        // Two equal nodes are made: one stays in its row, the other flies. If either fails the
        // item is left out of both lists, which keeps their indexes matched.
        engine::Node* icon = ItemInventory::makeRewardEffect(j, c, kIconLabelDy, true, false);
        engine::Node* copy = icon ? ItemInventory::makeRewardEffect(j, c, kIconLabelDy, true, false) : nullptr;
        if (!icon || !copy) {
            TC_WARN("multi-reward popup: item %d has no icon to show; it is credited with the rest", j);
            continue;
        }
        made.push_back(icon);
        copies.push_back(copy);
    }
    // Counts the icons really made, not the items, so an item without an icon leaves no gap in the
    // rows.
    const int n = static_cast<int>(made.size());
    for (int k = 0; k < n; ++k) {
        engine::Node* icon = made[static_cast<std::size_t>(k)];
        icon->setScale(kIconScale);
        icon->setPosition(iconPosition(k, n));
        items_->addChild(icon, 0, "item");
        icons_.push_back(icon);
        engine::Node* copy = copies[static_cast<std::size_t>(k)];
        // Stays hidden on the parent until its own flight starts; the Show in its sequence reveals
        // it at the icon's place.
        copy->setVisible(false);
        parent->addChild(copy, kFlyingZ);
        flying_.emplace_back(copy);
    }
    flyRewards();
}

void MultiRewardPopup::flyRewards() {
    std::shared_ptr<MultiRewardPopup*> self = self_;
    runAfterDelay(
        this,
        [this, self] {
            // Reached when there are rewards but none of them got an icon.
            if (icons_.empty()) {
                // Nothing flies, so nothing would land: the grant comes now.
                onLastArrival();
                return;
            }
            engine::Node* parent = getParent();
            const engine::Vec2 world = isTallScreen() ? kTallFlyTarget : kFlyTarget;
            const std::size_t last = icons_.size() - 1;
            for (std::size_t i = 0; i < icons_.size() && i < flying_.size(); ++i) {
                engine::Node* copy = flying_[i].get();
                engine::Node* space = copy->getParent() ? copy->getParent() : parent;
                // The icon and its copy have different parents, so the start goes through world
                // space to lie exactly over the icon.
                const engine::Vec2 start =
                    space ? space->convertToNodeSpace(icons_[i]->worldPosition()) : icons_[i]->worldPosition();
                const engine::Vec2 end = space ? space->convertToNodeSpace(world) : world;
                copy->setPosition(start);
                copy->setScale(kIconScale);
                const auto [c1, c2] = ItemInventory::curveControlPoints(start, end);
                // Copy i waits i times kFlyStep and all flights last equally long, so the copy
                // with the highest index lands last. That is why its landing alone can stand for
                // all of them.
                copy->runAction(engine::Sequence::create({
                    engine::DelayTime::create(kFlyStep * static_cast<float>(i)),
                    engine::CallFunc::create([] { playSoundEffect("aad_par_edge"); }),
                    engine::Show::create(),
                    engine::Spawn::create({
                        engine::BezierTo::create(kFlySeconds, c1, c2, end),
                        engine::ScaleTo::create(kFlySeconds, kLandedScale),
                    }),
                    engine::CallFunc::create([self, i, last] {
                        // Earlier landings do nothing. The cell is tested because the popup may be
                        // gone by now, and its claims with it.
                        if (i == last && *self) (*self)->onLastArrival();
                    }),
                    engine::RemoveSelf::create(),
                }));
            }
            // A last icon taken off the screen before it lands would leave the popup up with no way out.
            scheduleOnce(
                [this](float) {
                    // The normal case: the last landing has already granted, and the timer has
                    // nothing left to do.
                    if (granted_) return;
                    TC_WARN("multi-reward popup: the last icon never landed; its rewards are credited now");
                    onLastArrival();
                },
                kFlyStep * static_cast<float>(last) + kFlySeconds + kLateLanding, "multi_reward_late");
        },
        kFlyDelay);
}

void MultiRewardPopup::grant() {
    if (granted_) return;
    // Set before the claims are settled, so a call that comes back in here during settling returns
    // at once.
    granted_ = true;
    // In ascending item order, as the counts are listed.
    for (int j = 0; j < kItemCount; ++j)
        for (const auto& [item, claim] : claims_)
            if (item == j) claim->settle();
}

// Called by the last landing, by the late timer or directly when nothing flies; the first one wins
// and the rest return. It then plays the closing frames and removes the popup after kRemoveDelay.
void MultiRewardPopup::onLastArrival() {
    if (granted_) return;
    grant();
    timeline_->gotoFrameAndPlay(kCloseStart, kCloseEnd, false);
    scheduleOnce([this](float) { removeFromParent(); }, kRemoveDelay, "multi_reward_close");
    playSoundEffect("aad_abs_ghost");
    engine::Node* parent = getParent();
    engine::Node* pass = parent ? parent->getChildByName(name(kSeasonPassNameId)) : nullptr;
    // Comes after grant, so the season pass is redrawn with the rewards already credited. The hook
    // may be unset, and the pass may not be on this screen.
    if (pass && refreshSeasonPass) refreshSeasonPass(pass);
}

// Filters the list, then shows it. A null result doesn't mean that nothing was given: when the
// popup can't be made or there is no parent, the valid rewards are credited directly. Only a list
// with no valid entry gives nothing.
MultiRewardPopup* showMultiReward(engine::Node* parent, int z, const std::vector<std::pair<GameItem, int>>& rewards) {
    std::vector<std::pair<GameItem, int>> shown;
    for (const auto& [item, n] : rewards) {
        if (!isItem(static_cast<int>(item)) || n <= 0) {
            TC_WARN("multi-reward popup: %d of item %d is neither shown nor granted", n, static_cast<int>(item));
            continue;
        }
        shown.emplace_back(item, n);
    }
    if (shown.empty()) return nullptr;
    MultiRewardPopup* popup = parent ? MultiRewardPopup::create() : nullptr;
    if (!popup) {
        TC_WARN("multi-reward popup: %s; the rewards are credited at once",
                parent ? "the popup cannot be made" : "no screen to show it on");
        for (const auto& [item, n] : shown) ItemInventory::changeCount(item, n);
        return nullptr;
    }
    // Has to come before show, which puts the flying copies on the popup's parent and without one
    // would skip the animation.
    parent->addChild(popup, z);
    for (const auto& [item, n] : shown) popup->addReward(item, n);
    popup->show();
    return popup;
}
