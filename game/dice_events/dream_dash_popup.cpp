/*
 * Gives the dream dash popups one way to open, bind buttons and close, by passing shared settings
 * to the base popup's helpers.
 */
#include "game/dice_events/dream_dash_popup.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

// openTo is 0, so a popup starts its own opening frames after this returns true.
bool DreamDashPopup::openDreamLayout(int layoutId, uint8_t alpha, bool lift, int panelId, const char* what) {
    return openOwnLayout(layoutId, panelId,
                         {.z = kLayoutZ, .openTo = 0, .alpha = alpha, .tallLift = lift ? kTallScreenLift : 0.0f,
                          .cue = "aad_ser_off"},
                         what);
}

engine::Button* DreamDashPopup::bindDreamButton(engine::Node* parent, int nameId, int tag, Handler handler) {
    // A null parent ends like a missing button, with the warning and a null result.
    auto* button = parent ? engine::Layout::child<engine::Button>(parent, getNameTableString(nameId)) : nullptr;
    if (!button) {
        TC_WARN("%s: no button %d", what_.c_str(), nameId);
        return nullptr;
    }
    bindButton(button, tag, handler);
    return button;
}

void DreamDashPopup::closeDreamPopup(engine::Widget* button, int from, int to, float seconds) {
    // A call made while closing_ is set returns before the cue plays again.
    if (closing_) return;
    if (button) button->setEnabled(false);
    playSoundEffect("aad_ser_off");
    closePopup(from, to, seconds);
}
