#include "game/puzzle/layer_quit_level.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

engine::Text* buttonText(engine::Button* button) { return button ? button->getTitleRenderer() : nullptr; }

}  // namespace

bool LayerQuitLevel::init() {
    if (!Layer::init()) return false;
    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "quit-level popup", popup)) return false;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(3) + "/" + name(4));
    engine::Node* titleNode = panel ? engine::Layout::child(panel, name(8)) : nullptr;
    title_ = titleNode ? engine::Layout::child<engine::Text>(titleNode, "Text") : nullptr;
    message_ = panel ? engine::Layout::child<engine::Text>(panel, name(28)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(5)) : nullptr;
    cancelButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(1100)) : nullptr;
    quitButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(1101)) : nullptr;
    if (!title_ || !message_ || !closeButton_ || !buttonText(cancelButton_) || !buttonText(quitButton_)) {
        TC_ERROR("quit-level popup: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 20);

    setLabelTextById(title_, 85);
    setLabelTextByIdStyled(message_, 86, 2);
    setLabelTextById(buttonText(cancelButton_), 88);
    setLabelTextById(buttonText(quitButton_), 87);
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    };
    bind(closeButton_, kCloseTag);
    bind(cancelButton_, kCloseTag);
    bind(quitButton_, kQuitTag);
    return true;
}

void LayerQuitLevel::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // One press decides; the popup is already on its way out.
    if (closing_ || !sender || !buttonReleased(sender, type)) return;
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
    if (sender->getTag() == kQuitTag) {
        TC_INFO("quit-level popup: the level is left for the main map");
        MainMapScene::fromType = kEnterAfterLoss;
        engine::NotificationCenter::instance().post("go_to_level");
    } else {
        playSoundEffect("aad_abs_ghost");
    }
}
