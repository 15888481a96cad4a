/*
 * Builds the language picker from a layout and runs it until it removes itself from its parent.
 * Construction first finds the children it needs and only then attaches the layout, so a failed
 * load leaves nothing on the layer. Afterwards one touch handler serves the two closing buttons
 * and the list, telling them apart by tag; a tag leads to a list position and from there to a
 * language through the order table. closing_ ends input once the exit animation has begun.
 */
#include "game/services/language_list_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/settings_popup.h"
#include "game/services/text_service.h"

namespace {

// Ids in the name table, which name() turns into the node names used for the layout lookups.
constexpr int kContent = 3;
constexpr int kPanel = 4;
constexpr int kCloseButton = 5;
constexpr int kTitle = 8;
constexpr int kList = 246;
constexpr int kMarker = 1034;
constexpr int kConfirmButton = 2722;
constexpr int kEntryPrefix = 2725;

constexpr int kTitleText = 30;
constexpr int kConfirmText = 31;
constexpr float kTallScreenRaise = 80;
// As long as the closing frames 80 to 100 take at 60 frames a second: 20 / 60 = 0.3333.
constexpr float kCloseSeconds = 0.3333f;

// The language at each place of the list; languageListPosition is its inverse.
constexpr std::array<int, LanguageListLayer::kLanguages> kOrder = {0,  2,  1,  4,  3,  5,  6,  7,  8,  9,
                                                                   10, 21, 13, 17, 22, 26, 20, 24, 25, 27,
                                                                   14, 16, 12, 18, 11, 23, 19, 15, 28, 29};

std::string name(int id) { return getNameTableString(id); }

}  // namespace

// Position 11 gives language 21. Positions -1 and 30 give 0, which is also the language at
// position 0, so the result alone does not show a bad position.
int LanguageListLayer::languageAt(int position) {
    return position >= 0 && position < kLanguages ? kOrder[static_cast<std::size_t>(position)] : 0;
}

bool LanguageListLayer::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    timeline_ = root ? engine::Layout::loadTimeline(file) : nullptr;
    if (!root || !timeline_) {
        TC_ERROR("language list: layout \"%s\" cannot be loaded", engine::printable(file).c_str());
        return false;
    }
    engine::Node* content = engine::Layout::child(root, name(kContent));
    engine::Node* panel = content ? engine::Layout::child(content, name(kPanel)) : nullptr;
    close_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseButton)) : nullptr;
    confirm_ = panel ? engine::Layout::child<engine::Button>(panel, name(kConfirmButton)) : nullptr;
    engine::Node* titleBand = panel ? engine::Layout::child(panel, name(kTitle)) : nullptr;
    title_ = titleBand ? engine::Layout::child<engine::Text>(titleBand, "Text") : nullptr;
    confirmLabel_ = confirm_ ? confirm_->getTitleRenderer() : nullptr;
    list_ = content ? engine::Layout::child<engine::ScrollView>(content, name(kList)) : nullptr;
    // The list's children live in its scrolled content, which a path lookup reaches.
    marker_ = list_ ? engine::Layout::childByPath(list_, name(kMarker)) : nullptr;
    bool complete = close_ && confirm_ && title_ && confirmLabel_ && list_ && marker_;
    // The layout numbers its entries from 1: position 0 is the prefix followed by 1, position 29
    // the prefix followed by 30. The first missing entry ends the loop.
    for (int p = 0; p < kLanguages && complete; ++p) {
        std::string entry = name(kEntryPrefix);
        entry += std::to_string(p + 1);
        languages_[static_cast<std::size_t>(p)] = engine::Layout::childByPath<engine::Button>(list_, entry);
        complete = languages_[static_cast<std::size_t>(p)] != nullptr;
    }
    if (!complete) {
        TC_ERROR("language list: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        close_ = nullptr;
        return false;
    }

    playSoundEffect("aad_int_variable");
    root->setPositionY(isTallScreen() ? kTallScreenRaise : 0);
    addChild(root);
    root->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 20, false);

    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    };
    bind(close_, kCloseTag);
    bind(confirm_, kConfirmTag);
    list_->setScrollBarWidth(0);
    const int current = languageListPosition();
    for (int p = 0; p < kLanguages; ++p) {
        engine::Button* button = languages_[static_cast<std::size_t>(p)];
        bind(button, p + kFirstLanguageTag);
        // When no position matches, the marker stays where the layout put it. Positions are
        // relative to the parent, so the marker and the buttons need a common one.
        if (p == current) marker_->setPosition(button->getPosition());
    }
    refreshLabels();
    return true;
}

engine::Button* LanguageListLayer::languageButton(int position) const {
    return position >= 0 && position < kLanguages ? languages_[static_cast<std::size_t>(position)] : nullptr;
}

void LanguageListLayer::refreshLabels() {
    if (!title_) return;
    setLabelTextById(title_, kTitleText);
    setLabelTextById(confirmLabel_, kConfirmText);
}

void LanguageListLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType touch) {
    // Once closing has started, touches are ignored, so a second tap cannot schedule another
    // removal or change the language during the animation.
    if (closing_ || !buttonReleased(sender, touch)) return;
    const int tag = sender->getTag();
    // Confirming stores nothing: a tap on a language has already applied it, and both buttons just
    // close the list.
    if (tag == kConfirmTag) {
        playSoundEffect("aad_abs_ghost");
        close();
        return;
    }
    if (tag == kCloseTag) {
        close();
        playSoundEffect("aad_abs_ghost");
        return;
    }
    // Admits tags 2 to 31, so the subtraction below yields 0 to 29; tag 13 is position 11, which
    // is language 21.
    if (tag < kFirstLanguageTag || tag >= kFirstLanguageTag + kLanguages) return;
    playSoundEffect("aad_far_if");
    const int language = languageAt(tag - kFirstLanguageTag);
    // Has to come before the notifications and refreshLabels, so that texts reread there are in
    // the new language.
    selectLanguage(language);
    marker_->setPosition(sender->getPosition());
    TC_INFO("language list: language %d chosen", language);
    // The settings popup redraws on the first and relays it to the screens.
    auto& center = engine::NotificationCenter::instance();
    center.post(SettingsPopup::kLanguageChosenNotification);
    center.post(kChangedNotification);
    refreshLabels();
}

void LanguageListLayer::close() {
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
}
