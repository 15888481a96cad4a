#include "game/dice_events/dream_dash_popup.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

bool DreamDashPopup::openDreamLayout(int layoutId, uint8_t alpha, bool lift, int panelId, const char* what) {
    what_ = what;
    // On the event's screens: their own close goes on with the chain.
    postsCheckOnClose_ = false;
    PopupLayout layout;
    if (!loadPopupLayout(getNameTableString(layoutId), what, layout)) return false;
    engine::Node* panel = engine::Layout::child(layout.root, getNameTableString(panelId));
    if (!panel) {
        TC_ERROR("%s: the layout has no panel", what);
        return false;
    }
    playSoundEffect("aad_ser_off");
    addChild(layout.root, kLayoutZ);
    layout.root->runAction(layout.timeline.get());
    layout.timeline->gotoFrameAndPause(0);
    if (lift && isTallScreen()) layout.root->setPositionY(layout.root->getPositionY() + kTallScreenLift);
    const engine::Size size = layout.background->getContentSize();
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, alpha), size.width, size.height));
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;
    return true;
}

engine::Button* DreamDashPopup::bindDreamButton(engine::Node* parent, int nameId, int tag, Handler handler) {
    auto* button = parent ? engine::Layout::child<engine::Button>(parent, getNameTableString(nameId)) : nullptr;
    if (!button) {
        TC_WARN("%s: no button %d", what_.c_str(), nameId);
        return nullptr;
    }
    bindButton(button, tag, handler);
    return button;
}

void DreamDashPopup::closeDreamPopup(engine::Widget* button, int from, int to, float seconds) {
    if (closing_) return;
    if (button) button->setEnabled(false);
    playSoundEffect("aad_ser_off");
    closePopup(from, to, seconds);
}
