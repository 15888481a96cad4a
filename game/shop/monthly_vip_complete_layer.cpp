/*
 * Builds the thank-you popup from its layout, fills its two texts and closes it when the OK
 * button, tag 0, is released.
 */
#include "game/shop/monthly_vip_complete_layer.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

bool MonthlyVipCompleteLayer::init() {
    if (!Layer::init()) return false;
    // A thanks over the map after a purchase: it is no step of the chain.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "monthly VIP purchase complete")) return false;
    okButton_ = engine::Layout::child<engine::Button>(panel_, getNameTableString(7));
    // Looked up only through a found button, so the test of okText below covers a missing button
    // as well.
    auto* okText = okButton_ ? engine::Layout::child<engine::Text>(okButton_, "Text") : nullptr;
    headline_ = engine::Layout::child<engine::Text>(panel_, getNameTableString(221));
    if (!okText || !headline_) {
        TC_ERROR("monthly VIP purchase complete: the layout lacks a child it needs");
        return false;
    }
    bindButton(okButton_, 0, static_cast<Handler>(&MonthlyVipCompleteLayer::onButtonTouch));
    setLabelTextById(okText, 3);
    setLabelTextById(headline_, 17);
    return true;
}

void MonthlyVipCompleteLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // A release while the popup is already closing is dropped, so one closing plays the sound
    // once.
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}
