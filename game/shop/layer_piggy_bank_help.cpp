/*
 * Builds a help page of three text lines and a headline, plays its opening frames, and removes the
 * page after its close button is released. buildPiggyPopup has to succeed first: it fills frame_,
 * whose panel and timeline serve the rest of init and the touch handler.
 */
#include "game/shop/layer_piggy_bank_help.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

bool LayerPiggyBankHelp::init() {
    if (!Layer::init()) return false;
    if (!buildPiggyPopup(this, kLayoutId, 250, frame_)) return false;
    engine::Node* panel = frame_.panel;
    auto* close = engine::Layout::child<engine::Button>(panel, getNameTableString(5));
    auto* line1 = engine::Layout::child<engine::Text>(panel, getNameTableString(431));
    auto* line2 = engine::Layout::child<engine::Text>(panel, getNameTableString(432));
    auto* line3 = engine::Layout::child<engine::Text>(panel, getNameTableString(433));
    engine::Node* picture = engine::Layout::child(panel, getNameTableString(429));
    auto* title = engine::Layout::child<engine::Text>(panel, getNameTableString(221));
    if (!close || !line1 || !line2 || !line3 || !picture || !title) {
        TC_ERROR("piggy bank help: \"%s\" lacks a child it needs",
                 engine::printable(getNameTableString(kLayoutId)).c_str());
        return false;
    }
    frame_.timeline->gotoFrameAndPlay(0, 108, false);
    close->setTag(0);
    close->setTouchEnabled(true);
    close->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    setLabelTextByIdStyled(line1, 586, 1);
    setLabelTextByIdStyled(line2, 587, 2);
    setLabelTextByIdStyled(line3, 588, 2);
    // The picture and the title label stand for the same headline, so exactly one shows: the
    // picture for language index 0, the label for the others.
    const bool english = currentLanguageIndex() == 0;
    picture->setVisible(english);
    title->setVisible(!english);
    setLabelTextById(title, 585);
    return true;
}

void LayerPiggyBankHelp::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // Set at once, because the page stays on screen while the closing frames play; another tap in
    // that time would restart them and queue a second removal.
    closing_ = true;
    frame_.timeline->gotoFrameAndPlay(120, 140, false);
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
    playSoundEffect("aad_abs_ghost");
}
