/*
 * Builds the popup from its layout, wires six tagged buttons to one touch handler, and redraws
 * from the stored switches, the language position and the unread count. Each press changes stored
 * state and then calls refresh, or opens another node. The popup's parent hosts the inbox and the
 * quit dialogs, while the language list is a child of the popup. The static type decides between
 * map and level behaviour and must be set before init, which already calls refresh.
 */
#include "game/services/settings_popup.h"

#include <string>

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/language_list_layer.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

constexpr const char* kMusicKey = "amusic";
constexpr const char* kSoundKey = "asound";

constexpr int kContent = 3;
constexpr int kPanel = 4;
constexpr int kCloseButton = 5;
constexpr int kMusicButton = 3015;
constexpr int kMusicOffMark = 3016;
constexpr int kSoundButton = 3017;
constexpr int kSoundOffMark = 3018;
constexpr int kLanguageButton = 3019;
constexpr int kLanguageFlag = 3020;
constexpr int kInboxButton = 3021;
constexpr int kQuitButton = 3022;
constexpr int kTitleCaption = 3023;
constexpr int kLanguageCaption = 3024;
constexpr int kOkCaption = 3025;
constexpr int kUnreadBadge = 210;

constexpr int kTitleText = 29;
constexpr int kLanguageText = 30;
constexpr int kOkText = 31;
constexpr float kCloseSeconds = 0.33333334f;

std::string name(int id) { return getNameTableString(id); }

// Adds popup to parent under its name unless one of that name is open already (a second quit dialog
// would ask, and cost, twice).
void addOnce(engine::Node* (*create)(), engine::Node* parent, const char* nodeName, const char* what) {
    // host has already logged a missing parent, so nothing more is said here.
    if (!parent) return;
    if (parent->getChildByName(nodeName)) {
        TC_INFO("settings popup: %s is open already", what);
        return;
    }
    if (!create) {
        TC_WARN("settings popup: %s is not handed in", what);
        return;
    }
    if (engine::Node* popup = create()) {
        parent->addChild(popup, 0, nodeName);
    } else {
        TC_WARN("settings popup: %s could not be made", what);
    }
}

}  // namespace

SettingsPopup::Openers SettingsPopup::openers;

// The switches are stored inverted: a key never written reads 0, which leaves music and sound on
// for a new player.
bool SettingsPopup::isMusicOn() { return readStoredInt(kMusicKey, 0) == 0; }
bool SettingsPopup::isSoundOn() { return readStoredInt(kSoundKey, 0) == 0; }

void SettingsPopup::startMusicIfOn() {
    if (!isMusicOn()) return;
    // An id alone does not prove that music is heard, because switchMusic stops the audio but
    // keeps the id. The state is therefore asked too, and anything but Playing starts a new copy
    // whose id replaces the old one.
    if (musicId != engine::AudioEngine::kInvalidId &&
        engine::AudioEngine::getState(musicId) == engine::AudioState::Playing)
        return;
    musicId = engine::AudioEngine::play2d(kMusicFile, true, 1.0f);
}

