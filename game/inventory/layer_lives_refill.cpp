/*
 * Sells a full set of lives for one refill item or, when none is owned, for coins. refresh runs
 * once a second: it advances the lives clock and shows either the item group or the coin group, by
 * the same item count that refill later checks. Both buttons share onTouch, which tells them apart
 * by tag. closing_ is set by a finished refill and by the close button, and from then on presses
 * are ignored.
 */
#include "game/inventory/layer_lives_refill.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/message_popup_layer.h"
#include "game/services/text_service.h"

namespace {

// Ids given to this are names of layout nodes; the text ids below are a separate numbering, so
// equal numbers in the two have nothing to do with each other.
std::string name(int id) { return getNameTableString(id); }

constexpr int kHeadingTextId = 1;
constexpr int kInfoTextId = 5;
constexpr int kRefillTextId = 6;
constexpr int kItemsLeftTextId = 15;
constexpr int kDoneTitleTextId = 8;
constexpr int kDoneBodyTextId = 0;
constexpr int kDoneButtonTextId = 3;
constexpr int kDoneBodyStyle = 1;

}  // namespace

bool LayerLivesRefill::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout popup;
    if (!loadPopupLayout(file, "lives refill popup", popup)) return false;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(kContentId) + "/" + name(kPanelId));
    clock_ = engine::Layout::child<engine::Text>(panel, name(kClockId));
    heading_ = engine::Layout::child<engine::Text>(panel, name(kHeadingId));
    lives_ = engine::Layout::child<engine::Text>(panel, name(kLivesId));
    engine::Node* infoBox = engine::Layout::child(panel, name(kInfoId));
    // Two steps, as the text sits inside a box; a missing box leaves info_ null and is caught by
    // the common check below.
    info_ = infoBox ? engine::Layout::child<engine::Text>(infoBox, "Text") : nullptr;
    itemGroup_ = engine::Layout::child(panel, name(kItemGroupId));
    itemCount_ = itemGroup_ ? engine::Layout::child<engine::Text>(itemGroup_, name(kItemCountId)) : nullptr;
    coinGroup_ = engine::Layout::child(panel, name(kCoinGroupId));
    coinPrice_ = coinGroup_ ? engine::Layout::child<engine::Text>(coinGroup_, name(kCoinPriceId)) : nullptr;
    closeButton_ = engine::Layout::child<engine::Button>(panel, name(kCloseButtonId));
    refillButton_ = engine::Layout::child<engine::Button>(panel, name(kRefillButtonId));
    engine::Text* refillText = refillButton_ ? refillButton_->getTitleRenderer() : nullptr;
    // The item and coin groups need no check of their own: their labels are null when the group is
    // missing. refillText covers the refill button in the same way.
    if (!clock_ || !heading_ || !lives_ || !info_ || !itemCount_ || !coinPrice_ || !closeButton_ || !refillText) {
        TC_ERROR("lives refill popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    timeline_ = popup.timeline;
    // The sound, the layout raised on a tall screen, the dimming and the opening frames.
    openPopupLayout(this, popup, 200, 0, 20);

    setLabelTextById(info_, kInfoTextId);
    setLabelTextById(refillText, kRefillTextId);
    // The tags have to be set before a touch arrives, since onTouch treats every tag other than
    // kCloseTag as the refill button.
    closeButton_->setTag(kCloseTag);
    refillButton_->setTag(kRefillTag);
    for (engine::Button* button : {closeButton_, refillButton_}) {
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    }

    // Fills the labels and picks the item or coin group at once; the schedule below would leave
    // the layout's own texts standing for the first second.
    refresh();
    schedule([this](float) { refresh(); }, 1.0f, "lives_refill_refresh");
    return true;
}

void LayerLivesRefill::refresh() {
    // refresh is of use only after init has bound the labels; without the clock label it does
    // nothing.
    if (!clock_) return;
    setLabelTextById(heading_, kHeadingTextId);
    // With no countdown the clock keeps what it showed last.
    const int toNextLife = LayerLives::regenerate();
    if (toNextLife >= 0) setLabelText(clock_, formatClockShort(toNextLife));
    setLabelText(lives_, std::to_string(LayerLives::count()));
    const int items = ItemInventory::count(kItemLivesRefill);
    std::string itemText = std::to_string(items);
    itemText += " ";
    itemText += getStringById(kItemsLeftTextId);
    setLabelText(itemCount_, itemText);
    setLabelText(coinPrice_, std::to_string(kPriceCoins));
    // The two conditions are opposites, so exactly one group shows: with 1 item the item group,
    // with 0 the price in coins.
    itemGroup_->setVisible(items > 0);
    coinGroup_->setVisible(items < 1);
}

void LayerLivesRefill::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // After a refill or a close the popup stays for its closing frames; closing_ stops a press in
    // that time from paying again or closing twice.
    if (!buttonReleased(sender, type) || closing_) return;
    if (sender->getTag() == kCloseTag)
        close();
    else
        refill();
}

void LayerLivesRefill::refill() {
    // An owned item goes first: coins are looked at only when there is none, and a balance equal
    // to the price is enough.
    if (ItemInventory::count(kItemLivesRefill) < 1) {
        if (CoinWallet::balance() < kPriceCoins) {
            // Nothing is spent; the popup stays, so the player can refill after buying coins.
            engine::NotificationCenter::instance().post("show_coins_store");
            return;
        }
        CoinWallet::add(-kPriceCoins);
    }
    // Paid and refilled in this frame; the popup takes no second press.
    ItemInventory::changeCount(kItemLivesRefill, -1);
    // Set only after the payment is settled. The early return above leaves it false, so the
    // buttons go on working after the store was asked for.
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    closeChainPopupAfter(this, kCloseSeconds);
    // Stores the full count at once, without waiting for the closing frames, so displays that read
    // it in the meantime already show 5.
    LayerLives::setCount(LayerLives::kMaxLives);
    TC_INFO("lives refilled");
    // The message goes on the parent, because this popup is about to go and would take a child of
    // its own with it. Without a parent no message is made, but the refill stands.
    engine::Node* parent = getParent();
    MessagePopupLayer* done = parent ? MessagePopupLayer::create(kDoneLayout, kDoneTitleTextId, kDoneBodyTextId,
                                                                 kDoneButtonTextId, kDoneBodyStyle)
                                     : nullptr;
    if (done)
        parent->addChild(done, kDoneZOrder);
    else
        TC_WARN("lives refill popup: the message of full lives could not be shown");
}

void LayerLivesRefill::close() {
    // The same closing as after a refill, with the same frames and delay, but nothing is paid and
    // the lives stay as they are.
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    closeChainPopupAfter(this, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}
