/*
 * Shows the wheel's help page: a title, as picture or text, and three lines from the wheel's text
 * table. open puts at most one page on a parent, and init collects every child it needs before it
 * opens the layout, so a failed lookup leaves nothing half shown. A released tap on the close
 * button plays the closing frames through closePopup.
 */
#include "game/shop/layer_sale_treasure_wheel_help.h"

#include <iterator>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// The help page's panel is the content node itself.
constexpr int kPanelId = 3;
constexpr int kCloseId = 5;
constexpr int kTitleId = 221;
constexpr int kTitlePictureId = 429;
constexpr int kTitleRow = 16;
constexpr int kLineStyle = 3;
struct Line {
    int nameId, row;
};
// Each pair ties a text node's name id to its table row: the second puts row 10 into node 432. The
// array and both loops in init take their size from here, so a new pair needs no other change.
constexpr Line kLines[] = {{431, 9}, {432, 10}, {433, 11}};

}  // namespace

LayerSaleTreasureWheelHelp* LayerSaleTreasureWheelHelp::open(engine::Node* parent) {
    if (!parent) return nullptr;
    if (auto* shown = parent->getChildByName<LayerSaleTreasureWheelHelp>(kNodeName)) return shown;
    LayerSaleTreasureWheelHelp* page = create();
    if (page) parent->addChild(page, 0, kNodeName);
    return page;
}

bool LayerSaleTreasureWheelHelp::init() {
    if (!Layer::init()) return false;
    // It opens on the wheel, which stays open behind it.
    postsCheckOnClose_ = false;
    what_ = "treasure wheel help";
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), what_.c_str(), layout)) return false;
    engine::Node* panel = engine::Layout::child(layout.root, name(kPanelId));
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    auto* title = panel ? engine::Layout::child<engine::Text>(panel, name(kTitleId)) : nullptr;
    engine::Node* picture = panel ? engine::Layout::child(panel, name(kTitlePictureId)) : nullptr;
    engine::Text* lines[std::size(kLines)] = {};
    bool linesFound = true;
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        lines[i] = panel ? engine::Layout::child<engine::Text>(panel, name(kLines[i].nameId)) : nullptr;
        linesFound = linesFound && lines[i];
    }
    // The picture is required here along with the title, as both are switched below without a null
    // check.
    if (!closeButton_ || !title || !picture || !linesFound) {
        TC_ERROR("treasure wheel help: the layout lacks a child it needs");
        return false;
    }
    openPopupLayout(this, layout, kBackdropAlpha, 0, kOpenTo, "aad_tea_import");
    // root_, panel_ and timeline_ are set only now, so that after a failure above they do not
    // point into a layout that was not opened.
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;

    bindButton(closeButton_, 0, static_cast<Handler>(&LayerSaleTreasureWheelHelp::onButtonTouch));
    for (std::size_t i = 0; i < std::size(kLines); ++i)
        setLabelTextStyled(lines[i], TextFormatter::getCsvString(kTextTable, kLines[i].row), kLineStyle);
    setLabelText(title, TextFormatter::getCsvString(kTextTable, kTitleRow));
    const bool first = currentLanguageIndex() == 0;
    picture->setVisible(first);
    title->setVisible(!first);
    return true;
}

void LayerSaleTreasureWheelHelp::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // Only the close button is bound to this handler, so no tag needs checking.
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup(kHelpCloseFrom, kHelpCloseTo);
    playSoundEffect("aad_abs_ghost");
}
