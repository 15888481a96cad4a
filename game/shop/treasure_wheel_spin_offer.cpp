#include "game/shop/treasure_wheel_spin_offer.h"

#include <string>

#include "engine/layout.h"
#include "game/services/text_service.h"
#include "game/shop/treasure_wheel_layer.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kHolderId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kBuyId = 7;

}  // namespace

engine::Node* TreasureWheelSpinOffer::loadOffer(int layoutId, PopupLayout& layout) {
    // It opens on the wheel, whose own close goes on with the map's chain.
    postsCheckOnClose_ = false;
    if (!loadPopupLayout(name(layoutId), what_.c_str(), layout)) return nullptr;
    engine::Node* holder = engine::Layout::child(layout.root, name(kHolderId));
    engine::Node* panel = holder ? engine::Layout::child(holder, name(kPanelId)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    buyButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kBuyId)) : nullptr;
    return panel;
}

void TreasureWheelSpinOffer::showOffer(const PopupLayout& layout, engine::Node* panel, const char* buyCue) {
    openPopupLayout(this, layout, 200, 0, 20, "aad_des_static");
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;
    // The buy sends once: the delivery of the spin takes the offer away, so a second press never pays
    // twice.
    buySlot_ = TreasureWheelLayer::kStoreSlot;
    buyCue_ = buyCue;
    bindButton(closeButton_, kCloseTag, &EventPopup::closeOrBuyOnce);
    bindButton(buyButton_, kBuyTag, &EventPopup::closeOrBuyOnce);
}
