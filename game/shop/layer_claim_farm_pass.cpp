/*
 * Builds a popup with two buttons that do the same: close it, store a flag for the pass and show
 * the pass layer. init finds the children by name and binds both buttons to one handler. That
 * handler reaches the pass only through the settings store and the map scene, so neither layer
 * needs a pointer to the other.
 */
#include "game/shop/layer_claim_farm_pass.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_layer.h"

bool LayerClaimFarmPass::init() {
    if (!Layer::init()) return false;
    // It hands over to the pass, whose close lets the auto-popups go on.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "season pass claim reminder")) return false;
    closeButton_ = engine::Layout::child<engine::Button>(panel_, getNameTableString(5));
    goButton_ = engine::Layout::child<engine::Button>(panel_, getNameTableString(1101));
    engine::Node* title = engine::Layout::child(panel_, getNameTableString(8));
    auto* titleText = title ? engine::Layout::child<engine::Text>(title, "Text") : nullptr;
    auto* detail = engine::Layout::child<engine::Text>(panel_, getNameTableString(248));
    // The title renderer of goButton_ is tested along with the children, because its text is set
    // through that pointer at the end of init.
    if (!closeButton_ || !goButton_ || !goButton_->getTitleRenderer() || !titleText || !detail) {
        TC_ERROR("season pass claim reminder: \"%s\" lacks a child it needs",
                 engine::printable(getNameTableString(kLayoutId)).c_str());
        removeAllChildren();
        return false;
    }
    closeButton_->setTouchEnabled(true);
    goButton_->setTouchEnabled(true);
    bindButton(closeButton_, 0, static_cast<Handler>(&LayerClaimFarmPass::onButtonTouch));
    bindButton(goButton_, 1, static_cast<Handler>(&LayerClaimFarmPass::onButtonTouch));
    setLabelTextById(titleText, 138);
    setLabelTextByIdStyled(detail, 139, 5);
    setLabelTextById(goButton_->getTitleRenderer(), 140);
    return true;
}

void LayerClaimFarmPass::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // Either button arms the advance; the pass starts the next season when nothing is left to claim.
    closePopup();
    playSoundEffect("aad_abs_ghost");
    // Stored before the pass layer is shown, so the flag is already set if the pass reads it while
    // opening.
    engine::SettingsStore::instance().setInt(FarmPassLayer::kResetKey, 1);
    MainMapScene::showLayer(kLayerFarmPass);
}
