#include "game/shop/treasure_wheel_offer_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/treasure_wheel_layer.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kHolderId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kBuyId = 7;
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
    // It opens on the wheel, whose own close goes on with the map's chain.
    postsCheckOnClose_ = false;
    what_ = "treasure wheel offer";
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), what_.c_str(), layout)) return false;
    engine::Node* holder = engine::Layout::child(layout.root, name(kHolderId));
    engine::Node* panel = holder ? engine::Layout::child(holder, name(kPanelId)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    buyButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kBuyId)) : nullptr;
    secondCloseButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kSecondCloseId)) : nullptr;
    auto* title = panel ? engine::Layout::child<engine::Text>(panel, name(kTitleId)) : nullptr;
    auto* text = panel ? engine::Layout::child<engine::Text>(panel, name(kTextId)) : nullptr;
    auto* extra = panel ? engine::Layout::child<engine::Text>(panel, name(kExtraId)) : nullptr;
    if (!closeButton_ || !buyButton_ || !secondCloseButton_ || !title || !text || !extra) {
        TC_ERROR("treasure wheel offer: the layout lacks a child it needs");
        return false;
    }
    openPopupLayout(this, layout, 200, 0, 20, "aad_des_static");
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;

    // The buy sends once: the delivery of the spin takes the offer away, so a second press never
    // pays twice.
    buySlot_ = TreasureWheelLayer::kStoreSlot;
    buyCue_ = "aad_far_if";
    const auto handler = &EventPopup::closeOrBuyOnce;
    bindButton(closeButton_, kCloseTag, handler);
    bindButton(buyButton_, kBuyTag, handler);
    bindButton(secondCloseButton_, kCloseTag, handler);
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

