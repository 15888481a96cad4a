/*
 * Puts a help page with a headline, three text lines and a close button on a given parent. open is
 * the way in: it returns the page already there or adds a new one. init loads the layout and
 * checks its children before it opens the layout and binds the button, so a page that lacks a
 * child fails before anything is shown.
 */
#include "game/shop/layer_sale_treasure_express_help.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(LayerSaleTreasureExpressHelp::kTextTable, n); }

// The help page's panel is the content node itself.
constexpr int kPanelId = 3;
constexpr int kCloseId = 5;
constexpr int kTitleId = 221;
constexpr int kTitlePictureId = 429;
constexpr int kTitleRow = 5;
constexpr int kLineIds[] = {431, 432, 433};
constexpr int kLineRows[] = {6, 7, 8};

}  // namespace

LayerSaleTreasureExpressHelp* LayerSaleTreasureExpressHelp::open(engine::Node* parent) {
    if (!parent) return nullptr;
    // The cast gives null when a node of another type bears the name; no second node is added
    // then.
    if (engine::Node* shown = parent->getChildByName(kNodeName)) return dynamic_cast<LayerSaleTreasureExpressHelp*>(shown);
    LayerSaleTreasureExpressHelp* page = create();
    if (page) parent->addChild(page, 0, kNodeName);
    return page;
}

bool LayerSaleTreasureExpressHelp::init() {
    if (!Layer::init()) return false;
    // It opens on the sale layer, which stays open behind it.
    postsCheckOnClose_ = false;
    what_ = "treasure express help";
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), what_.c_str(), layout)) return false;
    engine::Node* panel = engine::Layout::child(layout.root, name(kPanelId));
    // Without a panel every lookup yields null, so the test after the loop covers a missing panel
    // too.
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    title_ = panel ? engine::Layout::child<engine::Text>(panel, name(kTitleId)) : nullptr;
    picture_ = panel ? engine::Layout::child(panel, name(kTitlePictureId)) : nullptr;
    bool linesFound = true;
    for (int i = 0; i < kLineCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        lines_[at] = panel ? engine::Layout::child<engine::Text>(panel, name(kLineIds[at])) : nullptr;
        linesFound = linesFound && lines_[at];
    }
    if (!closeButton_ || !title_ || !picture_ || !linesFound) {
        TC_ERROR("treasure express help: the layout lacks a child it needs");
        return false;
    }
    openPopupLayout(this, layout, kBackdropAlpha, 0, kOpenTo);
    // These inherited members are filled by hand, because this init loads its layout itself
    // instead of calling openEventLayout.
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;

    bindButton(closeButton_, 0, static_cast<Handler>(&LayerSaleTreasureExpressHelp::onButtonTouch));
    for (int i = 0; i < kLineCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        setLabelTextStyled(lines_[at], row(kLineRows[at]), 3);
    }
    setLabelTextStyled(title_, row(kTitleRow), 1);
    const bool first = currentLanguageIndex() == 0;
    picture_->setVisible(first);
    title_->setVisible(!first);
    return true;
}

void LayerSaleTreasureExpressHelp::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // The page passes its own closing range, frames 120 to 140, which lies after the opening
    // frames 0 to 108.
    closePopup(kHelpCloseFrom, kHelpCloseTo);
    playSoundEffect("aad_abs_ghost");
}
