/*
 * Builds the not-enough-stars popup from its layout and plays one of two exits. init looks up the
 * children, gives up if one is missing, and binds both buttons to onButton, which tells them apart
 * by tag. The first release starts the closing frames; the popup itself goes only after a delay.
 * The close button then lets the map's popup chain go on, while the play button opens the level
 * start in the popup's place.
 */
#include "game/building/layer_build_not_enough.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/building/villa_screens.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kMessageId = 6;
constexpr int kPlayId = 7;
constexpr int kTitleId = 8;

}  // namespace

bool LayerBuildNotEnough::init() {
    if (!Layer::init()) return false;
    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "not-enough-stars popup", popup)) return false;
    // Each lookup runs only if its parent was found, so a missing node leaves null in the fields
    // below it and the one check after them catches every case.
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(kContentId) + "/" + name(kPanelId));
    engine::Node* titleNode = panel ? engine::Layout::child(panel, name(kTitleId)) : nullptr;
    title_ = titleNode ? engine::Layout::child<engine::Text>(titleNode, "Text") : nullptr;
    message_ = panel ? engine::Layout::child<engine::Text>(panel, name(kMessageId)) : nullptr;
    playButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kPlayId)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    if (!title_ || !message_ || !playButton_ || !playButton_->getTitleRenderer() || !closeButton_) {
        TC_ERROR("not-enough-stars popup: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 20, nullptr);

    setLabelTextById(title_, kTitleTextId);
    setLabelTextById(playButton_->getTitleRenderer(), kPlayTextId);
    setLabelTextById(message_, kMessageTextId);
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    };
    bind(playButton_, kPlayTag);
    bind(closeButton_, kCloseTag);
    return true;
}

void LayerBuildNotEnough::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !sender || !buttonReleased(sender, type)) return;
    // Set before the closing frames start, so a second release during them cannot open the level
    // start twice.
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    playSoundEffect("aad_abs_ghost");
    if (sender->getTag() != kPlayTag) {
        // Closed by the player: the map's chain goes on.
        closeChainPopupAfter(this, kCloseSeconds);
        return;
    }
    // Handed over to the level start, which goes on with the chain when it closes.
    runAfterDelay(
        this,
        [this] {
            // The map is looked up when the delay ends, since it may have gone since the press.
            // The popup is removed last, after all other work of the callback.
            if (MainMapScene* map = MainMapScene::instance)
                map->openLevelStart();
            else
                TC_WARN("not-enough-stars popup: no main map to open the level start on");
            removeFromParent();
        },
        kCloseSeconds);
}

engine::Node* openBuildNotEnough(engine::Node* parent) {
    if (!parent) return nullptr;
    // A popup that is still playing its closing frames is still a child, so it is found here too.
    if (engine::Node* open = parent->getChildByName(kBuildNotEnoughName)) return open;
    LayerBuildNotEnough* popup = LayerBuildNotEnough::create();
    if (!popup) {
        TC_WARN("not-enough-stars popup: it could not be made");
        return nullptr;
    }
    parent->addChild(popup, 0, kBuildNotEnoughName);
    return popup;
}
