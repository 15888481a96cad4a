/*
 * Builds the wheel's sale popup from its layout and closes it with a sound. Init loads the layout
 * and checks its children before showing the offer, then lets either the picture or the text carry
 * the words, by language.
 */
#include "game/shop/treasure_wheel_sale_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kTextId = 232;
constexpr int kPictureId = 2365;
constexpr int kTextRow = 5;

}  // namespace

TreasureWheelSaleLayer* TreasureWheelSaleLayer::open(engine::Node* parent) {
    return openOnce<TreasureWheelSaleLayer>(parent, kNameId);
}

bool TreasureWheelSaleLayer::init() {
    if (!Layer::init()) return false;
    what_ = "treasure wheel sale";
    PopupLayout layout;
    engine::Node* panel = loadOffer(kLayoutId, layout);
    auto* text = panel ? engine::Layout::child<engine::Text>(panel, name(kTextId)) : nullptr;
    engine::Node* picture = panel ? engine::Layout::child(panel, name(kPictureId)) : nullptr;
    // The picture is required here, since its visibility is set below without a null test.
    if (!closeButton_ || !buyButton_ || !text || !picture) {
        TC_ERROR("treasure wheel sale: the layout lacks a child it needs");
        return false;
    }
    showOffer(layout, panel, nullptr);
    setLabelTextStyled(text, TextFormatter::getCsvString(kTextTable, kTextRow), 3);
    // The offer's words: drawn in the picture for the first language, the text for the others.
    const bool first = currentLanguageIndex() == 0;
    // Exactly one of the two shows: index 0 gives the picture, index 2 the text.
    text->setVisible(!first);
    picture->setVisible(first);
    return true;
}

void TreasureWheelSaleLayer::close() {
    // A call while the popup is already closing returns here, so neither the sound nor closePopup
    // is repeated.
    if (closing_) return;
    playSoundEffect("aad_abs_ghost");
    closePopup();
}
