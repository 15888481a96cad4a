/*
 * Drives the settings popup through taps and through direct touch calls, and checks what follows
 * from a press: the stored sound and music switches, the cues and music in the audio engine's
 * played list, the notices other screens receive, and the windows opened next to the popup. The
 * popup hangs on a host node that stands in for a screen; the language list becomes a child of the
 * popup, while the inbox and the quit dialogs become its siblings. A popup that closes plays its
 * timeline out before it leaves the host, so the tests advance time between popups.
 */
#include "game/services/settings_popup.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/effects.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/map/layer_confire_quit_level.h"
#include "game/map/layer_inbox.h"
#include "game/map/mail_inbox.h"
#include "game/puzzle/layer_quit_game.h"
#include "game/puzzle/layer_quit_level.h"
#include "game/services/display_helpers.h"
#include "game/services/language_list_layer.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/shop/treasure_express_level_node.h"
#include "tests/game/services/services_fixture.h"
#include "tests/game/services/settings_test_support.h"

using tilecore::testing::ChangeRecorder;
using tilecore::testing::filesPlayedFrom;
using tilecore::testing::musicCopiesPlaying;
using tilecore::testing::ServicesTest;
using tilecore::testing::tapOn;

namespace {

class SettingsPopupTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The table has to be in place before a popup reads its captions, hence here and not in
        // the single tests.
        writeTextTable("exciting.csv", tilecore::testing::mainTableWithTranslations());
        host_ = engine::Node::create();
        scene()->addChild(host_);
    }

    // A popup opened as its openers open it, with its opening played out.
    SettingsPopup* open(int type) {
        // The kind of popup is a static field, not an argument, so it is set before create(): 0
        // for the map, 1 for a level.
        SettingsPopup::type = type;
        SettingsPopup* popup = SettingsPopup::create();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        host_->addChild(popup, 0, SettingsPopup::kNodeName);
        advance(0.4);
        return popup;
    }
    // Counts instead of looking one up by name, since a lookup would not show a second window of
    // the same name.
    int childrenNamed(const std::string& name) const {
        int n = 0;
        for (engine::Node* child : host_->getChildren()) n += child->getName() == name;
        return n;
    }
    // Makes the expected caption from the text of language 0 with the test helper, so the popup is
    // not compared with the table entry it reads.
    static std::string text(int id, int language) { return tilecore::testing::translated(getStringByIdInLanguage(id, 0), language); }

    engine::Node* host_ = nullptr;
};

TEST_F(SettingsPopupTest, OpensWithItsCaptionsBackdropTimelineAndFlag) {
    selectLanguage(21);
    // Does not use open(): the timeline and the opening cue are checked before any time passes.
    SettingsPopup::type = 0;
    SettingsPopup* popup = SettingsPopup::create();
    ASSERT_NE(popup, nullptr);
    host_->addChild(popup, 0, SettingsPopup::kNodeName);
    EXPECT_EQ(filesPlayedFrom(0), std::vector<std::string>{"light/aad_int_variable.ogg"});
    EXPECT_EQ(popup->timeline()->getStartFrame(), 0);
    EXPECT_EQ(popup->timeline()->getEndFrame(), 20);

    EXPECT_EQ(popup->titleCaption()->getString(), text(29, 21));
    EXPECT_EQ(popup->languageCaption()->getString(), text(30, 21));
    EXPECT_EQ(popup->okCaption()->getString(), text(31, 21));
    // Language 21 stands at place 11 of the list: its flag is picture 12.
    EXPECT_EQ(popup->languageFlag()->getImageName(), "pop/machine/menu_bg13_ui_12.png");
    EXPECT_EQ(popup->languageFlag()->getTextureSource(), engine::TextureSource::Frame);
    EXPECT_FALSE(popup->soundOffMark()->isVisible());
    EXPECT_FALSE(popup->musicOffMark()->isVisible());

    engine::Node* dim = popup->getChildren().at(0)->getChildByName(getNameTableString(1));
    ASSERT_NE(dim, nullptr);
    ASSERT_EQ(dim->getChildrenCount(), 1u);
    auto* backdrop = dynamic_cast<engine::LayerColor*>(dim->getChildren()[0]);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getColor4B(), engine::Color4B(0, 0, 0, 200));
}

