/*
 * Builds a page of help text over the dice board and takes it away again. open() attaches the page
 * under a fixed node name, and by that name a second call finds the first page. init() fills the
 * widgets once, and the touch handler hands over to the popup base's close.
 */
#include "game/dice_events/dice_board_help_layer.h"

#include <string>

#include "engine/layout.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kCloseId = 5;
constexpr int kTitlePictureId = 429;
constexpr int kTitleTextId = 221;
constexpr int kLineIds[] = {431, 432, 433};
constexpr int kLineStyle = 3;

}  // namespace

DiceBoardHelpLayer* DiceBoardHelpLayer::open(engine::Node* board, int z) {
    if (!board) return nullptr;
    const std::string pageName = name(kNodeNameId);
    if (auto* shown = board->getChildByName<DiceBoardHelpLayer>(pageName)) return shown;
    DiceBoardHelpLayer* page = create();
    if (page) board->addChild(page, z, pageName);
    return page;
}

bool DiceBoardHelpLayer::init() {
    if (!Layer::init()) return false;
    if (!openBoardLayout(kLayoutId, kPanelId, kBackdropAlpha, kOpenTo, "aad_tea_import", "dice board help"))
        return false;
    close_ = bindPanelButton(kCloseId, 0, static_cast<Handler>(&DiceBoardHelpLayer::onButtonTouch));
    for (int i = 0; i < kLineCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A line that the layout lacks stays null and is skipped, so line(i) may return null even
        // for a valid index.
        lines_[at] = engine::Layout::child<engine::Text>(panel_, name(kLineIds[at]));
        if (lines_[at]) setLabelTextByIdStyled(lines_[at], kLineTextIds[at], kLineStyle);
    }
    const bool first = currentLanguageIndex() == 0;
    picture_ = engine::Layout::child(panel_, name(kTitlePictureId));
    if (picture_) picture_->setVisible(first);
    titleText_ = engine::Layout::child<engine::Text>(panel_, name(kTitleTextId));
    if (titleText_) {
        // Exactly one form of the title is visible: language index 0 keeps the picture, other
        // indexes get the text, which is looked up only then.
        titleText_->setVisible(!first);
        if (!first) setLabelText(titleText_, TextFormatter::getCsvString(kTitleTable, kTitleRow));
    }
    return true;
}

void DiceBoardHelpLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    sender->setEnabled(false);
    closePopup(kHelpCloseFrom, kHelpCloseTo, kHelpCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}
