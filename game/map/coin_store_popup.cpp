/*
 * Shows six coin packs with their prices and sends a purchase when one is pressed, without
 * crediting anything itself. The coins come through deliverCoinPack, which
 * registerCoinPackDelivery puts in the purchase delivery table. It grants them, unlocks the pack
 * in an open store and shows a message with the amount. One pack number, 1 to 6, runs through all
 * of this as button tag, purchase number, delivery slot and key to the coin and price tables.
 */
#include "game/map/coin_store_popup.h"

#include <array>
#include <cstdio>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/purchase_delivery.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/message_popup_layer.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

constexpr int kContent = 3;
constexpr int kPanel = 4;
constexpr int kPackList = 2385;
constexpr int kTitle = 8;
constexpr int kBalance = 95;
constexpr int kPackPrefix = 792;
constexpr int kBuyButton = 276;
constexpr int kPrice = 11;
constexpr int kCoins = 30;
constexpr int kCloseGroup = 2392;
constexpr int kCloseButton = 5;
// A text id for setLabelTextById, unlike the ids above it, which go through name() to find layout
// nodes.
constexpr int kTitleText = 14;
constexpr int kCloseTag = 0;
// The 20 closing frames, 80 to 100, take this long at 60 frames a second; change the two together.
constexpr float kCloseSeconds = 0.33333334f;

// The message popup of a delivered pack.
constexpr int kBoughtTitleText = 17;
constexpr int kBoughtBodyText = 0;
constexpr int kBoughtButtonText = 3;
constexpr int kBoughtPopupZ = 10;

// Both tables are indexed by pack number minus one, so pack 3 is entry 2: 100000 coins shown at
// 9.99. An edit must keep their order in step. The prices here only feed the label, as the
// purchase request carries just the pack number.
constexpr std::array<int, CoinStorePopup::kPacks> kPackCoins = {15000, 50000, 100000, 220000, 600000, 1500000};
constexpr std::array<float, CoinStorePopup::kPacks> kPackPrices = {1.99f, 5.99f, 9.99f, 19.99f, 49.99f, 99.99f};

std::string name(int id) { return getNameTableString(id); }

bool isPack(int pack) { return pack >= 1 && pack <= CoinStorePopup::kPacks; }

// The grant comes before packDelivered, so the balance redrawn there is read after the coins were
// granted. With no store open the cast gives null and only that redraw is skipped; the grant and
// the message do not depend on it.
std::string deliverCoinPack(engine::Scene& scene, int slot) {
    const int coins = CoinStorePopup::packCoins(slot);
    const std::string granted = delivery::grantCoins(coins);
    if (auto* store = dynamic_cast<CoinStorePopup*>(delivery::openScreen(scene, CoinStorePopup::kNodeNameId)))
        store->packDelivered(slot);
    MessagePopupLayer* popup = MessagePopupLayer::create(CoinStorePopup::kBoughtPopupLayout, kBoughtTitleText,
                                                         kBoughtBodyText, kBoughtButtonText, 1);
    if (popup && popup->bodyLabel()) {
        // Replaces the body text given at creation with the bare amount, so pack 2 reads 50000
        // here while the store groups the digits.
        popup->bodyLabel()->setString(std::to_string(coins));
        popup->bodyLabel()->setScale(1.0f);
    }
    delivery::showPopup(scene, popup, kBoughtPopupZ, "", slot, "coin message popup");
    return granted;
}

}  // namespace

int CoinStorePopup::packCoins(int pack) { return isPack(pack) ? kPackCoins[static_cast<std::size_t>(pack - 1)] : 0; }

std::string CoinStorePopup::priceText(int pack) {
    if (!isPack(pack)) return "";
    char digits[32];
    // Two decimals also hide the float's rounding error: 1.99f is not exactly 1.99 but prints as
    // "$1.99".
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(kPackPrices[static_cast<std::size_t>(pack - 1)]));
    std::string text = "$";
    text += digits;
    return text;
}

