/*
 * Draws one pre-level booster and turns taps on it into choices or purchases. attach binds the
 * layout's children and subscribes to count changes; from then on refresh works out the whole look
 * anew from ItemInventory and PreLevelChoice, testing for locked, unlimited and chosen in that
 * order before falling back to the price or count. Touches enter at onTouch, which animates the
 * press, and a completed one goes on to tapped, which changes the choice or buys and then redraws.
 * item has to be set before attach, which checks it and picks the icon by it.
 */
#include "game/inventory/item_booster_button.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/pre_level_choice.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

constexpr const char* kCountChanged = "booster_count_change";
constexpr int kScaleActionTag = 0x2124;
constexpr float kScaleSeconds = 0.05f;

std::string name(int id) { return getNameTableString(id); }

// Passes a missing box on as a missing label, so attach can test the three labels without testing
// their boxes.
engine::Text* boxLabel(engine::Node* box) { return box ? engine::Layout::child<engine::Text>(box, "Text") : nullptr; }

}  // namespace

int ItemBoosterButton::useOne(GameItem item) {
    // With 3 owned this leaves 2; during an unlimited period the 3 stay, and with 0 owned the
    // count does not go below zero.
    if (ItemInventory::count(item) >= 1 && !ItemInventory::isUnlimitedNow(item)) ItemInventory::changeCount(item, -1);
    return ItemInventory::count(item);
}

ItemBoosterButton::~ItemBoosterButton() {
    // Both the observer and the touch listener capture this, so they have to be taken off before
    // the button is gone.
    engine::NotificationCenter::instance().removeAllObservers(this);
    if (touchArea_) touchArea_->addTouchEventListener(nullptr);
}

bool ItemBoosterButton::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("booster button %d: nothing to attach to", static_cast<int>(item));
        return false;
    }
    if (!PreLevelChoice::isPreLevelBooster(item)) {
        TC_ERROR("booster button: item %d is not chosen before a level", static_cast<int>(item));
        return false;
    }
    // Children are collected in locals and copied to the members only once all are found. After a
    // failed attach touchArea_ is still null, which keeps refresh idle.
    auto* touchArea = engine::Layout::child<engine::Button>(root, name(kTouchAreaId));
    engine::Node* badge = engine::Layout::child(root, name(kBadgeId));
    engine::Node* selectedMark = engine::Layout::child(root, name(kSelectedMarkId));
    engine::Node* priceBox = engine::Layout::child(root, name(kPriceBoxId));
    engine::Node* countBox = engine::Layout::child(root, name(kCountBoxId));
    engine::Node* selectedFrame = engine::Layout::child(root, name(kSelectedFrameId));
    engine::Node* unlimitedBox = engine::Layout::child(root, name(kUnlimitedBoxId));
    engine::Text* priceLabel = boxLabel(priceBox);
    engine::Text* countLabel = boxLabel(countBox);
    engine::Text* unlimitedLabel = boxLabel(unlimitedBox);
    engine::Node* icons[4] = {};
    bool iconsFound = true;
    // The four pictures are named by a common prefix followed by 1 to 4.
    for (int n = 1; n <= 4; ++n) {
        std::string iconName = name(kIconPrefixId);
        iconName += std::to_string(n);
        icons[n - 1] = engine::Layout::child(root, iconName);
        iconsFound = iconsFound && icons[n - 1];
    }
    if (!touchArea || !badge || !selectedMark || !priceLabel || !countLabel || !selectedFrame || !unlimitedLabel ||
        !iconsFound) {
        TC_ERROR("booster button %d: \"%s\" lacks a child it needs", static_cast<int>(item),
                 engine::printable(root->getName()).c_str());
        return false;
    }

    const std::string file = name(kLayoutId);
    timeline_ = engine::Layout::loadTimeline(file);
    root_ = root;
    // The timeline is optional: without it the button still binds and works, only unanimated.
    if (timeline_) {
        root->runAction(timeline_.get());
        timeline_->gotoFrameAndPause(0);
    }
    parent->addChild(this);

    touchArea_ = touchArea;
    badge_ = badge;
    selectedMark_ = selectedMark;
    priceBox_ = priceBox;
    priceLabel_ = priceLabel;
    countBox_ = countBox;
    countLabel_ = countLabel;
    selectedFrame_ = selectedFrame;
    unlimitedBox_ = unlimitedBox;
    unlimitedLabel_ = unlimitedLabel;
    // Items 3..6 map to pictures 1..4, so item 5 shows picture 3, held in icons[2]. The index
    // relies on the isPreLevelBooster check above.
    const int shown = item - 2;
    for (int n = 1; n <= 4; ++n) icons[n - 1]->setVisible(n == shown);
    icon_ = icons[shown - 1];

    touchArea_->setTouchEnabled(true);
    touchArea_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    engine::NotificationCenter::instance().addObserver(this, kCountChanged, [this](engine::Object*) { refresh(); });
    refresh();
    return true;
}

