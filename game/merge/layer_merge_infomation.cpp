/*
 * Builds a popup that shows one merge item with its name, level and picture, and a numbered cell
 * for each level of its chain. init loads the layout and keeps pointers to the name, the picture
 * and the cells; a node the layout lacks stays null and is skipped later. showItem fills those
 * nodes and can be called again for another item, as it sets the visibility of each cell anew. So
 * openOn comes first and showItem is called on its result, which is null without a parent.
 */
#include "game/merge/layer_merge_infomation.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_set.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
constexpr int kLayoutId = 3123;
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kTitleId = 221;
constexpr int kTitlePictureId = 8;
constexpr int kNameId = 2249;
constexpr int kPictureId = 89;
constexpr int kCellPrefixId = 127;
constexpr int kLineIds[2] = {431, 432};
constexpr int kTitleText = 406;
constexpr int kLineTexts[2] = {407, 408};
constexpr const char* kCue = "aad_met_back";

std::string name(int id) { return getNameTableString(id); }
}  // namespace

LayerMergeInfomation* LayerMergeInfomation::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    if (auto* shown = parent->getChildByName<LayerMergeInfomation>(kNodeName)) return shown;
    LayerMergeInfomation* popup = create();
    if (popup) parent->addChild(popup, 1, kNodeName);
    return popup;
}

bool LayerMergeInfomation::init() {
    if (!Layer::init()) return false;
    OwnLayout how;
    how.openTo = 20;
    how.tallLift = 80;
    how.cue = kCue;
    // A layout that does not open still leaves a usable, empty popup: init succeeds and showItem
    // passes over the null nodes.
    if (!openOwnLayout(kLayoutId, kContentId, how, "merge item info")) return true;
    engine::Node* panel = engine::Layout::child(panel_, name(kPanelId));
    if (!panel) return true;
    panel_ = panel;
    const bool english = currentLanguageIndex() == 0;
    if (auto* title = engine::Layout::child<engine::Text>(panel, name(kTitleId))) {
        // English has a picture title; the other languages show it as text.
        if (!english) setLabelTextById(title, kTitleText);
        title->setVisible(!english);
    }
    if (engine::Node* picture = engine::Layout::child(panel, name(kTitlePictureId))) picture->setVisible(english);
    for (int i = 0; i < 2; ++i)
        if (auto* line = engine::Layout::child<engine::Text>(panel, name(kLineIds[i])))
            setLabelTextByIdStyled(line, kLineTexts[i], 2);
    if (auto* close = engine::Layout::child<engine::Button>(panel, name(kCloseId))) {
        close->setTag(0);
        close->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
        close_ = close;
    }
    name_ = engine::Layout::child<engine::Text>(panel, name(kNameId));
    picture_ = engine::Layout::child<engine::Sprite>(panel, name(kPictureId));
    for (int k = 1; k <= kCellCount; ++k) {
        // Cells are named by a shared prefix and a number from 1 but stored from index 0, so the
        // node for level 16 lands in cells_[15].
        std::string cellName = name(kCellPrefixId);
        cellName += std::to_string(k);
        cells_[static_cast<size_t>(k - 1)] = engine::Layout::child(panel, cellName);
    }
    return true;
}

void LayerMergeInfomation::showItem(int type, int level) {
    // The type indexes maxLevels further down, so a value out of range is turned away before any
    // node changes. The level is not checked here.
    if (type <= kMergeEmpty || type >= ItemMergeCell::kTypeCount) {
        TC_WARN("merge item info: no chain %d to show", type);
        return;
    }
    if (name_) {
        std::string text = getStringById(ItemMergeCell::chainNameTextId(type));
        text += " lv.";
        text += std::to_string(level);
        setLabelText(name_, text);
    }
    // The main picture appears whether or not the level is unlocked; only the cells hide
    // undiscovered levels.
    if (picture_) picture_->setSpriteFrame(ItemMergeCell::spriteName(type, level));
    const int top = ItemMergeCell::maxLevels[static_cast<size_t>(type)];
    for (int k = 1; k <= kCellCount; ++k) {
        engine::Node* c = cell(k);
        if (!c) continue;
        // A chain with a top level of 9 shows cells 1 to 9 and hides 10 to 16. Cells hidden by an
        // earlier, shorter chain come back here.
        c->setVisible(k <= top);
        if (k > top) continue;
        const bool known = LayerMergeSet::isUnlocked(type, k);
        if (auto* label = engine::Layout::child<engine::Text>(c, "Text")) setLabelText(label, std::to_string(k));
        if (auto* picture = engine::Layout::child<engine::Sprite>(c, name(kPictureId))) {
            picture->setVisible(known);
            if (known) picture->setSpriteFrame(ItemMergeCell::spriteName(type, k));
        }
        if (engine::Node* unknown = engine::Layout::child(c, "unknown")) unknown->setVisible(!known);
    }
}

void LayerMergeInfomation::onButton(engine::Widget* sender, engine::TouchEventType type) {
    // closing_ keeps a second release from closing the popup and playing the cue twice.
    if (!buttonReleased(sender, type) || closing_) return;
    closePopup();
    playSoundEffect(kCue);
}
