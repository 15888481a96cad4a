/*
 * Builds the popup from a layout whose file and children are looked up by name id, then leads both
 * buttons to one closing path. init attaches the layout only after every child has been found, so
 * a failed init leaves the popup empty. The two buttons share closing_, which lets the first
 * release through and drops later ones while the closing animation runs.
 */
#include "game/inventory/layer_small_info.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

bool LayerSmallInfo::init() {
    if (!Layer::init()) return false;
    const std::string file = name(0);
    PopupLayout popup;
    if (!loadPopupLayout(file, "small info popup", popup)) return false;
    timeline_ = popup.timeline;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(3) + "/" + name(4));
    auto* closeButton = panel ? engine::Layout::child<engine::Button>(panel, name(5)) : nullptr;
    auto* message = panel ? engine::Layout::child<engine::Text>(panel, name(6)) : nullptr;
    auto* okButton = panel ? engine::Layout::child<engine::Button>(panel, name(7)) : nullptr;
    engine::Node* title = panel ? engine::Layout::child(panel, name(8)) : nullptr;
    auto* titleText = title ? engine::Layout::child<engine::Text>(title, "Text") : nullptr;
    engine::Text* okText = okButton ? okButton->getTitleRenderer() : nullptr;
    // okText and titleText stay null when their own parents are missing, so these four tests also
    // cover the panel, okButton and title.
    if (!closeButton || !message || !okText || !titleText) {
        TC_ERROR("small info popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    openPopupLayout(this, popup, 200, 0, 20);

    setLabelTextByIdStyled(message, 42, 2);
    setLabelTextById(okText, 3);
    setLabelTextById(titleText, 41);
    bindButton(closeButton, 0);
    bindButton(okButton, 1);
    return true;
}

void LayerSmallInfo::bindButton(engine::Button* button, int tag) {
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) {
        if (!closing_ && buttonReleased(w, type)) close();
    });
}

void LayerSmallInfo::close() {
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    playSoundEffect("aad_abs_ghost");
    // Frames 80 to 100 last a third of a second at 60 frames a second, so the node goes as the
    // animation ends.
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
}
