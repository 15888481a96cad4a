/*
 * Shows the thanks for one kind of sale: the kind picks the layout, and the texts and the button
 * are then set alike for every kind. The kind arrives through the static member type, so that has
 * to be set before create runs. init copies it to shownType_, which keeps its value when a later
 * purchase changes type.
 */
#include "game/shop/layer_purchase_complete.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/timed_sales_manager.h"

int LayerPurchaseComplete::layoutIdOf(int kind) {
    if (kind < 0 || kind >= TimedSalesManager::kTypeCount) kind = 0;
    // Layout ids lie two apart: kind 3 gives 2074 + 2 * 3 = 2080, while kind -1 has become 0 and
    // gives 2074.
    return kFirstLayoutId + 2 * kind;
}

bool LayerPurchaseComplete::init() {
    if (!Layer::init()) return false;
    // Opened by a delivery over whatever is on screen: it is no step of the chain.
    postsCheckOnClose_ = false;
    if (type < 0 || type >= TimedSalesManager::kTypeCount) {
        TC_WARN("timed sale purchase complete: no sale of type %d; type 0 shows", type);
        type = 0;
    }
    shownType_ = type;
    if (!openEventLayout(layoutIdOf(shownType_), "timed sale purchase complete")) return false;
    closeButton_ = engine::Layout::child<engine::Button>(panel_, getNameTableString(kCloseButtonId));
    auto* okText = closeButton_ ? engine::Layout::child<engine::Text>(closeButton_, "Text") : nullptr;
    headline_ = engine::Layout::child<engine::Text>(panel_, getNameTableString(kTitleTextId));
    // okText is null without the button too, so this test also covers closeButton_.
    if (!okText || !headline_) {
        TC_ERROR("timed sale purchase complete: the layout of type %d lacks a child it needs", shownType_);
        return false;
    }
    bindButton(closeButton_, 0, static_cast<Handler>(&LayerPurchaseComplete::onButtonTouch));
    setLabelTextById(okText, kOkTextId);
    setLabelTextById(headline_, kHeadlineTextId);
    // Not every kind's layout draws its headline as a picture; without one the label keeps its place.
    titlePicture_ = engine::Layout::findByPath(panel_, getNameTableString(kTitlePictureId));
    if (titlePicture_) {
        const bool first = currentLanguageIndex() == 0;
        titlePicture_->setVisible(first);
        headline_->setVisible(!first);
    }
    return true;
}

void LayerPurchaseComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType event) {
    if (closing_ || !buttonReleased(sender, event) || sender->getTag() != 0) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}
