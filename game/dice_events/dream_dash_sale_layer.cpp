/*
 * Shows three paid offers and sends the purchase of the one pressed. init() fills the bubbles from
 * the tables of counts and prices and publishes the layer through instance. A press on a buy
 * button sets buyLocked_ and requests the store slot; the delivery code later finds the layer
 * through instance and calls onPurchaseDelivered() to unlock it.
 */
#include "game/dice_events/dream_dash_sale_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

std::string numbered(const char* prefix, int n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

constexpr int kPanelId = 287;
constexpr int kCloseId = 296;
constexpr int kBuyButtonId = 444;
constexpr const char* kPriceName = "mub_1";
// Column k here matches column k of offerCounts. The last label is used by the third offer alone,
// as the other two have a count of 0 there.
constexpr int kCountIds[DreamDashSaleLayer::kLabelCount] = {302, 440, 441, 448};
constexpr int kRibbonId = 446;
constexpr int kTitleId = 347;
constexpr int kTitlePictureId = 449;

}  // namespace

std::string DreamDashSaleLayer::priceText(int offer) {
    std::string text = "$ ";
    // An offer out of range shows the first price: priceText(1) gives "$ 7.99", priceText(5) gives
    // "$ 3.99".
    text += engine::formatText("%.2f", offerPrices[offer >= 0 && offer < kOfferCount ? offer : 0]);
    return text;
}

bool DreamDashSaleLayer::init() {
    if (!Layer::init()) return false;
    if (!openDreamLayout(kLayoutId, kBackdropAlpha, false, kPanelId, "dream dash offers")) return false;
    const auto handler = static_cast<Handler>(&DreamDashSaleLayer::onButtonTouch);
    closeButton_ = bindDreamButton(panel_, kCloseId, kCloseTag, handler);
    for (int i = 0; i < kOfferCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        engine::Node* bubble = engine::Layout::child(panel_, numbered("bubble_", i + 1));
        bubbles_[at] = bubble;
        // A missing bubble leaves its labels and button null, and the accessors then return null
        // for that offer.
        if (!bubble) continue;
        for (int k = 0; k < kLabelCount; ++k) {
            const int count = offerCounts[i][k];
            if (count <= 0) continue;
            engine::Text* label = engine::Layout::child<engine::Text>(bubble, name(kCountIds[k]));
            counts_[at][static_cast<std::size_t>(k)] = label;
            setLabelText(label, numbered("X", count));
        }
        // The tag is the offer's index, which onButtonTouch() turns back into a store slot.
        buyButtons_[at] = bindDreamButton(bubble, kBuyButtonId, i, handler);
        prices_[at] = buyButtons_[at] ? engine::Layout::child<engine::Text>(buyButtons_[at], kPriceName) : nullptr;
        setLabelText(prices_[at], priceText(i));
        if (engine::Node* collected = engine::Layout::child(bubble, numbered("collect_tool_", i + 1)))
            collected->setVisible(false);
    }
    if (engine::Node* ribbon = engine::Layout::child(panel_, name(kRibbonId))) ribbon->setVisible(false);
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    picture_ = engine::Layout::child(panel_, name(kTitlePictureId));
    // Language index 0 shows the title as a picture; the others show the text. Just one of the two
    // is visible.
    const bool first = currentLanguageIndex() == 0;
    if (title_) {
        setLabelTextById(title_, kTitleTextId);
        title_->setVisible(!first);
    }
    if (picture_) picture_->setVisible(first);
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    // Set last, so a layer whose layout failed to open is never published.
    instance = this;
    return true;
}

DreamDashSaleLayer::~DreamDashSaleLayer() {
    // Another layer may have replaced this one in instance, and its pointer must survive this
    // destructor.
    if (instance == this) instance = nullptr;
}

void DreamDashSaleLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    const int tag = sender->getTag();
    if (tag == kCloseTag) {
        closeDreamPopup(sender, kSaleCloseFrom, kSaleCloseTo, kSaleCloseSeconds);
        return;
    }
    if (tag < 0 || tag >= kOfferCount) return;
    // The close tag is handled above this check, so the layer can still be closed while a purchase
    // is pending.
    if (buyLocked_) {
        TC_INFO("dream dash offers: a purchase is on its way; offer %d waits", tag + 1);
        return;
    }
    // The lock comes before the request, so a delivery made within that call would still end with
    // the buttons unlocked. Tag 2 requests slot 22.
    buyLocked_ = true;
    playSoundEffect("aad_far_if");
    CoinStore::requestPurchase(kFirstSlot + tag);
}

void DreamDashSaleLayer::onPurchaseDelivered() { buyLocked_ = false; }
