/*
 * Shows what the month's VIP is worth to this player and starts its purchase. Opening reads the
 * reached step count once, splits the VIP reward table at that step with two tallies and turns
 * each into a panel of icons. Every touch goes through one handler, which tells closing, buying
 * and item taps apart by the button's tag. Nothing is granted here: buying only sends a request
 * for the store slot.
 */
#include "game/shop/monthly_vip_offer_layer.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_collection_layer.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kHolderId = 3;
constexpr int kTipId = 171;
constexpr int kCloseId = 5;
constexpr int kBuyId = 276;
constexpr int kNowPanelId = 1168;
constexpr int kLaterPanelId = 1136;
constexpr int kIconLabelId = 37;
// Only taps on items 33 to 36 bring up the tip; the handler lets the other icons' taps pass
// without effect.
constexpr int kFirstTipItem = 33;
constexpr int kLastTipItem = 36;
constexpr float kTipButtonSize = 80;

}  // namespace

// Null when the inventory makes no icon for the item, so callers test the result before adding it.
// An icon without the number label is returned as it is.
engine::Node* MonthlyVipOfferLayer::makeRewardIcon(GameItem item, int n) {
    engine::Node* icon = ItemInventory::makeIcon(item, n, 0, true);
    if (!icon) return nullptr;
    if (engine::Node* label = icon->getChildByName(name(kIconLabelId))) {
        label->setAnchorPoint({0, 0.5f});
        label->setPosition({0, -30});
        label->setScale(1.5f);
    }
    return icon;
}

// Splits the 30 steps at k: with k = 12, now = true sums steps 0 to 11 and now = false sums 12 to
// 29. With k = 0 the first map is empty, with k = 30 the second, so each step lands in exactly one
// of the two.
std::map<int, int> MonthlyVipOfferLayer::tally(int k, bool now) {
    std::map<int, int> sums;
    for (int i = 0; i < MonthlyCollectionLayer::kSteps; ++i) {
        if ((i < k) != now) continue;
        const auto at = static_cast<std::size_t>(i);
        const int item = MonthlyCollectionLayer::vipRewards[at];
        const int count = MonthlyCollectionLayer::vipCounts[at];
        // The bundle never gets a key of its own: a bundle of 5 adds 5 to each of its parts, on
        // top of what other steps give of the same part. A negative item id adds nothing.
        if (item == kItemPercentBundle) {
            for (int part = kItemWinCoinsPercent; part <= kItemStarChestDiscount; ++part) sums[part] += count;
        } else if (item >= 0) {
            sums[item] += count;
        }
    }
    return sums;
}

bool MonthlyVipOfferLayer::init() {
    if (!Layer::init()) return false;
    // It opens over the collection, which goes on with the chain when it closes.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "monthly VIP offer")) return false;
    holder_ = engine::Layout::child(root_, name(kHolderId));
    engine::Node* p = panel_;
    tip_ = engine::Layout::child(holder_, name(kTipId));
    tipLabel_ = tip_ ? engine::Layout::child<engine::Text>(tip_, "Text") : nullptr;
    closeButton_ = engine::Layout::child<engine::Button>(p, name(kCloseId));
    buyButton_ = engine::Layout::child<engine::Button>(holder_, name(kBuyId));
    auto* price = buyButton_ ? engine::Layout::child<engine::Text>(buyButton_, "Text") : nullptr;
    auto* nowLabel = engine::Layout::child<engine::Text>(p, name(248));
    auto* laterLabel = engine::Layout::child<engine::Text>(p, name(431));
    engine::Node* headline = engine::Layout::child(p, name(8));
    auto* headlineText = headline ? engine::Layout::child<engine::Text>(headline, "Text") : nullptr;
    nowPanel_ = engine::Layout::child(p, name(kNowPanelId));
    laterPanel_ = engine::Layout::child(p, name(kLaterPanelId));
    // tip_ and the headline node need no test of their own, since their texts are looked up only
    // through them.
    if (!tipLabel_ || !closeButton_ || !price || !nowLabel || !laterLabel || !headlineText || !nowPanel_ ||
        !laterPanel_) {
        TC_ERROR("monthly VIP offer: the layout lacks a child it needs");
        return false;
    }
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    // At scale 0 the tip can't be seen; showTip grows it and its sequence ends at 0 again.
    tip_->setScale(0);

    const auto handler = static_cast<Handler>(&MonthlyVipOfferLayer::onButtonTouch);
    bindButton(closeButton_, kCloseTag, handler);
    bindButton(buyButton_, kBuyTag, handler);
    setLabelText(price, getStringById(133) + kPrice);
    setLabelTextByIdStyled(nowLabel, 70, 2);
    setLabelTextByIdStyled(laterLabel, 71, 2);
    setLabelTextById(headlineText, 72);
    // The titles: a picture in the first language, a text in the others.
    const bool first = currentLanguageIndex() == 0;
    for (auto [id, text] : {std::pair{1911, 68}, std::pair{1914, 69}}) {
        engine::Node* title = engine::Layout::child(p, name(id));
        if (!title) continue;
        if (auto* label = engine::Layout::child<engine::Text>(title, "Text")) {
            setLabelTextById(label, text);
            label->setVisible(!first);
        }
        if (engine::Node* picture = engine::Layout::child(title, name(1913))) picture->setVisible(first);
    }

    // Read once, so both panels split at the same step and no reward is shown twice or left out
    // between them.
    const int k = MonthlyCollectionLayer::reachedSteps();
    fillPanel(nowPanel_, tally(k, true));
    fillPanel(laterPanel_, tally(k, false));
    return true;
}

