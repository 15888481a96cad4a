/*
 * Fills a layout with three texts from the text table and shows it over a darkened backdrop. init
 * looks up and checks the children before it attaches the layout, then starts the opening frames,
 * hooks both buttons to one handler and writes the texts. A released button leads to close(),
 * which plays the closing frames and removes the layer after a delay; closing_ makes that happen
 * once.
 */
#include "game/services/message_popup_layer.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
constexpr int kDimBackground = 1;
constexpr int kContent = 3;
constexpr int kPanel = 4;
constexpr int kCloseButton = 5;
constexpr int kBody = 6;
constexpr int kConfirmButton = 7;
constexpr int kTitle = 8;
constexpr float kTallScreenRaise = 80;
constexpr float kCloseSeconds = 0.33333334f;

// Passes a null parent through, so lookups can be nested and a gap at an outer level still ends as
// a null in the single check in init.
engine::Node* namedChild(engine::Node* parent, int nameId) {
    return parent ? engine::Layout::child(parent, getNameTableString(nameId)) : nullptr;
}
}  // namespace

bool MessagePopupLayer::init(const std::string& layoutFile, int titleTextId, int bodyTextId, int buttonTextId,
                             int bodyLines) {
    if (!Layer::init()) return false;
    playSoundEffect("aad_int_variable", false);

    root_ = engine::Layout::loadNode(layoutFile);
    timeline_ = root_ ? engine::Layout::loadTimeline(layoutFile) : nullptr;
    if (!root_ || !timeline_) {
        TC_ERROR("message popup: layout \"%s\" cannot be loaded", engine::printable(layoutFile).c_str());
        return false;
    }
    engine::Node* dim = namedChild(root_, kDimBackground);
    engine::Node* panel = namedChild(namedChild(root_, kContent), kPanel);
    auto* closeButton = dynamic_cast<engine::Widget*>(namedChild(panel, kCloseButton));
    auto* confirmButton = dynamic_cast<engine::Button*>(namedChild(panel, kConfirmButton));
    auto* body = dynamic_cast<engine::Text*>(namedChild(panel, kBody));
    engine::Node* title = namedChild(panel, kTitle);
    auto* titleLabel = title ? engine::Layout::child<engine::Text>(title, "Text") : nullptr;
    engine::Text* buttonLabel = confirmButton ? confirmButton->getTitleRenderer() : nullptr;
    if (!dim || !closeButton || !confirmButton || !body || !titleLabel || !buttonLabel) {
        TC_ERROR("message popup: layout \"%s\" lacks its buttons or labels", engine::printable(layoutFile).c_str());
        return false;
    }

    // Set only after the check, so bodyLabel() stays null when init fails.
    body_ = body;
    root_->setPositionY(isTallScreen() ? kTallScreenRaise : 0);
    addChild(root_);
    root_->runAction(timeline_);
    timeline_->gotoFrameAndPlay(0, 35, false);

    const engine::Size dimSize = dim->getContentSize();
    // Black at opacity 200 of 255, about 78 percent, sized to the backdrop node's own content; a
    // node of size zero would darken nothing.
    dim->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), dimSize.width, dimSize.height));

    for (engine::Widget* button : {closeButton, static_cast<engine::Widget*>(confirmButton)})
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });

    setLabelTextById(titleLabel, titleTextId);
    setLabelTextById(buttonLabel, buttonTextId);
    // A count of 1, 0 or less takes the plain path, where the line count is not passed on.
    if (bodyLines >= 2)
        setLabelTextByIdStyled(body, bodyTextId, bodyLines);
    else
        setLabelTextById(body, bodyTextId);
    return true;
}

void MessagePopupLayer::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (buttonReleased(button, type)) close();
}

void MessagePopupLayer::close() {
    // Either button acts once: the popup is already on its way out.
    if (closing_) return;
    closing_ = true;
    playSoundEffect("aad_abs_ghost", false);
    // Frames 80 to 100 last a third of a second at 60 a second, which is kCloseSeconds; change the
    // two together, or the layer goes too early or lingers.
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
}