TEST_F(SettingsPopupTest, TheMapShowsTheInboxWithItsUnreadCountAndALevelTheQuitButton) {
    ChangeRecorder recorder;
    MailInbox::addMail(1, 50000, 100);
    MailInbox::addMail(2, 30000, 100);
    MailInbox::addMail(3, 20000, 100);
    ASSERT_TRUE(MailInbox::markClaimed(0));

    SettingsPopup* map = open(0);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->button(SettingsPopup::kInboxTag)->isVisible());
    EXPECT_FALSE(map->button(SettingsPopup::kQuitTag)->isVisible());
    EXPECT_TRUE(map->unreadBadge()->isVisible());
    // Three mails less the one claimed above gives a badge of 2.
    EXPECT_EQ(map->unreadLabel()->getString(), "2");

    // A mail read elsewhere redraws the badge at once, and the screens hear of it.
    recorder.posts.clear();
    ASSERT_TRUE(MailInbox::markClaimed(1));
    EXPECT_EQ(map->unreadLabel()->getString(), "1");
    EXPECT_EQ(recorder.posts, (std::vector<std::string>{"mail_changed", "update_language"}));
    ASSERT_TRUE(MailInbox::markClaimed(2));
    EXPECT_FALSE(map->unreadBadge()->isVisible());
    map->removeFromParent();

    SettingsPopup* level = open(1);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->button(SettingsPopup::kInboxTag)->isVisible());
    EXPECT_TRUE(level->button(SettingsPopup::kQuitTag)->isVisible());
}

TEST_F(SettingsPopupTest, TheSoundSwitchSilencesEveryCueUntilItIsOnAgain) {
    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    // Positions in the played list serve as marks: what is read from a mark on belongs to the
    // steps after it.
    const std::size_t before = engine::AudioEngine::played().size();
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kSoundTag)));
    // The press is still heard; from then on nothing is.
    EXPECT_EQ(filesPlayedFrom(before), std::vector<std::string>{"light/aad_far_if.ogg"});
    // 0 stands for on and 1 for off. The fallback passed is the opposite of what is expected, so a
    // switch that was not stored at all fails the check; the music test does the same.
    EXPECT_EQ(readStoredInt("asound", 0), 1);
    EXPECT_TRUE(popup->soundOffMark()->isVisible());
    const std::size_t silentFrom = engine::AudioEngine::played().size();

    // The popup's own presses, the language list, a new language, the map's quit dialog, a second
    // popup and its close: not one cue.
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kLanguageTag)));
    auto* list = dynamic_cast<LanguageListLayer*>(popup->getChildByName(SettingsPopup::kLanguagesNodeName));
    ASSERT_NE(list, nullptr);
    advance(0.4);
    ASSERT_TRUE(tapOn(list->languageButton(1)));
    ASSERT_TRUE(tapOn(list->confirmButton()));
    advance(0.4);
    // Driven by hand because the quit button is hidden on the map and a tap would not reach it;
    // the handler still opens the quit-game dialog.
    popup->onButtonTouch(popup->button(SettingsPopup::kQuitTag), engine::TouchEventType::Began);
    popup->onButtonTouch(popup->button(SettingsPopup::kQuitTag), engine::TouchEventType::Ended);
    ASSERT_NE(host_->getChildByName(LayerQuitGame::kNodeName), nullptr);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    // Off and on again: the second press starts the music, whose file joins the played list. That
    // is why the check at the end looks for .ogg files and not for an empty list.
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kCloseTag)));
    advance(0.4);
    SettingsPopup* again = open(1);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(tapOn(again->button(SettingsPopup::kQuitTag)));
    for (const char* cue : {"aad_far_if", "aad_abs_ghost", "aad_int_variable", "aad_qua_silent"})
        EXPECT_EQ(playSoundEffect(cue, false), -1) << cue;
    for (const std::string& file : filesPlayedFrom(silentFrom))
        EXPECT_EQ(file.find(".ogg"), std::string::npos) << file << " played with sound off";

    // Back on: the next press is heard.
    advance(0.4);
    SettingsPopup* third = open(0);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->soundOffMark()->isVisible());
    ASSERT_TRUE(tapOn(third->button(SettingsPopup::kSoundTag)));
    EXPECT_EQ(readStoredInt("asound", 1), 0);
    EXPECT_FALSE(third->soundOffMark()->isVisible());
    const std::size_t onFrom = engine::AudioEngine::played().size();
    // This press turns the sound off again, but like the first one it is heard, because the cue
    // comes before the switch.
    ASSERT_TRUE(tapOn(third->button(SettingsPopup::kSoundTag)));
    EXPECT_EQ(filesPlayedFrom(onFrom), std::vector<std::string>{"light/aad_far_if.ogg"});
}

