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
    engine::Node* root = engine::Layout::loadNode(file);
    timeline_ = root ? engine::Layout::loadTimeline(file) : nullptr;
    if (!root || !timeline_) return false;
    engine::Node* background = engine::Layout::child(root, name(1));
    engine::Node* panel = engine::Layout::childByPath(root, name(3) + "/" + name(4));
    auto* closeButton = panel ? engine::Layout::child<engine::Button>(panel, name(5)) : nullptr;
    auto* message = panel ? engine::Layout::child<engine::Text>(panel, name(6)) : nullptr;
    auto* okButton = panel ? engine::Layout::child<engine::Button>(panel, name(7)) : nullptr;
    engine::Node* title = panel ? engine::Layout::child(panel, name(8)) : nullptr;
    auto* titleText = title ? engine::Layout::child<engine::Text>(title, "Text") : nullptr;
    engine::Text* okText = okButton ? okButton->getTitleRenderer() : nullptr;
    if (!background || !closeButton || !message || !okText || !titleText) {
        TC_ERROR("small info popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    playSoundEffect("aad_int_variable");
    addChild(root);
    root->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 20, false);
    if (isTallScreen()) root->setPositionY(root->getPositionY() + 80);
    const engine::Size dimSize = background->getContentSize();
    background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), dimSize.width, dimSize.height));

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
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
}
