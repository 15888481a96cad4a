/*
 * Fills the event's help page from its layout and closes it on a tap. init opens the layout first,
 * since each lookup after it starts at panel_, then sets the texts and starts the opening once the
 * parts are in place.
 */
#include "game/dice_events/dream_dash_help_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// The page's panel is the content node itself.
constexpr int kPanelId = 3;
constexpr int kCloseId = 5;
constexpr int kTitlePictureId = 429;
constexpr int kTitleId = 221;
constexpr int kLineIds[] = {431, 432, 433};
constexpr int kLineStyle = 3;

}  // namespace

bool DreamDashHelpLayer::init() {
    if (!Layer::init()) return false;
    if (!openDreamLayout(kLayoutId, kBackdropAlpha, true, kPanelId, "dream dash help")) return false;
    closeButton_ = bindDreamButton(panel_, kCloseId, 0, static_cast<Handler>(&DreamDashHelpLayer::onButtonTouch));
    picture_ = engine::Layout::child(panel_, name(kTitlePictureId));
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    for (int i = 0; i < kLineCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A line the layout lacks stays null and is skipped, so the page still opens without it.
        lines_[at] = engine::Layout::child<engine::Text>(panel_, name(kLineIds[at]));
        if (lines_[at]) setLabelTextByIdStyled(lines_[at], kLineTextIds[at], kLineStyle);
    }
    // Language index 0 gets the title as a picture, any other index as text, so the two never show
    // together.
    const bool first = currentLanguageIndex() == 0;
    if (picture_) picture_->setVisible(first);
    if (title_) {
        title_->setVisible(!first);
        setLabelTextById(title_, kTitleTextId);
    }
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    return true;
}

void DreamDashHelpLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // A tap on a page that is already leaving starts neither the sound nor a second close.
    if (closing_ || !buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    closeDreamPopup(sender, kHelpCloseFrom, kHelpCloseTo, kHelpCloseSeconds);
}
