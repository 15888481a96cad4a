/*
 * Builds a two-way dialog from a popup layout and turns its first released button into either
 * quit() or close(). A derived class calls initDialog with its texts and supplies quit(); the
 * buttons then report to onTouch, which tells them apart by tag.
 */
#include "game/puzzle/quit_dialog_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

constexpr int kStayTextId = 88;
constexpr int kQuitTextId = 87;

std::string name(int id) { return getNameTableString(id); }

// Null for a missing button as well as for one without a title, so one check in initDialog covers
// both.
engine::Text* buttonText(engine::Button* button) { return button ? button->getTitleRenderer() : nullptr; }

}  // namespace

bool QuitDialogLayer::initDialog(const char* what, int titleTextId, int messageTextId) {
    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), what, popup)) return false;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(3) + "/" + name(4));
    engine::Node* titleNode = panel ? engine::Layout::child(panel, name(8)) : nullptr;
    title_ = titleNode ? engine::Layout::child<engine::Text>(titleNode, "Text") : nullptr;
    message_ = panel ? engine::Layout::child<engine::Text>(panel, name(28)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(5)) : nullptr;
    stayButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(1100)) : nullptr;
    quitButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(1101)) : nullptr;
    // The check comes before the popup is opened, so an incomplete layout is not shown, and root_
    // and timeline_ are not set from it.
    if (!title_ || !message_ || !closeButton_ || !buttonText(stayButton_) || !buttonText(quitButton_)) {
        TC_ERROR("%s: \"%s\" lacks a child it needs", what, engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 20);

    setLabelTextById(title_, titleTextId);
    setLabelTextByIdStyled(message_, messageTextId, 2);
    setLabelTextById(buttonText(stayButton_), kStayTextId);
    setLabelTextById(buttonText(quitButton_), kQuitTextId);
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    };
    bind(closeButton_, kCloseTag);
    // Stay carries the close button's tag, so onTouch treats the two alike.
    bind(stayButton_, kCloseTag);
    bind(quitButton_, kQuitTag);
    return true;
}

void QuitDialogLayer::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // One press decides; the dialog is already on its way out.
    if (acted_ || !sender || !buttonReleased(sender, type)) return;
    acted_ = true;
    if (sender->getTag() == kQuitTag) {
        // The dialog is not closed on this path; what happens to it is up to the derived quit().
        quit();
        return;
    }
    close();
    playSoundEffect("aad_abs_ghost");
}

void QuitDialogLayer::close() {
    // The removal runs on its own delay, not on the end of the timeline, so the two must be
    // changed together: 20 frames last a third of a second at 60 frames a second.
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
}
