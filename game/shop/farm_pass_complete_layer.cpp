/*
 * Shows the thank-you popup after the season pass purchase and, when its button is released, moves
 * the paid track's collect index out of its "none" state. init gives up if the button, its title
 * or the label is missing, as all three are written to.
 */
#include "game/shop/farm_pass_complete_layer.h"

#include <algorithm>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_layer.h"

bool FarmPassCompleteLayer::init() {
    if (!Layer::init()) return false;
    // Shown by the delivery over whatever screen is open; the auto-popups do not wait for it.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "season pass purchase-complete popup")) return false;
    okButton_ = engine::Layout::child<engine::Button>(panel_, getNameTableString(7));
    auto* label = engine::Layout::child<engine::Text>(panel_, getNameTableString(221));
    if (!okButton_ || !okButton_->getTitleRenderer() || !label) {
        TC_ERROR("season pass purchase-complete popup: \"%s\" lacks a child it needs",
                 engine::printable(getNameTableString(kLayoutId)).c_str());
        removeAllChildren();
        return false;
    }
    okButton_->setTouchEnabled(true);
    bindButton(okButton_, 0, static_cast<Handler>(&FarmPassCompleteLayer::onButtonTouch));
    setLabelTextById(label, 17);
    setLabelTextById(okButton_->getTitleRenderer(), 3);
    return true;
}

void FarmPassCompleteLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // closing_ keeps a second release during the closing from storing and closing again.
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    // From -1 (none) to 0 (none, counted from step 0); a second delivery never reopens claimed steps.
    auto& store = engine::SettingsStore::instance();
    // Only -1 changes: it becomes 0, while 0 stays 0 and 7 stays 7, so steps already claimed are
    // not granted twice. The index is stored before the popup closes.
    store.setInt(FarmPassLayer::kVipCollectKey, std::max(FarmPassLayer::vipCollectIndex(), 0));
    closePopup();
    playSoundEffect("aad_abs_ghost");
}