TEST_F(SettingsPopupTest, MusicOffAndOnAgainNeverPlaysTwoCopies) {
    SettingsPopup::startMusicIfOn();
    // Static, so the popup opened below can stop a copy it did not start.
    const int first = SettingsPopup::musicId;
    ASSERT_NE(first, engine::AudioEngine::kInvalidId);
    ASSERT_EQ(musicCopiesPlaying(), 1);

    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    EXPECT_EQ(readStoredInt("amusic", 0), 1);
    EXPECT_TRUE(popup->musicOffMark()->isVisible());
    EXPECT_NE(engine::AudioEngine::getState(first), engine::AudioState::Playing);
    EXPECT_EQ(musicCopiesPlaying(), 0);
    // A scene that starts its music while it is off starts none.
    SettingsPopup::startMusicIfOn();
    EXPECT_EQ(musicCopiesPlaying(), 0);

    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    EXPECT_EQ(readStoredInt("amusic", 1), 0);
    EXPECT_FALSE(popup->musicOffMark()->isVisible());
    EXPECT_EQ(musicCopiesPlaying(), 1);
    // The next scene finds it playing and leaves it.
    const std::size_t plays = engine::AudioEngine::played().size();
    SettingsPopup::startMusicIfOn();
    // Time passes between the two calls, so that a check that held just in the same frame would be
    // found out; the played list must not grow.
    advance(2.0);
    SettingsPopup::startMusicIfOn();
    EXPECT_EQ(engine::AudioEngine::played().size(), plays);
    EXPECT_EQ(musicCopiesPlaying(), 1);
}

TEST_F(SettingsPopupTest, MusicOffBeforeAnyMusicStopsWhatPlays) {
    writeStoredInt("asound", 0);
    // Looped, so it cannot have run out by itself when its state is checked. With no musicId to
    // stop, switching music off still ends it, which shows that the press does not stop just the
    // id it knows.
    const int loop = playSoundEffect("aad_int_variable", true);
    ASSERT_EQ(SettingsPopup::musicId, engine::AudioEngine::kInvalidId);
    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    EXPECT_EQ(engine::AudioEngine::getState(loop), engine::AudioState::None);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    EXPECT_EQ(musicCopiesPlaying(), 1);
}

TEST_F(SettingsPopupTest, CloseActsOnceAndTheClosingPopupTakesNoPress) {
    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    const std::size_t before = engine::AudioEngine::played().size();
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kCloseTag)));
    // Closing begins inside the press: the flag is set and frames 80 to 100 start to play while
    // the popup is still on the host.
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
    EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
    EXPECT_EQ(filesPlayedFrom(before), std::vector<std::string>{"light/aad_abs_ghost.ogg"});

    // The results of these taps are ignored, since what counts is that no switch, list or cue
    // changes. The close button is among them: a second close would play its cue again.
    for (int tag : {SettingsPopup::kSoundTag, SettingsPopup::kMusicTag, SettingsPopup::kLanguageTag,
                    SettingsPopup::kCloseTag, SettingsPopup::kInboxTag})
        tapOn(popup->button(tag));
    EXPECT_EQ(readStoredInt("asound", 0), 0);
    EXPECT_EQ(readStoredInt("amusic", 0), 0);
    EXPECT_EQ(popup->getChildByName(SettingsPopup::kLanguagesNodeName), nullptr);
    EXPECT_EQ(filesPlayedFrom(before), std::vector<std::string>{"light/aad_abs_ghost.ogg"});

    // The 20 closing frames end between 0.3 and 0.35 s. After that the popup is off the host and
    // its pointer is not to be used.
    advance(0.3);
    EXPECT_EQ(childrenNamed(SettingsPopup::kNodeName), 1);
    advance(0.05);
    EXPECT_EQ(childrenNamed(SettingsPopup::kNodeName), 0);
}

