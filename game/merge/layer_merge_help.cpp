/*
 * Builds a help page with a title, three text lines and a close button, and takes it down again on
 * a tap. init loads the layout, opens it on this layer and fills in the texts; without a layout or
 * a content node it returns false before anything is opened. Releasing the close button sets
 * closing_, plays the closing frames on the timeline that init kept, and after a delay lets the
 * board offer its drag guide and removes the page.
 */
#include "game/merge/layer_merge_help.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/merge/layer_merge_board.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
constexpr int kLayoutId = 3236;
constexpr int kContentId = 3;
constexpr int kTitleId = 221;
constexpr int kPictureTitleId = 8;
constexpr int kLineIds[3] = {431, 432, 433};
constexpr int kTitleTextId = 409;
constexpr int kLineTextIds[3] = {410, 411, 412};
// Style 0 means no style: init then uses the plain setter, so the first line is plain and the
// others get styles 3 and 4. The three arrays share one index and must keep the same length.
constexpr int kLineStyles[3] = {0, 3, 4};
constexpr int kCloseId = 5;
constexpr int kOpenTo = 108;
constexpr int kCloseFrom = 154;
constexpr int kCloseTo = 175;
constexpr float kCloseSeconds = 0.3333f;
constexpr const char* kCue = "aad_met_back";
}  // namespace

bool LayerMergeHelp::init() {
    if (!engine::Layer::init()) return false;
    PopupLayout layout;
    // A page that cannot be shown is not made, so nothing waits for its close.
    if (!loadPopupLayout(getNameTableString(kLayoutId), "merge help", layout)) return false;
    engine::Node* content = engine::Layout::child(layout.root, getNameTableString(kContentId));
    if (!content) {
        TC_ERROR("merge help: the layout has no content");
        return false;
    }
    openPopupLayout(this, layout, 200, 0, kOpenTo, kCue);
    timeline_ = layout.timeline;
    // Language index 0 shows the picture title and every other index the text title, never both.
    const bool first = currentLanguageIndex() == 0;
    if (auto* title = engine::Layout::child<engine::Text>(content, getNameTableString(kTitleId))) {
        setLabelTextById(title, kTitleTextId);
        title->setVisible(!first);
    }
    if (engine::Node* picture = engine::Layout::child(content, getNameTableString(kPictureTitleId))) picture->setVisible(first);
    for (int i = 0; i < 3; ++i) {
        auto* line = engine::Layout::child<engine::Text>(content, getNameTableString(kLineIds[i]));
        if (!line) continue;
        if (kLineStyles[i])
            setLabelTextByIdStyled(line, kLineTextIds[i], kLineStyles[i]);
        else
            setLabelTextById(line, kLineTextIds[i]);
    }
    closeButton_ = engine::Layout::child<engine::Widget>(content, getNameTableString(kCloseId));
    if (closeButton_) {
        closeButton_->setTag(0);
        closeButton_->setTouchEnabled(true);
        closeButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    }
    return true;
}

void LayerMergeHelp::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || closing_ || sender->getTag() != 0) return;
    // Set at once, so that another tap during the delay can't queue a second guide and removal.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    playSoundEffect(kCue);
    runAfterDelay(
        this,
        [this] {
            // The help sits on the scene: its close hands over to the board's drag guide, not the map's chain.
            if (LayerMergeBoard::instance) LayerMergeBoard::instance->tryShowDragGuide();
            removeFromParent();
        },
        kCloseSeconds);
}
