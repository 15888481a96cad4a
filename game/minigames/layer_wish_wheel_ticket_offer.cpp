/*
 * Builds the popup in order: the layout, the close button, then the text. A layout that cannot be
 * opened makes init fail, while a missing text node only skips the text.
 */
#include "game/minigames/layer_wish_wheel_ticket_offer.h"

#include "engine/layout.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

bool LayerWishWheelTicketOffer::init() {
    if (!Layer::init()) return false;
    if (!openEventLayout(kLayoutId, "wish wheel keep-spinning popup")) return false;
    closeButton_ = bindPanelButton(kCloseButtonId, 0, &EventPopup::closePopupOnTagZero);
    if (auto* text = engine::Layout::child<engine::Text>(panel_, getNameTableString(kTextId)))
        setLabelText(text, TextFormatter::getCsvString(LayerWishWheel::kTextTable, 19));
    return true;
}