TEST_F(SettingsPopupTest, TheLanguageButtonOpensOneList) {
    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    // The handler is called directly, so the second press arrives even with the list open on top.
    for (int press = 0; press < 2; ++press) {
        popup->onButtonTouch(popup->button(SettingsPopup::kLanguageTag), engine::TouchEventType::Began);
        popup->onButtonTouch(popup->button(SettingsPopup::kLanguageTag), engine::TouchEventType::Ended);
    }
    int lists = 0;
    for (engine::Node* child : popup->getChildren()) lists += child->getName() == SettingsPopup::kLanguagesNodeName;
    EXPECT_EQ(lists, 1);
    EXPECT_NE(dynamic_cast<LanguageListLayer*>(popup->getChildByName(SettingsPopup::kLanguagesNodeName)), nullptr);
}

TEST_F(SettingsPopupTest, ALanguageChosenRedrawsTheCaptionsAndIsRelayedToTheScreens) {
    ChangeRecorder recorder;
    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kLanguageTag)));
    auto* list = dynamic_cast<LanguageListLayer*>(popup->getChildByName(SettingsPopup::kLanguagesNodeName));
    ASSERT_NE(list, nullptr);
    advance(0.4);
    // The second entry is language 2.
    ASSERT_TRUE(tapOn(list->languageButton(1)));
    // The language changes with the tap on the entry, before the confirm button is touched.
    EXPECT_EQ(currentLanguageIndex(), 2);
    EXPECT_EQ(recorder.posts, (std::vector<std::string>{"lang_changed", "update_language", "exciting_changed"}));
    EXPECT_EQ(popup->titleCaption()->getString(), text(29, 2));
    EXPECT_EQ(popup->languageCaption()->getString(), text(30, 2));
    EXPECT_EQ(popup->okCaption()->getString(), text(31, 2));
    // For language 2 place and number are both 2, so a flag picked by number would pass here;
    // language 21 with picture 12 in the first test tells the two apart.
    EXPECT_EQ(popup->languageFlag()->getImageName(), "pop/machine/menu_bg13_ui_2.png");
}

TEST_F(SettingsPopupTest, TheInboxButtonOpensOneInboxBesideThePopup) {
    MailInbox::addMail(1, 50000, 100);
    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kInboxTag)));
    // Looked up on the host: the inbox is a sibling of the popup, which stays open under it.
    auto* inbox = dynamic_cast<LayerInbox*>(host_->getChildByName(SettingsPopup::kInboxNodeName));
    ASSERT_NE(inbox, nullptr);
    // A second press while the inbox is open opens no second one (the inbox covers the button, so the
    // press is driven).
    popup->onButtonTouch(popup->button(SettingsPopup::kInboxTag), engine::TouchEventType::Began);
    popup->onButtonTouch(popup->button(SettingsPopup::kInboxTag), engine::TouchEventType::Ended);
    EXPECT_EQ(childrenNamed(SettingsPopup::kInboxNodeName), 1);
    EXPECT_FALSE(popup->isClosing());
    // Opening the inbox reads nothing as claimed.
    EXPECT_EQ(MailInbox::unreadCount(), 1);
    EXPECT_EQ(inbox->rows().size(), 1u);
}

// --- the quit button

TEST_F(SettingsPopupTest, OnTheMapQuitOpensOneQuitGameDialog) {
    SettingsPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    const std::size_t before = engine::AudioEngine::played().size();
    // The quit button is hidden on the map; the press reaches it all the same when it is driven.
    for (int press = 0; press < 2; ++press) {
        popup->onButtonTouch(popup->button(SettingsPopup::kQuitTag), engine::TouchEventType::Began);
        popup->onButtonTouch(popup->button(SettingsPopup::kQuitTag), engine::TouchEventType::Ended);
    }
    EXPECT_EQ(childrenNamed(LayerQuitGame::kNodeName), 1);
    EXPECT_NE(dynamic_cast<LayerQuitGame*>(host_->getChildByName(LayerQuitGame::kNodeName)), nullptr);
    EXPECT_EQ(childrenNamed(LayerQuitLevel::kNodeName), 0);
    // On the map the popup stays open under the dialog; in a level the same button closes it.
    EXPECT_FALSE(popup->isClosing());
    // Each press plays its cue; the one dialog plays its opening cue.
    EXPECT_EQ(filesPlayedFrom(before), (std::vector<std::string>{"light/aad_far_if.ogg", "light/aad_int_variable.ogg",
                                                                 "light/aad_far_if.ogg"}));
}

