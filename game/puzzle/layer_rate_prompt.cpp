/*
 * Asks the player to rate the game, as one step of the main map's popup chain. The step tests the
 * level, the stored press count and the flag of this run, then makes the layer. Its set-up binds
 * three buttons to one touch handler, which tells them apart by tag. Whichever is released first
 * closes the prompt; the rate button also counts the press and sends a message to the Java side.
 */
#include "game/puzzle/layer_rate_prompt.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/platform_bridge.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// Null for a missing button as well as for one without a title, so a single test in init covers
// both.
engine::Text* buttonText(engine::Button* button) { return button ? button->getTitleRenderer() : nullptr; }

}  // namespace

int LayerRatePrompt::ratePresses() { return readStoredIntInRange(kGoodTimeKey, 0, 0, INT_MAX); }

bool LayerRatePrompt::shouldShow() {
    // The stored count outlives the run, the flag does not: with one press stored a later run can
    // still ask, with two it cannot.
    if (hasShow || ratePresses() >= kMaxRatePresses) return false;
    const int level = LevelStore::currentLevel();
    return std::find(kLevels.begin(), kLevels.end(), level) != kLevels.end();
}

bool LayerRatePrompt::init() {
    if (!Layer::init()) return false;
    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "rate prompt", popup)) return false;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(3) + "/" + name(4));
    engine::Node* titleNode = panel ? engine::Layout::child(panel, name(8)) : nullptr;
    title_ = titleNode ? engine::Layout::child<engine::Text>(titleNode, "Text") : nullptr;
    message_ = panel ? engine::Layout::child<engine::Text>(panel, name(248)) : nullptr;
    note_ = panel ? engine::Layout::child<engine::Text>(panel, name(2827)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(5)) : nullptr;
    rateButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(2829)) : nullptr;
    laterButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(2830)) : nullptr;
    if (!title_ || !message_ || !note_ || !closeButton_ || !buttonText(rateButton_) || !buttonText(laterButton_)) {
        TC_ERROR("rate prompt: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    // Set only once the children are found, so a layout that fails to load does not use up the
    // run's one prompt.
    hasShow = true;
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 20);

    setLabelTextById(title_, 90);
    setLabelTextByIdStyled(message_, 91, 2);
    setLabelTextById(note_, 92);
    setLabelTextById(buttonText(rateButton_), 93);
    setLabelTextById(buttonText(laterButton_), 93);
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    };
    bind(closeButton_, kCloseTag);
    bind(laterButton_, kLaterTag);
    bind(rateButton_, kRateTag);
    return true;
}

void LayerRatePrompt::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // Only the first release counts: while the closing animation plays, a second tap can neither
    // close again nor add another press.
    if (closing_ || !sender || !buttonReleased(sender, type)) return;
    closing_ = true;
    // Frames 80 to 100 are 20 frames, which at 60 a second last the third of a second given to the
    // close below.
    timeline_->gotoFrameAndPlay(80, 100, false);
    // The map goes on with its auto-popups.
    closeChainPopupAfter(this, 1.0f / 3.0f);
    playSoundEffect("aad_abs_ghost");
    if (sender->getTag() == kRateTag) {
        const int presses = ratePresses();
        // A count at INT_MAX stays there, since adding one would overflow.
        writeStoredInt(kGoodTimeKey, presses == INT_MAX ? presses : presses + 1);
        sendMessageToJava(kMessageRateGame);
    }
}

void registerRatePromptChainStep() {
    addPopupChainStep({.order = 13,
                       .due = [] { return LayerRatePrompt::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           return showChainLayer(map, [] { return LayerRatePrompt::create(); }, LayerRatePrompt::kNodeName,
                                                 "rate prompt");
                       }});
}
