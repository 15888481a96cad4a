/*
 * Both help pages are built by one routine: each subclass's init() hands initPage() its layout id,
 * text rows and label styles. initPage() loads the layout, looks up the children it needs, and
 * only then opens the popup, starts listening to the close button and writes the texts. A missing
 * child makes it return false before anything is opened. From then on the close button's handler
 * is the way out.
 */
#include "game/journey/journey_help_pages.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(JourneyHelpPage::kTextTable, n); }

// The page's panel is the content node itself.
constexpr int kPanelId = 3;
constexpr int kCloseId = 5;
constexpr int kTitlePictureId = 8;
constexpr int kTitleTextId = 221;
// Entry i goes with rows[i] and styles[i] of the Page, and initPage() reads one id for each entry
// of lines_.
constexpr int kLineIds[] = {431, 432, 433};

}  // namespace

bool JourneyHelpPage::initPage(const Page& page) {
    if (!Layer::init()) return false;
    // It opens on the board or the building layer, which stays open behind it.
    postsCheckOnClose_ = false;
    what_ = page.what;
    PopupLayout layout;
    if (!loadPopupLayout(name(page.layoutId), page.what, layout)) return false;
    engine::Node* panel = engine::Layout::child(layout.root, name(kPanelId));
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    picture_ = panel ? engine::Layout::child(panel, name(kTitlePictureId)) : nullptr;
    title_ = panel ? engine::Layout::child<engine::Text>(panel, name(kTitleTextId)) : nullptr;
    // A missing panel leaves all of these pointers null, so the single check after the loop covers
    // it as well.
    bool linesFound = true;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_[i] = panel ? engine::Layout::child<engine::Text>(panel, name(kLineIds[i])) : nullptr;
        linesFound = linesFound && lines_[i];
    }
    if (!closeButton_ || !picture_ || !title_ || !linesFound) {
        TC_ERROR("%s: the layout lacks a child it needs", page.what);
        return false;
    }
    openPopupLayout(this, layout, kBackdropAlpha, 0, kOpenTo, "aad_tea_import");
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;

    bindButton(closeButton_, 0, static_cast<Handler>(&JourneyHelpPage::onButtonTouch));
    for (std::size_t i = 0; i < lines_.size(); ++i) setLabelTextStyled(lines_[i], row(page.rows[i]), page.styles[i]);
    setLabelText(title_, row(kTitleRow));
    // Language index 0 gets the title as a picture, the others get it as text. The layout must
    // hold both nodes, since either may be shown.
    const bool first = currentLanguageIndex() == 0;
    picture_->setVisible(first);
    title_->setVisible(!first);
    return true;
}

void JourneyHelpPage::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup(kHelpCloseFrom, kHelpCloseTo);
    playSoundEffect("aad_abs_ghost");
}

bool LayerAsiaJourneyHelp::init() {
    return initPage({.what = "journey help", .layoutId = kLayoutId, .rows = {2, 3, 4}, .styles = {4, 3, 3}});
}

bool LayerAsiaJourneyBuildHelp::init() {
    return initPage(
        {.what = "journey building help", .layoutId = kLayoutId, .rows = {24, 25, 26}, .styles = {3, 3, 3}});
}
