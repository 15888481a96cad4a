/*
 * Turns an offer's shape into a working popup. initShape must succeed first: it resolves the
 * widgets, starts the opening, binds both buttons to one handler and fills in the texts. The kept
 * shape then supplies the frames for the loop and the close, and the type from which the purchase
 * slot is worked out.
 */
#include "game/shop/sale_offer_popup.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

std::string row(int r) { return TextFormatter::getCsvString(SaleOfferPopup::kTextTable, r); }

}  // namespace

// Walks down one id at a time and gives null at the first missing link. With fromHolder and ids
// {36, 276} it takes child 36 of the holder, then child 276 of that. An empty list gives null, not
// the starting node.
engine::Node* SaleOfferPopup::find(const SaleOfferChild& child) const {
    engine::Node* node = child.fromHolder ? holder_ : panel_;
    for (int id : child.ids) {
        if (!node) return nullptr;
        node = engine::Layout::child(node, name(id));
    }
    return child.ids.empty() ? nullptr : node;
}

bool SaleOfferPopup::initShape(const SaleOfferShape& shape) {
    // Only the address is kept, and the loop and button handlers read it later, so the shape must
    // outlive the popup.
    shape_ = &shape;
    if (!openEventLayout(shape.layoutId, shape.what)) return false;
    holder_ = engine::Layout::child(root_, name(kHolderId));
    engine::Node* titles = shape.titleHolderId ? engine::Layout::child(panel_, name(shape.titleHolderId)) : panel_;
    titlePicture_ = titles ? engine::Layout::child(titles, name(kTitlePictureId)) : nullptr;
    titleLabel_ = titles ? engine::Layout::child<engine::Text>(titles, name(kTitleLabelId)) : nullptr;
    closeButton_ = engine::Layout::child<engine::Button>(panel_, name(kCloseId));
    buyButton_ = dynamic_cast<engine::Button*>(find(shape.buyButton));
    plainLabel_ = dynamic_cast<engine::Text*>(find(shape.plainLabel));
    // A shape without styled ids is valid; one that names them must find the label, or the check
    // below fails.
    const bool styled = !shape.styledLabel.ids.empty();
    if (styled) styledLabel_ = dynamic_cast<engine::Text*>(find(shape.styledLabel));
    if (!titlePicture_ || !titleLabel_ || !closeButton_ || !buyButton_ || !plainLabel_ || (styled && !styledLabel_)) {
        TC_ERROR("%s: \"%s\" lacks a child it needs", shape.what, engine::printable(name(shape.layoutId)).c_str());
        removeAllChildren();
        return false;
    }

    // The common opening played 0..20; these offers have their own length.
    timeline_->gotoFrameAndPlay(0, shape.openTo, false);
    // The delay is the opening's length in seconds, its frame count divided by the frame rate, so
    // the loop takes over as the opening ends.
    if (shape.loopFrom >= 0)
        scheduleOnce([this](float) { startLoop(); }, static_cast<float>(shape.openTo) / engine::Timeline::kFrameRate,
                     "sale_offer_loop");

    const auto handler = static_cast<Handler>(&SaleOfferPopup::onButtonTouch);
    bindButton(closeButton_, kCloseTag, handler);
    bindButton(buyButton_, kBuyTag, handler);

    setLabelText(titleLabel_, row(shape.titleRow));
    // The first language has the title drawn; the others read it.
    const bool first = currentLanguageIndex() == 0;
    // Both title nodes are required, yet just one is visible at a time.
    titlePicture_->setVisible(first);
    titleLabel_->setVisible(!first);
    if (styledLabel_) setLabelTextStyled(styledLabel_, row(shape.styledRow), shape.styledLines);
    setLabelText(plainLabel_, row(shape.plainRow));
    return true;
}

void SaleOfferPopup::startLoop() {
    // A close that began first keeps its own frames.
    if (closing_ || !timeline_) return;
    timeline_->gotoFrameAndPlay(shape_->loopFrom, shape_->openTo, true);
}

void SaleOfferPopup::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case kBuyTag:
            // One request until the delivery takes the offer away or it is opened again, so a second
            // press never pays twice.
            if (buyLocked_) return;
            // Set before the request goes out, so the lock already holds during the call.
            buyLocked_ = true;
            playSoundEffect("aad_far_if");
            // Type 4 asks for slot 13, type 0 for slot 17.
            CoinStore::requestPurchase(slotOf(shape_->type));
            break;
        case kCloseTag:
            closePopup(shape_->closeFrom, shape_->closeTo);
            playSoundEffect("aad_abs_ghost");
            break;
        default: break;
    }
}
