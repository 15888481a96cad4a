/*
 * Shows the rewards of a paid train and registers the delivery that grants them. deliverTrain
 * settles the purchase, asks for the sale layer and then shows the popup with the granted train;
 * the popup's close tells that layer, if it is there, to let the train depart. init reads the
 * cargo only from the train it is handed, so the icons match the grant even when the layer's own
 * train has changed since.
 */
#include "game/shop/layer_sale_treasure_express_complete.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/map/purchase_delivery.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using L = TreasureExpressLayer;

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(LayerSaleTreasureExpressComplete::kTextTable, n); }

constexpr int kCloseId = 5;
constexpr int kTitlePictureId = 8;
constexpr int kTitleTextId = 221;
constexpr int kTextId = 232;
constexpr int kIconHolderId = 936;
// A text id for setLabelTextById, unlike the ids above, which name children of the layout.
constexpr int kCloseTextId = 3;
// These two are rows of kTextTable, read through row().
constexpr int kTitleRow = 13;
constexpr int kTextRow = 10;

}  // namespace

bool LayerSaleTreasureExpressComplete::init(const TreasureExpressLayer::Train& train) {
    if (!Layer::init()) return false;
    // It opens on whatever screen was open when the payment arrived.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "treasure express completion")) return false;
    closeButton_ = engine::Layout::child<engine::Button>(panel_, name(kCloseId));
    closeLabel_ = closeButton_ ? engine::Layout::child<engine::Text>(closeButton_, "Text") : nullptr;
    titlePicture_ = engine::Layout::child(panel_, name(kTitlePictureId));
    titleText_ = engine::Layout::child<engine::Text>(panel_, name(kTitleTextId));
    textLabel_ = engine::Layout::child<engine::Text>(panel_, name(kTextId));
    engine::Node* holder = engine::Layout::child(panel_, name(kIconHolderId));
    if (!closeLabel_ || !titlePicture_ || !titleText_ || !textLabel_ || !holder) {
        TC_ERROR("treasure express completion: the layout lacks a child it needs");
        return false;
    }
    bindButton(closeButton_, kCloseTag, static_cast<Handler>(&LayerSaleTreasureExpressComplete::onButtonTouch));
    setLabelTextById(closeLabel_, kCloseTextId);
    const bool first = currentLanguageIndex() == 0;
    titlePicture_->setVisible(first);
    titleText_->setVisible(!first);
    setLabelText(titleText_, row(kTitleRow));
    setLabelTextStyled(textLabel_, row(kTextRow), 2);
    for (int i = 0; i < L::kCargoSlots; ++i) {
        const int cell = train.cells[static_cast<std::size_t>(i)];
        // The cell indexes rewardItems, so one outside the table is skipped before the lookup.
        if (cell < 0 || cell >= L::kCellCount) continue;
        engine::Node* icon =
            ItemInventory::makeIcon(L::rewardItems[cell], L::rewardCountOn(cell, train.round), kIconLabelDy, true);
        if (!icon) continue;
        // The place comes from the slot, not from the number of icons made: slot 2 sits at x 113 +
        // 108 * 2 = 329 even when slot 1 was skipped.
        icon->setPosition(iconPosition(i));
        icon->setScale(kIconScale);
        holder->addChild(icon);
        icons_[static_cast<std::size_t>(i)] = icon;
    }
    return true;
}

void LayerSaleTreasureExpressComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || sender->getTag() != kCloseTag || !buttonReleased(sender, type)) return;
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    playSoundEffect("aad_abs_ghost");
    // The steps run in this order: wait for the closing frames, tell the layer, remove the popup.
    // The removal has to come last, since the callback finds the layer through getParent().
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCloseSeconds),
        engine::CallFunc::create([this] {
            // The layer is looked up only when the wait is over, so one that has gone in the
            // meantime is simply not found, and no stale pointer is kept.
            engine::Node* parent = getParent();
            if (auto* layer = parent ? parent->getChildByName<L>(name(L::kNameId)) : nullptr) layer->departTrain();
        }),
        engine::RemoveSelf::create(),
    }));
}

// --- the purchase

namespace {

// Settling comes first and needs neither the layer nor the popup, so the grant stands even when
// one of them cannot be shown. The returned text describes what was granted.
std::string deliverTrain(engine::Scene& scene, int slot) {
    // Granted here, from the record the buy press made; the popup only shows it.
    L::Train granted;
    const bool emptied = L::settlePurchase(granted);
    auto* layer = dynamic_cast<L*>(delivery::openScreen(scene, L::kNameId));
    if (layer) layer->onPurchaseDelivered(emptied);
    const bool shown = delivery::showPopup(scene, LayerSaleTreasureExpressComplete::create(granted), 0,
                                           LayerSaleTreasureExpressComplete::kNodeName, slot,
                                           "treasure express completion");
    // Without the popup no departure comes: the layer shows the emptied train now.
    if (!shown && layer) layer->showDeliveredNow();
    std::string text = "the treasure express train of round ";
    text += std::to_string(granted.round);
    text += ':';
    for (int cell : granted.cells) {
        text += ' ';
        text += std::to_string(L::rewardCountOn(cell, granted.round));
        text += " x item ";
        text += std::to_string(L::rewardItems[cell]);
    }
    if (!emptied) text += " (the train was changed since; it stays as it is)";
    return text;
}

}  // namespace

void registerTreasureExpressDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::TreasureExpress;
    // Both slots share one function. The slot number is only passed on to showPopup; what is
    // granted comes from settlePurchase.
    entry.slots = {L::kEvenSlot, L::kOddSlot};
    entry.deliver = deliverTrain;
    addPurchaseDelivery(entry);
}
