#include "game/shop/treasure_wheel_sale_layer.h"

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
constexpr int kTextId = 232;
constexpr int kPictureId = 2365;
constexpr int kTextRow = 5;

}  // namespace

TreasureWheelSaleLayer* TreasureWheelSaleLayer::open(engine::Node* parent) {
    return openOnce<TreasureWheelSaleLayer>(parent, kNameId);
}

bool TreasureWheelSaleLayer::init() {
    if (!Layer::init()) return false;
    // It opens on the wheel, whose own close goes on with the map's chain.
    postsCheckOnClose_ = false;
    what_ = "treasure wheel sale";
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), what_.c_str(), layout)) return false;
    engine::Node* holder = engine::Layout::child(layout.root, name(kHolderId));
    engine::Node* panel = holder ? engine::Layout::child(holder, name(kPanelId)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    buyButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kBuyId)) : nullptr;
    auto* text = panel ? engine::Layout::child<engine::Text>(panel, name(kTextId)) : nullptr;
    engine::Node* picture = panel ? engine::Layout::child(panel, name(kPictureId)) : nullptr;
    if (!closeButton_ || !buyButton_ || !text || !picture) {
        TC_ERROR("treasure wheel sale: the layout lacks a child it needs");
        return false;
    }
    openPopupLayout(this, layout, 200, 0, 20, "aad_des_static");
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;

    // The buy sends once: the delivery of the spin takes the offer away, so a second press never
    // pays twice.
    buySlot_ = TreasureWheelLayer::kStoreSlot;
    const auto handler = &EventPopup::closeOrBuyOnce;
    bindButton(closeButton_, kCloseTag, handler);
    bindButton(buyButton_, kBuyTag, handler);
    setLabelTextStyled(text, TextFormatter::getCsvString(kTextTable, kTextRow), 3);
    // The offer's words: drawn in the picture for the first language, the text for the others.
    const bool first = currentLanguageIndex() == 0;
    text->setVisible(!first);
    picture->setVisible(first);
    return true;
}

void TreasureWheelSaleLayer::close() {
    if (closing_) return;
    playSoundEffect("aad_abs_ghost");
    closePopup();
}
