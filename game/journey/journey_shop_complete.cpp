/*
 * Delivers a paid journey boost and shows what came with it. The registered deliveries send a
 * store slot to deliverOffer, which finds it in the offer table, grants the goods, the boost time
 * and the follow-up dice, and then opens a popup. The slot travels to that popup in its class's
 * static buyIndex, as a message number that initFor turns back into a row of the same table. The
 * popup's button then puts the dice popup in its place.
 */
#include "game/journey/journey_shop_complete.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_board_view.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_shops.h"
#include "game/map/purchase_delivery.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

constexpr int kTitleId = 221;
constexpr int kButtonId = 7;
constexpr int kTextId = 232;
constexpr int kCloseId = 5;
constexpr int kDicePictureId = 1149;
constexpr int kPictureSlotPrefixId = 1377;
constexpr int kEffectLabelDy = 1;
// Offers of four goods fill the last four picture slots.
constexpr int kWideOfferFirstSlot = 3;

using Boost = JourneyState::Boost;

// The delivery and the popups read the same table, so the goods shown are the goods granted. It is
// built on the first call and lives until the program ends, so offerOf may hand out pointers into
// it and a popup may keep one. The follow-up dice are not listed: slot 40 lists 5 dice and gives
// 10 with them.
const std::vector<JourneyBoostOffer>& offers() {
    static const std::vector<JourneyBoostOffer> list = {
        {40, Boost::ExtraCoins, {{kItemHint, 5}, {kItemRocket, 3}, {kItemJourneyDice, 5}}},
        {41, Boost::ExtraCoins, {{kItemShuffle, 4}, {kItemLightning, 4}, {kItemJourneyDice, 9}}},
        {42, Boost::ExtraCoins, {{kItemShuffle, 5}, {kItemRocket, 5}, {kItemPreLevel6, 5}, {kItemJourneyDice, 15}}},
        {43, Boost::SuperDice, {{kItemPreLevel4, 2}, {kItemRocket, 2}, {kItemJourneyDice, 6}}},
        {44, Boost::SuperDice, {{kItemShuffle, 3}, {kItemLightning, 3}, {kItemJourneyDice, 12}}},
        // The picture shows what is granted.
        {45, Boost::SuperDice, {{kItemShuffle, 5}, {kItemRocket, 4}, {kItemLightning, 5}, {kItemJourneyDice, 20}}},
    };
    return list;
}

}  // namespace

const JourneyBoostOffer* JourneyBoostComplete::offerOf(int slot) {
    for (const JourneyBoostOffer& offer : offers())
        if (offer.slot == slot) return &offer;
    return nullptr;
}

bool JourneyBoostComplete::initFor(int layoutId, int textRow, int message, int firstMessage, const char* what) {
    if (!Layer::init()) return false;
    // It hands over to the dice popup as it closes, over whatever screen is open.
    postsCheckOnClose_ = false;
    if (!openEventLayout(layoutId, what)) return false;
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    if (title_) setLabelText(title_, row(kTitleRow));
    closeButton_ = bindPanelButton(kButtonId, 0, static_cast<Handler>(&JourneyBoostComplete::onButtonTouch));
    buttonLabel_ = closeButton_ ? engine::Layout::child<engine::Text>(closeButton_, "Text") : nullptr;
    if (buttonLabel_) setLabelTextById(buttonLabel_, kButtonTextId);
    text_ = engine::Layout::child<engine::Text>(panel_, name(kTextId));
    if (text_) setLabelText(text_, row(textRow));
    for (int i = 0; i < kPictureSlots; ++i) {
        engine::Node* slot =
            engine::Layout::child(panel_, TextFormatter::numbered(name(kPictureSlotPrefixId).c_str(), i));
        slots_[static_cast<std::size_t>(i)] = slot;
        if (slot) slot->setScale(kPictureScale);
    }
    // Message 92 in the extra coins popup gives index 2. The other shop's messages fall outside
    // the bound: 93 would give 3 here.
    const int offerIndex = message - firstMessage;
    if (offerIndex < 0 || offerIndex >= JourneyBoostShop::kOfferCount) {
        TC_WARN("%s: no offer of message %d; no goods shown", what, message);
        // True keeps the popup without goods, so its button still leads to the dice popup.
        return true;
    }
    // A message is its slot plus 50, and this undoes it: 90 - 50 + 2 is slot 42.
    offer_ = offerOf(firstMessage - kMessageOfSlotZero + offerIndex);
    if (!offer_) return true;
    // Three goods take slots 0..2 and four take slots 3..6.
    const int first = offer_->goods.size() > 3 ? kWideOfferFirstSlot : 0;
    int at = first;
    for (const auto& [item, count] : offer_->goods) {
        // The index moves on even when a slot is absent, so the goods after it keep their own
        // places.
        engine::Node* slot = pictureSlot(at++);
        if (!slot) continue;
        if (engine::Node* effect = ItemInventory::makeRewardEffect(item, count, kEffectLabelDy, true, false))
            slot->addChild(effect);
    }
    return true;
}

void JourneyBoostComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // Set before the delay starts, so a second release during the closing animation does not queue
    // another dice popup.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    runAfterDelay(
        this,
        [this] {
            // The parent is read while this popup is still on it; after removeFromParent there
            // would be nothing to add the dice popup to. The name check keeps a single dice popup
            // there when two purchases close one after the other.
            engine::Node* parent = getParent();
            if (parent && !parent->getChildByName(LayerAsiaJourneyShopCompleteDice::kNodeName)) {
                if (LayerAsiaJourneyShopCompleteDice* dice = LayerAsiaJourneyShopCompleteDice::create())
                    parent->addChild(dice, 0, LayerAsiaJourneyShopCompleteDice::kNodeName);
            }
            removeFromParent();
        },
        kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

// create() takes no arguments, so the offer comes in through buyIndex, which must be set before
// this runs.
bool LayerAsiaJourneyShopExtraCoinsComplete::init() {
    return initFor(kLayoutId, kTextRow, buyIndex, kFirstExtraCoinsMessage, "journey extra coins purchase");
}

bool LayerAsiaJourneyShopSuperDiceComplete::init() {
    return initFor(kLayoutId, kTextRow, buyIndex, kFirstSuperDiceMessage, "journey super die purchase");
}

// --- the dice popup

bool LayerAsiaJourneyShopCompleteDice::init() {
    if (!Layer::init()) return false;
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "journey purchase dice")) return false;
    const auto handler = static_cast<Handler>(&LayerAsiaJourneyShopCompleteDice::onButtonTouch);
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    if (title_) setLabelText(title_, row(JourneyBoostComplete::kTitleRow));
    okButton_ = bindPanelButton(kButtonId, 0, handler);
    buttonLabel_ = okButton_ ? engine::Layout::child<engine::Text>(okButton_, "Text") : nullptr;
    if (buttonLabel_) setLabelTextById(buttonLabel_, JourneyBoostComplete::kButtonTextId);
    dicePicture_ = engine::Layout::child<engine::Sprite>(panel_, name(kDicePictureId));
    // Looked up once, as the popup opens: the picture does not change back if the time runs out
    // meanwhile.
    if (dicePicture_ && JourneyState::superDiceSecondsLeft() > 0) dicePicture_->setSpriteFrame(kSuperDicePicture);
    text_ = engine::Layout::child<engine::Text>(panel_, name(kTextId));
    if (text_) setLabelText(text_, row(kTextRow));
    closeButton_ = bindPanelButton(kCloseId, 0, handler);
    return true;
}

void LayerAsiaJourneyShopCompleteDice::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}

// --- the delivery

namespace {

// Returns the text of what was granted; a slot outside the table grants nothing and returns an
// empty text.
std::string deliverOffer(engine::Scene& scene, int slot) {
    const JourneyBoostOffer* offer = JourneyBoostComplete::offerOf(slot);
    if (!offer) return {};
    std::string granted;
    for (const auto& [item, count] : offer->goods)
        granted = delivery::joined(granted, delivery::grantItems({{item, count}}));
    // The time is added before the shop sets its buttons again below, since they depend on whether
    // one more purchase still fits.
    const bool superDie = offer->boost == Boost::SuperDice;
    if (superDie)
        JourneyState::addSuperDiceTime();
    else
        JourneyState::addExtraCoinsTime();
    granted = delivery::joined(granted, superDie ? "1800 s of super die" : "1800 s of extra coins");
    granted =
        delivery::joined(granted, delivery::grantItems({{kItemJourneyDice, JourneyBoostComplete::kFollowUpDice}}));

    engine::Node* popup = nullptr;
    const char* popupName = nullptr;
    if (superDie) {
        LayerAsiaJourneyShopSuperDiceComplete::buyIndex = JourneyBoostComplete::kMessageOfSlotZero + slot;
        popup = LayerAsiaJourneyShopSuperDiceComplete::create();
        popupName = LayerAsiaJourneyShopSuperDiceComplete::kNodeName;
    } else {
        LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = JourneyBoostComplete::kMessageOfSlotZero + slot;
        popup = LayerAsiaJourneyShopExtraCoinsComplete::create();
        popupName = LayerAsiaJourneyShopExtraCoinsComplete::kNodeName;
    }
    delivery::showPopup(scene, popup, 0, popupName, slot, "journey boost purchase");

    JourneyBoardView* board = findJourneyBoard(&scene);
    if (superDie) {
        if (board) board->refresh();
        if (LayerAsiaJourneyShopSuperDice* shop = LayerAsiaJourneyShopSuperDice::instance) shop->onPurchaseDelivered();
    } else {
        if (board) board->showExtraCoinsOnCells();
        if (JourneyExtraCoinsShop* shop = JourneyExtraCoinsShop::instance) shop->onPurchaseDelivered();
        // The extra coins shop is taken down after its purchase, while the super die shop stays
        // open.
        delivery::removeScreen(scene, JourneyExtraCoinsShop::kNameId);
    }
    return granted;
}

}  // namespace

// Both entries share one function because the offer's own boost, not the place, decides which time
// is added. A slot listed here but absent from the offer table would deliver nothing.
void registerJourneyBoostDelivery() {
    PurchaseDelivery coins;
    coins.place = DeliveryPlace::JourneyCoins;
    coins.slots = {40, 41, 42};
    coins.deliver = deliverOffer;
    addPurchaseDelivery(coins);

    PurchaseDelivery dice;
    dice.place = DeliveryPlace::JourneyDice;
    dice.slots = {43, 44, 45};
    dice.deliver = deliverOffer;
    addPurchaseDelivery(dice);
}
