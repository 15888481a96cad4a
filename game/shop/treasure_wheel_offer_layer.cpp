/*
 * Builds the wheel's last-chance popup from its layout and fills it with rows of the text table.
 * The static opener goes through openOnce, keyed by the name id, and init does the rest in a fixed
 * order: load the layout, check the children, show the offer, then set texts. A failed check ends
 * init before anything is shown or bound.
 */
#include "game/shop/treasure_wheel_offer_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kSecondCloseId = 861;
constexpr int kTitleId = 221;
constexpr int kTitlePictureId = 8;
constexpr int kTextId = 232;
constexpr int kExtraId = 862;
constexpr int kTitleRow = 12;
constexpr int kTextRow = 13;
constexpr int kExtraRow = 14;

}  // namespace

TreasureWheelOfferLayer* TreasureWheelOfferLayer::open(engine::Node* parent) {
    return openOnce<TreasureWheelOfferLayer>(parent, kNameId);
}

bool TreasureWheelOfferLayer::init() {
    if (!Layer::init()) return false;
    what_ = "treasure wheel offer";
    PopupLayout layout;
    engine::Node* panel = loadOffer(kLayoutId, layout);
    // A null panel leaves these pointers null, so the one check below covers both a missing layout
    // and a missing child.
    secondCloseButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kSecondCloseId)) : nullptr;
    auto* title = panel ? engine::Layout::child<engine::Text>(panel, name(kTitleId)) : nullptr;
    auto* text = panel ? engine::Layout::child<engine::Text>(panel, name(kTextId)) : nullptr;
    auto* extra = panel ? engine::Layout::child<engine::Text>(panel, name(kExtraId)) : nullptr;
    if (!closeButton_ || !buyButton_ || !secondCloseButton_ || !title || !text || !extra) {
        TC_ERROR("treasure wheel offer: the layout lacks a child it needs");
        return false;
    }
    showOffer(layout, panel, "aad_far_if");
    bindButton(secondCloseButton_, kCloseTag, &EventPopup::closeOrBuyOnce);
    setLabelText(title, TextFormatter::getCsvString(kTextTable, kTitleRow));
    // The headline: a picture in the first language, the text in the others.
    if (engine::Node* picture = engine::Layout::findByPath(panel, name(kTitlePictureId))) {
        const bool first = currentLanguageIndex() == 0;
        picture->setVisible(first);
        title->setVisible(!first);
    }
    setLabelTextStyled(text, TextFormatter::getCsvString(kTextTable, kTextRow), 2);
    setLabelText(extra, TextFormatter::getCsvString(kTextTable, kExtraRow));
    return true;
}

