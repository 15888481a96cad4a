/*
 * Drives the main map's settings button and the popup it opens on real map scenes, with touches
 * sent through the Director and time advanced by hand. The button follows the mail inbox: a change
 * arrives as a mail_changed notification and starts or stops the blink, while a tap puts the popup
 * on the map as a named child. Inbox, language and sound settings live outside the scene, so
 * whatever a map must show from its start is stored before enterMap(). Pointers into a map or
 * popup hold only until it is replaced or closed, after which the tests look them up again.
 */
#include "game/map/layer_daily_reward.h"
#include "game/map/node_settings_button.h"

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/map/mail_inbox.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_icons.h"
#include "game/puzzle/level_store.h"
#include "game/services/language_list_layer.h"
#include "game/services/settings_popup.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "tests/game/services/services_fixture.h"
#include "tests/game/services/settings_test_support.h"

using tilecore::testing::filesPlayedFrom;
using tilecore::testing::musicCopiesPlaying;
using tilecore::testing::ServicesTest;
using tilecore::testing::tapOn;

namespace {

constexpr int kSettingsNode = 2961;

class NodeSettingsButtonTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
        // Has to be in place before a map is created, since the map's labels take their text from
        // this table.
        writeTextTable("exciting.csv", tilecore::testing::mainTableWithTranslations());
        LevelStore::setCurrentLevel(7);
    }

    // The map as the running scene, after its first chain run, taking touches.
    MainMapScene* enterMap() {
        MainMapScene* map = MainMapScene::create();
        EXPECT_NE(map, nullptr);
        // The failure is already recorded, and the null makes the caller's ASSERT end the test
        // before it uses the map.
        if (!map) return nullptr;
        engine::Director::instance().runWithScene(map);
        advance(0.6);
        return map;
    }
    static NodeSettingsButton* settingsButton(MainMapScene* map) {
        return dynamic_cast<NodeSettingsButton*>(map->controllerOf(kSettingsNode));
    }
    // The badge hangs under the touch button and not under the controller, and goes by a name from
    // the name table.
    static engine::Node* badge(NodeSettingsButton* button) {
        return button->button()->getChildByName(getNameTableString(210));
    }
    static SettingsPopup* popupOn(MainMapScene* map) {
        return dynamic_cast<SettingsPopup*>(map->getChildByName(SettingsPopup::kNodeName));
    }
    // Each comparison adds 1 or 0. Unlike popupOn(), which finds one popup at most, the count
    // shows a second popup of the same name.
    static int popupsOn(MainMapScene* map) {
        int n = 0;
        for (engine::Node* child : map->getChildren()) n += child->getName() == SettingsPopup::kNodeName;
        return n;
    }
};

TEST_F(NodeSettingsButtonTest, TheMapBindsItToItsSettingsNode) {
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    NodeSettingsButton* button = settingsButton(map);
    ASSERT_NE(button, nullptr);
    // The widget is split in the tree: the controller is a child of the map itself, while its
    // touch button sits under the icon node in the bottom group and so belongs to that group's
    // branch.
    EXPECT_EQ(button->getParent(), map);
    EXPECT_EQ(button->button()->getParent(), map->iconNode(kSettingsNode));
    EXPECT_EQ(map->iconNode(kSettingsNode)->getParent(), map->group(MapIconGroup::Bottom));
}

TEST_F(NodeSettingsButtonTest, StillWithoutUnreadMailAndBlinkingAtOnceWhenAMailComes) {
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    NodeSettingsButton* button = settingsButton(map);
    ASSERT_NE(button, nullptr);
    advance(1.0);
    EXPECT_FALSE(button->isBlinking());
    EXPECT_EQ(button->timeline()->getCurrentFrame(), 0);
    EXPECT_FALSE(badge(button)->isVisible());

    MailInbox::addMail(2, 30000, 100);
    // No time is advanced after addMail(), so the blink must start within the notification itself.
    EXPECT_TRUE(button->isBlinking());
    advance(0.5);
    EXPECT_GT(button->timeline()->getCurrentFrame(), 1);
    EXPECT_TRUE(badge(button)->isVisible());
    // A second mail does not restart the blink.
    const int frame = button->timeline()->getCurrentFrame();
    // Nothing advances between the two readings, so a restarted timeline would show here as a jump
    // back to an earlier frame.
    MailInbox::addMail(1, 50000, 100);
    EXPECT_EQ(button->timeline()->getCurrentFrame(), frame);
    // It loops: past frame 200 it goes on from frame 1.
    advance(3.0);
    EXPECT_TRUE(button->isBlinking());
    // The lower bound is 1 because frame 0 is the still picture, which the loop must not pass
    // through.
    EXPECT_GE(button->timeline()->getCurrentFrame(), 1);
    EXPECT_LE(button->timeline()->getCurrentFrame(), 200);

    // Once every mail is read it stands still on frame 0.
    ASSERT_TRUE(MailInbox::markClaimed(0));
    // One of the two mails is still unread, so the blink goes on until the last one is claimed.
    EXPECT_TRUE(button->isBlinking());
    ASSERT_TRUE(MailInbox::markClaimed(1));
    EXPECT_FALSE(button->isBlinking());
    advance(0.5);
    EXPECT_EQ(button->timeline()->getCurrentFrame(), 0);
    EXPECT_FALSE(badge(button)->isVisible());
}

TEST_F(NodeSettingsButtonTest, UnreadMailOfAnEarlierRunBlinksFromTheStart) {
    // Written straight to the store before the map exists. No mail is added later, so the button
    // has to read the inbox when it is made.
    engine::SettingsStore::instance().setString(MailInbox::kStoreKey, "4*9000*0*100");
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(settingsButton(map), nullptr);
    EXPECT_TRUE(settingsButton(map)->isBlinking());
}