bool SettingsPopup::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "settings popup", layout)) return false;

    engine::Node* panel = engine::Layout::childByPath(layout.root, name(kContent) + "/" + name(kPanel));
    // Gives null when the panel is missing, as the guarded lookups below do for a missing parent,
    // so that the single check after them catches a gap at any level.
    auto button = [panel](int id) { return panel ? engine::Layout::child<engine::Button>(panel, name(id)) : nullptr; };
    close_ = button(kCloseButton);
    music_ = button(kMusicButton);
    sound_ = button(kSoundButton);
    language_ = button(kLanguageButton);
    inbox_ = button(kInboxButton);
    quit_ = button(kQuitButton);
    title_ = panel ? engine::Layout::child<engine::Text>(panel, name(kTitleCaption)) : nullptr;
    musicOff_ = music_ ? engine::Layout::child(music_, name(kMusicOffMark)) : nullptr;
    soundOff_ = sound_ ? engine::Layout::child(sound_, name(kSoundOffMark)) : nullptr;
    flag_ = language_ ? engine::Layout::child<engine::ImageView>(language_, name(kLanguageFlag)) : nullptr;
    languageCaption_ = language_ ? engine::Layout::child<engine::Text>(language_, name(kLanguageCaption)) : nullptr;
    okCaption_ = close_ ? engine::Layout::child<engine::Text>(close_, name(kOkCaption)) : nullptr;
    badge_ = inbox_ ? engine::Layout::child(inbox_, name(kUnreadBadge)) : nullptr;
    badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, "Text") : nullptr;
    // The handlers and refresh use these widgets without testing each one, so init fails here
    // unless all of them were found.
    if (!close_ || !music_ || !sound_ || !language_ || !inbox_ || !quit_ || !title_ || !musicOff_ || !soundOff_ ||
        !flag_ || !languageCaption_ || !okCaption_ || !badge_ || !badgeLabel_) {
        TC_ERROR("settings popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }

    // Kept in a member because layout ends with init, while close still needs the timeline to play
    // the way out.
    timeline_ = layout.timeline;
    openPopupLayout(this, layout, 200, 0, 20);

    // The tag is what onButtonTouch switches on and what button() looks up, so a new button needs
    // an entry here and a case in both.
    const std::pair<engine::Button*, int> tagged[] = {{close_, kCloseTag}, {language_, kLanguageTag},
                                                      {sound_, kSoundTag}, {music_, kMusicTag},
                                                      {quit_, kQuitTag},   {inbox_, kInboxTag}};
    for (const auto& entry : tagged) {
        entry.first->setTag(entry.second);
        entry.first->setTouchEnabled(true);
        entry.first->addTouchEventListener(
            [this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    }

    // Both callbacks capture this, which is why the destructor removes the observers: a later post
    // would otherwise call into a destroyed popup.
    auto& center = engine::NotificationCenter::instance();
    center.addObserver(this, kMailsChangedNotification, [this](engine::Object*) { onLanguageChanged(); });
    center.addObserver(this, kLanguageChosenNotification, [this](engine::Object*) { onLanguageChanged(); });
    refresh();
    return true;
}

SettingsPopup::~SettingsPopup() { engine::NotificationCenter::instance().removeAllObservers(this); }

engine::Button* SettingsPopup::button(int tag) const {
    switch (tag) {
        case kCloseTag: return close_;
        case kLanguageTag: return language_;
        case kSoundTag: return sound_;
        case kMusicTag: return music_;
        case kQuitTag: return quit_;
        case kInboxTag: return inbox_;
        default: return nullptr;
    }
}

void SettingsPopup::refresh() {
    // Before init has looked up the widgets there is nothing to draw on.
    if (!close_) return;
    const bool inLevel = type != 0;
    inbox_->setVisible(!inLevel);
    quit_->setVisible(inLevel);
    // The badge hangs under the inbox button, which is hidden in a level, so the unread count is
    // asked for on the map only.
    if (!inLevel) {
        const int unread = openers.unreadMails ? openers.unreadMails() : 0;
        badge_->setVisible(unread > 0);
        setLabelText(badgeLabel_, std::to_string(unread));
    }

    setLabelTextById(title_, kTitleText);
    setLabelTextById(languageCaption_, kLanguageText);
    setLabelTextById(okCaption_, kOkText);

    soundOff_->setVisible(!isSoundOn());
    musicOff_->setVisible(!isMusicOn());

    // Frame names count from one above the list position: position 2 loads
    // "pop/machine/menu_bg13_ui_3.png".
    std::string frame = kLanguageFramePrefix;
    frame += std::to_string(languageListPosition() + 1);
    frame += ".png";
    flag_->loadTexture(frame, engine::TextureSource::Frame);
}

void SettingsPopup::onLanguageChanged() {
    refresh();
    engine::NotificationCenter::instance().post(kUpdateLanguageNotification);
}

void SettingsPopup::onButtonTouch(engine::Widget* sender, engine::TouchEventType touch) {
    // On its way out the popup takes no press.
    if (closing_ || !buttonReleased(sender, touch)) return;
    switch (sender->getTag()) {
        case kCloseTag: close(); break;
        case kLanguageTag:
            playSoundEffect("aad_far_if");
            openLanguages();
            break;
        case kSoundTag:
            playSoundEffect("aad_far_if");
            // Stores the opposite of the current state: 1 when sound is on, 0 when it is off. The
            // effect above is requested first, while the old setting still stands.
            writeStoredInt(kSoundKey, isSoundOn() ? 1 : 0);
            refresh();
            break;
        case kMusicTag:
            playSoundEffect("aad_far_if");
            switchMusic();
            // Must follow switchMusic, since the mark is drawn from the value just stored.
            refresh();
            break;
        case kQuitTag:
            playSoundEffect("aad_far_if");
            quit();
            break;
        case kInboxTag: addOnce(openers.inbox, host("the inbox"), kInboxNodeName, "the inbox"); break;
        default: break;
    }
}

void SettingsPopup::close() {
    // Set first, so that presses during the closing animation are dropped by onButtonTouch.
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    // The node stays until the animation has had its time: the 20 frames from 80 to 100 last a
    // third of a second at 60 frames a second.
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

void SettingsPopup::switchMusic() {
    if (!isMusicOn()) {
        // Written before the start, because startMusicIfOn reads this key and would return at once
        // if it still said off.
        writeStoredInt(kMusicKey, 0);
        startMusicIfOn();
        return;
    }
    writeStoredInt(kMusicKey, 1);
    // Without a remembered id the music cannot be stopped by itself, so everything the audio
    // engine plays is stopped.
    if (musicId != engine::AudioEngine::kInvalidId)
        engine::AudioEngine::stop(musicId);
    else
        engine::AudioEngine::stopAll();
}

void SettingsPopup::openLanguages() {
    // A second press while the list is open adds no second copy.
    if (getChildByName(kLanguagesNodeName)) return;
    if (LanguageListLayer* list = LanguageListLayer::create()) {
        addChild(list, 0, kLanguagesNodeName);
    } else {
        TC_WARN("settings popup: the language list could not be made");
    }
}

engine::Node* SettingsPopup::host(const char* what) const {
    engine::Node* parent = getParent();
    if (!parent) TC_WARN("settings popup: no screen to open %s on", what);
    return parent;
}

void SettingsPopup::quit() {
    if (type == 0) {
        addOnce(openers.quitGame, host("the quit-game dialog"), openers.quitGameNodeName, "the quit-game dialog");
        return;
    }
    // The dialog goes onto the parent rather than the popup, because close schedules the popup's
    // removal and would take a child dialog with it.
    engine::Node* parent = host("the quit-level dialog");
    close();
    // If confirmQuitLevel is not handed in, this counts as a no and the plain quit dialog opens.
    if (!(openers.confirmQuitLevel && openers.confirmQuitLevel())) {
        playSoundEffect("aad_far_if");
        addOnce(openers.quitLevel, parent, openers.quitLevelNodeName, "the quit-level dialog");
    } else {
        addOnce(openers.quitConfirmation, parent, openers.quitConfirmationNodeName, "the quit confirmation");
    }
}