bool CoinStorePopup::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "coin store", layout)) return false;
    engine::Node* panel =
        engine::Layout::childByPath(layout.root, name(kContent) + "/" + name(kPanel) + "/" + name(kPackList));
    auto* title = panel ? engine::Layout::child<engine::Text>(panel, name(kTitle)) : nullptr;
    balance_ = panel ? engine::Layout::child<engine::Text>(panel, name(kBalance)) : nullptr;
    engine::Node* closeGroup = panel ? engine::Layout::child(panel, name(kCloseGroup)) : nullptr;
    auto* closeButton = closeGroup ? engine::Layout::child<engine::Button>(closeGroup, name(kCloseButton)) : nullptr;
    struct Pack {
        engine::Button* buy = nullptr;
        engine::Text* price = nullptr;
        engine::Text* coins = nullptr;
    };
    std::array<Pack, kPacks> packs;
    // A missing panel leaves title null, so complete starts false and the loop never looks for
    // packs under a null node. The loop also stops at the first pack that lacks a button, price or
    // coin label.
    bool complete = title && balance_ && closeButton;
    for (int n = 1; n <= kPacks && complete; ++n) {
        // Pack nodes share one name prefix followed by their number, so the layout must number
        // them from 1 to 6.
        std::string packName = name(kPackPrefix);
        packName += std::to_string(n);
        engine::Node* node = engine::Layout::child(panel, packName);
        Pack& pack = packs[static_cast<std::size_t>(n - 1)];
        pack.buy = node ? engine::Layout::child<engine::Button>(node, name(kBuyButton)) : nullptr;
        pack.price = node ? engine::Layout::child<engine::Text>(node, name(kPrice)) : nullptr;
        pack.coins = node ? engine::Layout::child<engine::Text>(node, name(kCoins)) : nullptr;
        complete = pack.buy && pack.price && pack.coins;
    }
    // Checked before the layout is opened on this popup and before any button is bound, so a
    // failed init leaves no half-built store. Clearing balance_ makes refreshBalance do nothing
    // afterwards.
    if (!complete) {
        TC_ERROR("coin store: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        balance_ = nullptr;
        return false;
    }
    timeline_ = layout.timeline;
    openPopupLayout(this, layout, 200, 0, 35);

    setLabelTextById(title, kTitleText);
    refreshBalance();
    auto bind = [this](engine::Button* button, int tag) {
        // The tag is all that onButtonTouch has to tell the buttons apart, since they share one
        // listener.
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    };
    for (int n = 1; n <= kPacks; ++n) {
        const Pack& pack = packs[static_cast<std::size_t>(n - 1)];
        bind(pack.buy, n);
        setLabelText(pack.price, priceText(n));
        setLabelText(pack.coins, TextFormatter::formatNumber(packCoins(n)));
    }
    bind(closeButton, kCloseTag);
    return true;
}

void CoinStorePopup::refreshBalance() {
    if (balance_) setLabelText(balance_, TextFormatter::formatNumber(CoinWallet::balance()));
}

void CoinStorePopup::packDelivered(int pack) {
    // The lock array has one entry more than there are packs and is indexed by the pack number
    // itself, leaving entry 0 unused; the coin and price tables subtract one instead.
    if (isPack(pack)) packLocked_[static_cast<std::size_t>(pack)] = false;
    refreshBalance();
}

void CoinStorePopup::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Once closing, the popup takes no press.
    if (closing_ || !buttonReleased(button, type)) return;
    const int tag = button->getTag();
    // The close tag, 0, lies outside the pack range, so the two branches cannot meet.
    if (isPack(tag)) {
        // A pack sent stays locked until it is delivered, so a double press never pays twice; the
        // popup stays open: the coins and the new balance come with the delivery.
        if (packLocked_[static_cast<std::size_t>(tag)]) return;
        // Locked before the request goes out, so a delivery that arrived during the call would
        // still find the lock set and clear it.
        packLocked_[static_cast<std::size_t>(tag)] = true;
        playSoundEffect("aad_far_if");
        CoinStore::requestPurchase(tag);
    } else if (tag == kCloseTag) {
        close();
    }
}

void CoinStorePopup::close() {
    // Set first, so presses are ignored while the closing frames play and the popup waits for its
    // removal.
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

void registerCoinPackDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::CoinPacks;
    // These must match the pack numbers used as button tags. Another pack needs its number here as
    // well as a larger kPacks, an entry in both tables and a node in the layout.
    entry.slots = {1, 2, 3, 4, 5, 6};
    entry.firstOnly = true;
    entry.deliver = deliverCoinPack;
    addPurchaseDelivery(entry);
}