TEST_F(NodeSettingsButtonTest, AGoneButtonStopsObserving) {
    // Other objects may observe the same notification, so the test compares with this count and
    // not with 0.
    const std::size_t before = engine::NotificationCenter::instance().observerCount("mail_changed");
    {
        MainMapScene* map = enterMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(engine::NotificationCenter::instance().observerCount("mail_changed"), before + 1);
        engine::Director::instance().replaceScene(engine::Scene::create());
        advance(0.1);
    }
    EXPECT_EQ(engine::NotificationCenter::instance().observerCount("mail_changed"), before);
    // An observer left behind by the destroyed button would be called here.
    MailInbox::addMail(1, 100, 100);
}

TEST_F(NodeSettingsButtonTest, ATapOpensOneSettingsPopupOfTheMap) {
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    NodeSettingsButton* button = settingsButton(map);
    ASSERT_NE(button, nullptr);
    // A popup opened in a level before leaves the kind at 1.
    SettingsPopup::type = 1;
    // The touch is sent in two halves so the pressed look, scale 0.9 and grey 180, can be checked
    // before the release restores it.
    engine::Director::instance().touchBegan(button->button()->worldPosition());
    EXPECT_FLOAT_EQ(button->button()->getScale(), 0.9f);
    EXPECT_EQ(button->button()->getColor(), engine::Color3B::grey(180));
    engine::Director::instance().touchEnded(button->button()->worldPosition());
    EXPECT_FLOAT_EQ(button->button()->getScale(), 1.0f);
    EXPECT_EQ(button->button()->getColor(), engine::Color3B::white());

    SettingsPopup* popup = popupOn(map);
    ASSERT_NE(popup, nullptr);
    // The tap must set the kind back to 0, otherwise the map would get the popup of a level, with
    // the quit button in place of the inbox.
    EXPECT_EQ(SettingsPopup::type, 0);
    EXPECT_TRUE(popup->button(SettingsPopup::kInboxTag)->isVisible());
    EXPECT_FALSE(popup->button(SettingsPopup::kQuitTag)->isVisible());

    // A second tap finds the popup over the map.
    tapOn(button->button());
    EXPECT_EQ(popupsOn(map), 1);
}

TEST_F(NodeSettingsButtonTest, ALanguageChosenInThePopupRewritesThePopupAndTheMapAtOnce) {
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    // Read in language 0 explicitly, so the base text stays the same while the test switches
    // languages.
    const std::string level = getStringByIdInLanguage(38, 0);
    ASSERT_EQ(map->levelLabel()->getString(), level + " 7");
    ASSERT_TRUE(tapOn(settingsButton(map)->button()));
    SettingsPopup* popup = popupOn(map);
    ASSERT_NE(popup, nullptr);
    advance(0.4);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kLanguageTag)));
    auto* list = dynamic_cast<LanguageListLayer*>(popup->getChildByName(SettingsPopup::kLanguagesNodeName));
    ASSERT_NE(list, nullptr);
    advance(0.4);

    // A row's position in the list is not its language index: position 2 selects language 1. The
    // third case goes back to language 0, so the texts must also return from a translation.
    struct Case {
        int position;
        int language;
    } cases[] = {{2, 1}, {1, 2}, {0, 0}, {4, 3}};
    for (const Case& c : cases) {
        // The list stays open from one choice to the next, and no time passes before the texts are
        // compared, so all three must be rewritten within the tap.
        ASSERT_TRUE(tapOn(list->languageButton(c.position))) << c.position;
        ASSERT_EQ(currentLanguageIndex(), c.language);
        EXPECT_EQ(map->levelLabel()->getString(), tilecore::testing::translated(level, c.language) + " 7");
        EXPECT_EQ(popup->titleCaption()->getString(),
                  tilecore::testing::translated(getStringByIdInLanguage(29, 0), c.language));
        EXPECT_EQ(list->titleLabel()->getString(),
                  tilecore::testing::translated(getStringByIdInLanguage(30, 0), c.language));
    }
}

TEST_F(NodeSettingsButtonTest, WithSoundOffTheMapAndItsSettingsStaySilent) {
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tapOn(settingsButton(map)->button()));
    SettingsPopup* popup = popupOn(map);
    ASSERT_NE(popup, nullptr);
    advance(0.4);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kSoundTag)));
    ASSERT_TRUE(popup->soundOffMark()->isVisible());
    // Taken after the sound is off, so a cue played up to that tap is not counted.
    const std::size_t silentFrom = engine::AudioEngine::played().size();

    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kCloseTag)));
    advance(0.4);
    ASSERT_EQ(popupOn(map), nullptr);
    ASSERT_TRUE(tapOn(settingsButton(map)->button()));
    // The first popup was closed, so its pointer is replaced. The new popup has to take its off
    // mark from the setting.
    popup = popupOn(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->soundOffMark()->isVisible());
    advance(0.4);
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    // Two taps turn the music off and on again, which leaves it playing for the count at the end.
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kMusicTag)));
    ASSERT_TRUE(tapOn(popup->button(SettingsPopup::kCloseTag)));
    advance(0.4);
    // A new map (the way back from a level) and its play button.
    MainMapScene* next = MainMapScene::create();
    ASSERT_NE(next, nullptr);
    engine::Director::instance().replaceScene(next);
    advance(1.0);
    tapOn(next->playButton());
    advance(1.0);
    for (const std::string& file : filesPlayedFrom(silentFrom))
        EXPECT_EQ(file.find(".ogg"), std::string::npos) << file << " played with sound off";
    // The music is not a cue: it plays, once.
    EXPECT_EQ(musicCopiesPlaying(), 1);
}

}  // namespace