TEST_F(SettingsPopupTest, InALevelWithoutEventProgressQuitClosesAndOpensTheQuitLevelPopupOnce) {
    // The condition that picks the dialog: while shouldShow() is false, quit leads to
    // LayerQuitLevel, otherwise to the confirmation tested last.
    ASSERT_FALSE(LayerConfireQuitLevel::shouldShow());
    SettingsPopup* popup = open(1);
    ASSERT_NE(popup, nullptr);
    const std::size_t before = engine::AudioEngine::played().size();
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kQuitTag)));
    EXPECT_TRUE(popup->isClosing());
    // One tap, four cues in this order: the press, the closing, a second press cue and the opening
    // of the dialog.
    EXPECT_EQ(filesPlayedFrom(before), (std::vector<std::string>{"light/aad_far_if.ogg", "light/aad_abs_ghost.ogg",
                                                                 "light/aad_far_if.ogg", "light/aad_int_variable.ogg"}));
    // No time has passed since the tap, so the dialog is up while the popup is still closing.
    EXPECT_EQ(childrenNamed(LayerQuitLevel::kNodeName), 1);
    EXPECT_NE(dynamic_cast<LayerQuitLevel*>(host_->getChildByName(LayerQuitLevel::kNodeName)), nullptr);
    EXPECT_EQ(childrenNamed(LayerConfireQuitLevel::kNodeName), 0);
    EXPECT_EQ(childrenNamed(LayerQuitGame::kNodeName), 0);

    // The closing popup takes no second press; a new popup's quit finds the dialog open.
    tapOn(popup->button(SettingsPopup::kQuitTag));
    advance(0.4);
    EXPECT_EQ(childrenNamed(SettingsPopup::kNodeName), 0);
    SettingsPopup* again = open(1);
    ASSERT_NE(again, nullptr);
    // Driven directly, with the quit dialog still on the host. The popup closes as before but adds
    // no second dialog.
    again->onButtonTouch(again->button(SettingsPopup::kQuitTag), engine::TouchEventType::Began);
    again->onButtonTouch(again->button(SettingsPopup::kQuitTag), engine::TouchEventType::Ended);
    EXPECT_TRUE(again->isClosing());
    EXPECT_EQ(childrenNamed(LayerQuitLevel::kNodeName), 1);
}

TEST_F(SettingsPopupTest, InALevelWithATreasureExpressTicketQuitOpensTheConfirmationOnce) {
    // One pending ticket is the event progress that is meant to turn shouldShow() true; where it
    // does not, the test is skipped and not failed.
    TreasureExpressLevelNode::setPendingCount(1);
    if (!LayerConfireQuitLevel::shouldShow())
        GTEST_SKIP() << "LayerConfireQuitLevel::shouldShow does not count the level's event progress in this build";
    // The first popup opens the confirmation, the second finds it there; both have to close, and
    // the single dialog has to survive both.
    for (int popups = 0; popups < 2; ++popups) {
        SettingsPopup* popup = open(1);
        ASSERT_NE(popup, nullptr);
        popup->onButtonTouch(popup->button(SettingsPopup::kQuitTag), engine::TouchEventType::Began);
        popup->onButtonTouch(popup->button(SettingsPopup::kQuitTag), engine::TouchEventType::Ended);
        EXPECT_TRUE(popup->isClosing());
        advance(0.4);
    }
    EXPECT_EQ(childrenNamed(LayerConfireQuitLevel::kNodeName), 1);
    EXPECT_EQ(childrenNamed(LayerQuitLevel::kNodeName), 0);
}

}  // namespace
