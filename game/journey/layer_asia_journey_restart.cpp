/*
 * Builds a two-button popup whose handler treats both buttons alike, so pressing either one runs
 * the same close. The close plays its frames, waits, resets the journey board found through the
 * popup's parent, and only then removes the popup. The track's progress is not touched here; only
 * the view is scrolled and redrawn.
 */
#include "game/journey/layer_asia_journey_restart.h"

#include <string>

#include "engine/layout.h"
#include "game/journey/journey_board_view.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(LayerAsiaJourneyRestart::kTextTable, n); }

constexpr int kPanelHolderId = 3;
constexpr int kCloseId = 5;
constexpr int kTitleId = 221;
constexpr int kRestartId = 7;
constexpr int kTextId = 232;
constexpr int kTextStyle = 2;

}  // namespace

bool LayerAsiaJourneyRestart::init() {
    if (!Layer::init()) return false;
    // It opens over the journey's screens, which stay open behind it.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "journey restart")) return false;
    // The close button hangs under a holder in the root, while the other controls are looked up in
    // the panel. A node that is not found leaves its member null, and its text is then skipped.
    engine::Node* holder = engine::Layout::child(root_, name(kPanelHolderId));
    closeButton_ = holder ? engine::Layout::child<engine::Button>(holder, name(kCloseId)) : nullptr;
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    restartButton_ = engine::Layout::child<engine::Button>(panel_, name(kRestartId));
    restartLabel_ = restartButton_ ? engine::Layout::child<engine::Text>(restartButton_, "Text") : nullptr;
    text_ = engine::Layout::child<engine::Text>(panel_, name(kTextId));

    bindButton(restartButton_, 0, static_cast<Handler>(&LayerAsiaJourneyRestart::onButtonTouch));
    bindButton(closeButton_, 0, static_cast<Handler>(&LayerAsiaJourneyRestart::onButtonTouch));
    if (title_) setLabelText(title_, row(kTitleRow));
    if (restartLabel_) setLabelText(restartLabel_, row(kButtonRow));
    if (text_) setLabelTextStyled(text_, row(kTextRow), kTextStyle);
    return true;
}

void LayerAsiaJourneyRestart::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // Set before the delay starts, so a second press on either button during the closing frames
    // cannot schedule another removal.
    closing_ = true;
    playSoundEffect("aad_abs_ghost");
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    runAfterDelay(
        this,
        [this] {
            showBoardFromStart();
            removeFromParent();
        },
        kCloseSeconds);
}

void LayerAsiaJourneyRestart::showBoardFromStart() {
    JourneyBoardView* board = findJourneyBoard(getParent());
    if (!board) return;
    if (engine::ScrollView* scroll = board->boardScrollView()) scroll->jumpToPercentVertical(0);
    board->refresh();
}
