#pragma once
// The settings popup of the main map and of a level: the music and sound switches, the language list,
// the inbox (on the map) and the quit dialogs. It also keeps the two stored switches that the rest of
// the game reads: "amusic" and "asound", where 0 (the default) means on and any other value off, and
// the background music that the scenes start.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class SettingsPopup : public engine::Layer {
public:
    static constexpr const char* kMusicFile = "light/aad_bin_never.mp3";
    static constexpr int kLayoutId = 3009;
    // The node name its openers add it under.
    static constexpr const char* kNodeName = "LayerSetting";
    static constexpr const char* kLanguagesNodeName = "LayerLanguages";
    static constexpr const char* kInboxNodeName = "LayerInbox";
    // Posted once the popup has redrawn for a new language, so that the screens set their labels again.
    static constexpr const char* kUpdateLanguageNotification = "update_language";
    static constexpr const char* kLanguageChosenNotification = "lang_changed";
    static constexpr int kCloseTag = 0;
    static constexpr int kLanguageTag = 1;
    static constexpr int kSoundTag = 2;
    static constexpr int kMusicTag = 3;
    static constexpr int kQuitTag = 4;
    static constexpr int kInboxTag = 5;
    static constexpr const char* kLanguageFramePrefix = "pop/machine/menu_bg13_ui_";

    // Posted by the inbox when its mails change: the unread badge is redrawn.
    static constexpr const char* kMailsChangedNotification = "mail_changed";

    // What the popup opens and reads from the rooms above it (the inbox and the quit dialogs of the
    // map and the level), handed in by the wiring at start-up. A dialog not handed in is logged and
    // not opened; without an unread count the badge shows none.
    struct Openers {
        engine::Node* (*inbox)() = nullptr;
        int (*unreadMails)() = nullptr;
        engine::Node* (*quitGame)() = nullptr;
        const char* quitGameNodeName = "";
        // In a level: the quit dialog, or its confirmation when confirmQuitLevel says so.
        engine::Node* (*quitLevel)() = nullptr;
        const char* quitLevelNodeName = "";
        bool (*confirmQuitLevel)() = nullptr;
        engine::Node* (*quitConfirmation)() = nullptr;
        const char* quitConfirmationNodeName = "";
    };
    static Openers openers;

    // The audio id of the background music; -1 until it is first played.
    static inline int musicId = -1;
    // Set by the opener: 0 on the main map, nonzero in a level.
    static inline int type = 0;

    static bool isMusicOn();
    static bool isSoundOn();
    // Plays the music looped when music is on and the remembered music is not playing, so that a
    // scene change never starts a second copy.
    static void startMusicIfOn();
    static void resetStatics() {
        musicId = -1;
        type = 0;
    }

    static SettingsPopup* create() { return engine::makeObject<SettingsPopup>(); }
    bool init() override;
    ~SettingsPopup() override;
    const char* typeName() const override { return "SettingsPopup"; }

    // Redraws the buttons, captions, marks, badge and language flag from the stored state.
    void refresh();
    // A new language or a change of the mails: redraw, then let the screens set their labels again.
    void onLanguageChanged();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType touch);
    bool isClosing() const { return closing_; }

    // The widgets, by tag (null for another tag).
    engine::Button* button(int tag) const;
    engine::Text* titleCaption() const { return title_; }
    engine::Text* languageCaption() const { return languageCaption_; }
    engine::Text* okCaption() const { return okCaption_; }
    engine::Node* soundOffMark() const { return soundOff_; }
    engine::Node* musicOffMark() const { return musicOff_; }
    engine::ImageView* languageFlag() const { return flag_; }
    engine::Node* unreadBadge() const { return badge_; }
    engine::Text* unreadLabel() const { return badgeLabel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    void close();
    void switchMusic();
    void quit();
    void openLanguages();
    // The popup's parent, or null with a log line.
    engine::Node* host(const char* what) const;

    engine::Ref<engine::Timeline> timeline_;
    engine::Button* close_ = nullptr;
    engine::Button* music_ = nullptr;
    engine::Button* sound_ = nullptr;
    engine::Button* language_ = nullptr;
    engine::Button* inbox_ = nullptr;
    engine::Button* quit_ = nullptr;
    engine::Node* musicOff_ = nullptr;
    engine::Node* soundOff_ = nullptr;
    engine::ImageView* flag_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* languageCaption_ = nullptr;
    engine::Text* okCaption_ = nullptr;
    bool closing_ = false;
};
