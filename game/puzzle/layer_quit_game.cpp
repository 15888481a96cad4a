#include "game/puzzle/layer_quit_game.h"

#include <string>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

engine::Text* buttonText(engine::Button* button) { return button ? button->getTitleRenderer() : nullptr; }

}  // namespace

bool LayerQuitGame::init() {
    if (!Layer::init()) return false;
    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "quit-game dialog", popup)) return false;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(3) + "/" + name(4));
    engine::Node* titleNode = panel ? engine::Layout::child(panel, name(8)) : nullptr;
    title_ = titleNode ? engine::Layout::child<engine::Text>(titleNode, "Text") : nullptr;
    message_ = panel ? engine::Layout::child<engine::Text>(panel, name(28)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(5)) : nullptr;
    stayButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(1100)) : nullptr;
    quitButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(1101)) : nullptr;
    if (!title_ || !message_ || !closeButton_ || !buttonText(stayButton_) || !buttonText(quitButton_)) {
        TC_ERROR("quit-game dialog: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 20);

    setLabelTextById(title_, 97);
    setLabelTextByIdStyled(message_, 98, 2);
    setLabelTextById(buttonText(stayButton_), 88);
    setLabelTextById(buttonText(quitButton_), 87);
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    };
    bind(closeButton_, kCloseTag);
    bind(stayButton_, kCloseTag);
    bind(quitButton_, kQuitTag);
    return true;
}

void LayerQuitGame::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (acted_ || !sender || !buttonReleased(sender, type)) return;
    acted_ = true;
    if (sender->getTag() == kQuitTag) {
        playSoundEffect("aad_far_if");
        TC_INFO("quit-game dialog: the game ends");
        if (engine::Application* app = engine::Application::instance()) {
            app->end();
        } else {
            // Without an application object (a tool, a test) the frame loop is ended all the same.
            TC_WARN("quit-game dialog: no application object; the frame loop is ended directly");
            engine::Director::instance().end();
        }
        return;
    }
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
    playSoundEffect("aad_abs_ghost");
}
