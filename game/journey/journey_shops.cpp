/*
 * Sells the journey's two boosts. JourneyBoostShop builds the whole screen; the two shops give it
 * only their layout, caption row, log name and boost, and the store slots follow from the boost. A
 * press on a buy button locks the shop and sends the purchase to the store; the delivery finds the
 * open shop through its static instance and unlocks it. The buttons are set from the lock and from
 * the time the boost can still take, once a second and after each of these steps.
 */
#include "game/journey/journey_shops.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/journey/journey_board_view.h"
#include "game/journey/journey_screens.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

constexpr int kHolderId = 3;
constexpr int kPanelId = 1194;
constexpr int kCloseId = 5;
constexpr int kTitlePictureId = 8;
constexpr int kTitleId = 221;
constexpr int kCaptionId = 1198;
constexpr int kNoteId = 1253;
constexpr int kOfferPrefixId = 792;
constexpr int kBuyButtonId = 276;
constexpr int kOfferCaptionHolderId = 1256;
constexpr int kOfferCaptionId = 222;
constexpr uint8_t kDimAlpha = 200;
constexpr int kOpenTo = 20;

// Reusing the shop already on parent keeps the purchase lock it holds; a second one beside it
// would start unlocked.
template <class Shop>
Shop* openShopOnce(engine::Node* parent, const std::string& shopName) {
    if (!parent) return nullptr;
    if (auto* shown = parent->getChildByName<Shop>(shopName)) return shown;
    Shop* shop = Shop::create();
    if (shop) parent->addChild(shop, 0, shopName);
    return shop;
}

}  // namespace

// Asks virtuals for the layout, caption and boost, so it must run on the finished object; a base
// constructor could not reach the shop's own answers.
bool JourneyBoostShop::init() {
    if (!Layer::init()) return false;
    what_ = what();
    PopupLayout layout;
    if (!loadPopupLayout(name(layoutId()), what(), layout)) return false;
    engine::Node* holder = engine::Layout::child(layout.root, name(kHolderId));
    engine::Node* panel = holder ? engine::Layout::child(holder, name(kPanelId)) : nullptr;
    // Checked before openPopupLayout, so a layout without its panel fails before it is opened.
    if (!panel) {
        TC_ERROR("%s: the layout has no panel", what());
        return false;
    }
    openPopupLayout(this, layout, kDimAlpha, 0, kOpenTo);
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;

    const auto handler = static_cast<Handler>(&JourneyBoostShop::onButtonTouch);
    closeButton_ = engine::Layout::child<engine::Button>(holder, name(kCloseId));
    bindButton(closeButton_, 0, handler);
    titlePicture_ = engine::Layout::child(panel_, name(kTitlePictureId));
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    // The language at index 0 has its title in the picture; the others hide that and show the
    // text.
    const bool first = currentLanguageIndex() == 0;
    if (titlePicture_) titlePicture_->setVisible(first);
    if (title_) {
        setLabelText(title_, row(kTitleRow));
        title_->setVisible(!first);
    }
    caption_ = engine::Layout::child<engine::Text>(panel_, name(kCaptionId));
    if (caption_) setLabelTextStyled(caption_, row(captionRow()), kCaptionTextStyle);
    note_ = engine::Layout::child<engine::Text>(panel_, name(kNoteId));
    if (note_) setLabelText(note_, row(kNoteRow));
    for (int i = 0; i < kOfferCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        engine::Node* offer = engine::Layout::child(panel_, TextFormatter::numbered(name(kOfferPrefixId).c_str(), i));
        if (!offer) continue;
        buyButtons_[at] = engine::Layout::child<engine::Button>(offer, name(kBuyButtonId));
        // Tag 0 belongs to the close button, so the offers start at 1.
        bindButton(buyButtons_[at], i + 1, handler);
        engine::Node* captionHolder = engine::Layout::child(offer, name(kOfferCaptionHolderId));
        captions_[at] =
            captionHolder ? engine::Layout::child<engine::Text>(captionHolder, name(kOfferCaptionId)) : nullptr;
        if (captions_[at]) setLabelText(captions_[at], row(kOfferRow));
    }
    refreshBuyButtons();
    // The boost's time runs out as the shop stays open, so a purchase can come to fit again.
    schedule([this](float) { refreshBuyButtons(); }, kRefreshSeconds, "journey_shop_buttons");
    return true;
}

void JourneyBoostShop::refreshBuyButtons() {
    const bool on = !buyLocked_ && !closing_ && JourneyState::canBuyBoost(boost());
    for (engine::Button* button : buyButtons_) {
        if (!button) continue;
        button->setEnabled(on);
        button->setBright(on);
    }
}

void JourneyBoostShop::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    // Closing comes before the look at the lock, so the player can leave while a purchase is on
    // its way.
    if (tag == 0) {
        closePopup();
        playSoundEffect("aad_abs_ghost");
        return;
    }
    if (tag < 1 || tag > kOfferCount) return;
    if (buyLocked_) {
        TC_INFO("%s: a purchase is on its way; offer %d waits", what(), tag);
        return;
    }
    // The buttons are set only once a second, so a press can land on one that is out of date; the
    // limit is asked again here.
    if (!JourneyState::canBuyBoost(boost())) {
        TC_INFO("%s: the boost holds all the time it can show; offer %d waits", what(), tag);
        refreshBuyButtons();
        return;
    }
    // Locked before the request, so that a delivery arriving within the call would not have its
    // unlock overwritten.
    buyLocked_ = true;
    playSoundEffect("aad_far_if");
    CoinStore::requestPurchase(storeSlot(tag - 1));
    refreshBuyButtons();
}

// The buttons may stay off after the unlock, when the time just bought leaves no room for more.
void JourneyBoostShop::onPurchaseDelivered() {
    buyLocked_ = false;
    refreshBuyButtons();
}

// --- the two shops

bool LayerAsiaJourneyShopSuperDice::init() {
    if (!JourneyBoostShop::init()) return false;
    // Set only after init succeeded, so the delivery cannot find a half-built shop.
    instance = this;
    return true;
}

LayerAsiaJourneyShopSuperDice::~LayerAsiaJourneyShopSuperDice() {
    // A newer shop may have taken instance over; it must not lose its pointer when the older one
    // goes.
    if (instance == this) instance = nullptr;
}

LayerAsiaJourneyShopSuperDice* LayerAsiaJourneyShopSuperDice::open(engine::Node* parent) {
    return openShopOnce<LayerAsiaJourneyShopSuperDice>(parent, kJourneySuperDiceShopName);
}

bool JourneyExtraCoinsShop::init() {
    if (!JourneyBoostShop::init()) return false;
    instance = this;
    return true;
}

JourneyExtraCoinsShop::~JourneyExtraCoinsShop() {
    if (instance == this) instance = nullptr;
}

JourneyExtraCoinsShop* JourneyExtraCoinsShop::open(engine::Node* parent) {
    return openShopOnce<JourneyExtraCoinsShop>(parent, name(kNameId));
}

bool openJourneyBoostShop(engine::Node* parent) {
    if (!parent) return false;
    JourneyBoardView* board = findJourneyBoard(parent);
    // Also true when the shop was open already. Without a board the choice falls to the super
    // die's shop.
    if (board && board->extraCoinsIconVisible()) return JourneyExtraCoinsShop::open(parent) != nullptr;
    return LayerAsiaJourneyShopSuperDice::open(parent) != nullptr;
}
