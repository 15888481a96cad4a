/*
 * Gives derived popups an opener, a title that depends on the language and a looping glow; all but
 * the opener find their nodes through panel_ and do nothing while it is null.
 */
#include "game/dice_events/dream_dash_board_popup.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/services/display_helpers.h"
#include "engine/timeline.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

constexpr int kPictureTitleId = 346;
constexpr int kTextTitleId = 347;

}  // namespace

bool DreamDashBoardPopup::openBoardLayout(int layoutId, uint8_t alpha, int panelId, const char* cue, const char* what) {
    return openOwnLayout(layoutId, panelId, {.z = kLayoutZ, .openTo = 0, .alpha = alpha, .tallLift = 0, .cue = cue}, what);
}

// Sets the visibility of both nodes on each call, so the result does not depend on what the layout
// had shown before; either node may be absent.
void DreamDashBoardPopup::showTitles(int textId) {
    const bool first = currentLanguageIndex() == 0;
    if (engine::Node* picture = panel_ ? engine::Layout::child(panel_, getNameTableString(kPictureTitleId)) : nullptr)
        picture->setVisible(first);
    if (engine::Text* title = panelText(kTextTitleId)) {
        title->setVisible(!first);
        setLabelTextById(title, textId);
    }
}

// glow_ is set last, so a failed load leaves it null and a later call may try again, while a call
// after a success does nothing, even for another holder. Without a timeline the glow is still
// added but stands still.
void DreamDashBoardPopup::playRewardGlow(int holderId) {
    if (glow_ || !panel_) return;
    engine::Node* holder = engine::Layout::child(panel_, getNameTableString(holderId));
    engine::Node* glow = engine::Layout::loadNode(getNameTableString(DreamDashBoardPopup::kGlowLayoutId));
    if (!holder || !glow) {
        TC_WARN("%s: the reward glow cannot be shown", what_.c_str());
        return;
    }
    holder->addChild(glow);
    if (engine::Timeline* line = engine::Layout::loadTimeline(getNameTableString(DreamDashBoardPopup::kGlowLayoutId))) {
        glow->runAction(line);
        line->gotoFrameAndPlay(0, kGlowLoopTo, true);
    }
    glow_ = glow;
}

engine::Text* DreamDashBoardPopup::panelText(int nameId) {
    return panel_ ? engine::Layout::child<engine::Text>(panel_, getNameTableString(nameId)) : nullptr;
}