// Coins go to the child "Node", everything else to "Node_0" up to "Node_11". The map is sorted by
// key, so the slots fill in ascending item id.
void MonthlyVipOfferLayer::fillPanel(engine::Node* panel, const std::map<int, int>& sums) {
    engine::Node* coinSlot = engine::Layout::child(panel, "Node");
    engine::Node* slots[kSlots] = {};
    for (int i = 0; i < kSlots; ++i) {
        slots[i] = engine::Layout::child(panel, "Node_" + std::to_string(i));
        if (slots[i]) slots[i]->setScale(kSlotScale);
    }
    if (coinSlot) coinSlot->setScale(kSlotScale);
    int next = 0;
    for (const auto& [item, sum] : sums) {
        if (sum <= 0) continue;
        if (item == kItemCoins) {
            engine::Node* icon = coinSlot ? makeRewardIcon(kItemCoins, sum) : nullptr;
            if (icon) coinSlot->addChild(icon);
            continue;
        }
        // More kinds than slots: the first twelve by item id.
        if (next >= kSlots) continue;
        // The slot is used up even when it is missing from the layout or its icon cannot be made;
        // the following items keep their places and are not moved up.
        engine::Node* slot = slots[next++];
        engine::Node* icon = slot ? makeRewardIcon(static_cast<GameItem>(item), sum) : nullptr;
        if (!icon) continue;
        slot->addChild(icon);
        if (engine::Button* tap = engine::Button::create(kTipButtonImage, kTipButtonImage, kTipButtonImage)) {
            // The size of the picture, which the buttons of the stand-in engine do not take from it.
            tap->setContentSize({kTipButtonSize, kTipButtonSize});
            tap->setScaleX(2.0f);
            icon->addChild(tap);
            // Adding 100 keeps item tags clear of the buy range 1 to 99: item 33 becomes 133, and
            // showTip works back from that tag.
            bindButton(tap, kItemTag + item, static_cast<Handler>(&MonthlyVipOfferLayer::onButtonTouch));
        }
    }
}

// One tip serves all icons. Its running sequence is stopped first, otherwise the old one would go
// on shrinking the tip while the new one grows it.
void MonthlyVipOfferLayer::showTip(engine::Widget* button) {
    const int tag = button->getTag();
    stopNodeActions(tip_);
    engine::Node* parent = tip_->getParent();
    if (!parent) return;
    // The button sits inside an icon and the tip elsewhere in the tree, so the point, 20 units
    // above the button in its parent's space, goes through world space into that of the tip's
    // parent.
    const engine::Vec2 anchor = button->getParent()
                                    ? button->getParent()->convertToWorldSpace(button->getPosition() + engine::Vec2{0, 20})
                                    : button->worldPosition();
    tip_->setPosition(parent->convertToNodeSpace(anchor));
    // Tags 133 to 136 give texts 73 to 76. Item 34, tag 134, is the one drawn with style 1.
    setLabelTextByIdStyled(tipLabel_, tag - 60, tag == kItemTag + 34 ? 1 : 2);
    tip_->runAction(engine::Sequence::create({engine::ScaleTo::create(kTipGrowSeconds, 1.0f),
                                              engine::DelayTime::create(kTipHoldSeconds),
                                              engine::ScaleTo::create(kTipGrowSeconds, 0.0f)}));
}

void MonthlyVipOfferLayer::close() {
    if (closing_) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}

void MonthlyVipOfferLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    if (tag == kCloseTag) {
        close();
    } else if (tag >= 1 && tag <= 99) {
        // Once until the delivery removes the offer, so a second press never pays twice.
        if (buyLocked_) return;
        // Set before the request goes out, so a press that follows finds the lock already on. The
        // close button does not look at it and still works during a purchase.
        buyLocked_ = true;
        CoinStore::requestPurchase(MonthlyCollectionLayer::kStoreSlot);
    } else if (tag >= kItemTag + kFirstTipItem && tag <= kItemTag + kLastTipItem) {
        showTip(sender);
    }
}