void ItemBoosterButton::setTouchable(bool touchable) {
    // Before attach only the flag is kept; the refresh at the end of attach then applies it.
    touchable_ = touchable;
    refresh();
}

void ItemBoosterButton::refresh() {
    if (!touchArea_) return;
    // Tested first, so a locked booster looks locked even if it is also unlimited or chosen.
    if (!ItemInventory::isUnlocked(item)) {
        badge_->setVisible(true);
        badge_->setOpacity(kLockedOpacity);
        icon_->setOpacity(kLockedOpacity);
        selectedMark_->setVisible(false);
        priceBox_->setVisible(false);
        countBox_->setVisible(false);
        selectedFrame_->setVisible(false);
        unlimitedBox_->setVisible(false);
        touchArea_->setEnabled(false);
        return;
    }
    // Takes back the dimming of the locked state, since the same nodes are reused once the item is
    // unlocked.
    badge_->setOpacity(255);
    icon_->setOpacity(255);
    if (ItemInventory::isUnlimitedNow(item)) {
        // Always chosen while its unlimited period runs, and not to be dropped.
        badge_->setVisible(false);
        priceBox_->setVisible(false);
        countBox_->setVisible(false);
        selectedFrame_->setVisible(false);
        selectedMark_->setVisible(true);
        unlimitedBox_->setVisible(true);
        // Shows the time left as of this call; the label moves on only with the next refresh.
        setLabelText(unlimitedLabel_, formatClockShort(ItemInventory::unlimitedSecondsLeft(item)));
        // A button taken off the popup (closing, starting) no longer chooses.
        if (touchable_) PreLevelChoice::setSelected(item, true);
        touchArea_->setEnabled(false);
        return;
    }
    touchArea_->setEnabled(touchable_);
    unlimitedBox_->setVisible(false);
    if (PreLevelChoice::isSelected(item)) {
        badge_->setVisible(false);
        priceBox_->setVisible(false);
        countBox_->setVisible(false);
        selectedMark_->setVisible(true);
        selectedFrame_->setVisible(true);
        return;
    }
    badge_->setVisible(true);
    selectedMark_->setVisible(false);
    selectedFrame_->setVisible(false);
    const int owned = ItemInventory::count(item);
    // Exactly one of the two boxes is shown: the price at 0 owned, the count from 1 up.
    priceBox_->setVisible(owned < 1);
    countBox_->setVisible(owned >= 1);
    if (owned < 1)
        setLabelText(priceLabel_, std::to_string(ItemInventory::coinPrice(item)));
    else
        setLabelText(countLabel_, std::to_string(owned));
}

void ItemBoosterButton::onTouch(engine::Widget*, engine::TouchEventType type) {
    if (!root_) return;
    if (type == engine::TouchEventType::Began) {
        // Stopped by tag so that a quick press and release do not leave two scale actions pulling
        // at root, while its other actions, such as the timeline, are left alone.
        root_->stopActionByTag(kScaleActionTag);
        root_->runAction(engine::ScaleTo::create(kScaleSeconds, 1.05f))->setTag(kScaleActionTag);
        return;
    }
    // Moves are ignored. Ended and Cancelled both shrink the button back, but only Ended counts as
    // a tap, so a finger that slides off chooses nothing.
    if (type != engine::TouchEventType::Ended && type != engine::TouchEventType::Cancelled) return;
    root_->stopActionByTag(kScaleActionTag);
    root_->runAction(engine::ScaleTo::create(kScaleSeconds, 1.0f))->setTag(kScaleActionTag);
    if (type == engine::TouchEventType::Ended) tapped();
}

void ItemBoosterButton::tapped() {
    // A guide may replay a press on a button that cannot be chosen now.
    if (!touchable_ || !ItemInventory::isUnlocked(item) || ItemInventory::isUnlimitedNow(item)) {
        refresh();
        return;
    }
    playSoundEffect("aad_far_if");
    const bool selected = PreLevelChoice::isSelected(item);
    // Choosing an owned booster only flips the choice; the count goes down later, through useOne.
    if (ItemInventory::count(item) >= 1) {
        PreLevelChoice::setSelected(item, !selected);
    } else if (selected) {
        // Chosen but with none left, the booster can only be dropped. Without this branch the tap
        // would buy another.
        PreLevelChoice::setSelected(item, false);
    } else {
        const int price = ItemInventory::coinPrice(item);
        // A balance equal to the price is enough: 500 coins buy a booster priced 500 and leave 0.
        if (CoinWallet::balance() < price) {
            engine::NotificationCenter::instance().post("show_coins_store");
        } else {
            // Bought and chosen in this frame: the coins and the booster change together.
            PreLevelChoice::setSelected(item, true);
            // The choice is already set here, so a redraw set off by either count change finds the
            // booster chosen. Coins are an inventory item themselves, so the price is taken with a
            // negative count.
            ItemInventory::changeCount(kItemCoins, -price);
            ItemInventory::changeCount(item, 1);
            TC_INFO("booster %d bought for %d coins", static_cast<int>(item), price);
        }
    }
    refresh();
}
