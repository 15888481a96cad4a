// The mail inbox, opened as the player opens it: the map's settings button, then the settings popup's
// inbox button. Its list and details, the claim that pays a mail's coins once (also across a kill), the
// grey look of read mails, deleting, and the unread count that the popup and the map's button follow.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/renderer.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/item_inbox_mail.h"
#include "game/map/layer_inbox.h"
#include "game/map/mail_inbox.h"
#include "game/map/main_map_scene.h"
#include "game/map/node_settings_button.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/grey_sprite.h"
#include "game/services/reward_journal.h"
#include "game/services/settings_popup.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/reward_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::killAndRestart;
using tilecore::testing::timesPlayed;

namespace {

using tilecore::testing::PostCounter;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// The tap goes to the node's place on the screen, so it works like the player's finger. A null
// node gives false, which the callers' ASSERT_TRUE turns into a failed test instead of a crash.
bool tap(engine::Node* node) { return node && engine::Director::instance().tap(node->worldPosition()); }
// Hands the touch straight to the inbox's handler with no hit test, so it also reaches a button
// that is hidden or a screen that is closing, where tap() would not do.
void press(engine::Widget* button, LayerInbox* inbox) {
    inbox->onTouch(button, engine::TouchEventType::Began);
    inbox->onTouch(button, engine::TouchEventType::Ended);
}

constexpr int kDay = 86400;
// Label colours of a row: this one once its mail is claimed, the next while it is unclaimed.
const engine::Color4B kRead(131, 131, 131, 255);
const engine::Color4B kUnread(195, 116, 54, 255);

// The stored form of mails given as (place, coins, claimed, age in days).
struct Mail {
    int place, coins;
    bool claimed;
    int days;
};
std::string storedForm(const std::vector<Mail>& mails) {
    std::vector<InboxMail> list;
    // The extra 60 seconds put a mail just past its whole days, so that its label cannot sit on
    // the edge between two days: 2 days make 172860 seconds, shown as "2D", and 0 days make 60
    // seconds, shown as "0D".
    for (const Mail& m : mails) list.push_back({m.place, m.coins, m.claimed, secondsNow() - m.days * kDay - 60});
    return MailInbox::formatMails(list);
}

class LayerInboxTest : public EngineTest {
protected:
    void SetUp() override {
        // The base class sets up first, since the lines after it already write to the store.
        EngineTest::SetUp();
        prepareStore();
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
    }
    // Kept apart from SetUp because the kill test opens a new database in mid-test and has to put
    // these values into it again.
    static void prepareStore() {
        LevelStore::setCurrentLevel(7);
        store().setBool("complete_pet_4", true);
    }
    // Stored by an earlier run: the inbox reads it when it is first asked.
    static void storeMails(const std::vector<Mail>& mails) {
        store().setString(MailInbox::kStoreKey, storedForm(mails));
        // Without the reset a list loaded earlier in the same process would stay in use, and a
        // test that stores mails several times would go on seeing its first ones.
        MailInbox::resetStatics();
    }

    MainMapScene* enterMap() {
        MainMapScene* map = MainMapScene::create();
        // An ASSERT cannot stand in a function that returns a value, so the failure is noted here
        // and null is handed on for the caller to stop at.
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        engine::Director::instance().runWithScene(map);
        advance(0.6);
        return map;
    }
    static NodeSettingsButton* settingsButton(MainMapScene* map) {
        return dynamic_cast<NodeSettingsButton*>(map->controllerOf(2961));
    }
    static SettingsPopup* settings(MainMapScene* map) {
        // Found by name among the map's direct children, so the result is null before the popup
        // opens and again after it is removed. The inbox is looked up the same way, as a sibling
        // of the popup rather than its child.
        return dynamic_cast<SettingsPopup*>(map->getChildByName(SettingsPopup::kNodeName));
    }
    static LayerInbox* inboxOn(MainMapScene* map) {
        return dynamic_cast<LayerInbox*>(map->getChildByName(LayerInbox::kNodeName));
    }
    // The map with the settings popup and the inbox opened by taps, their openings played out.
    LayerInbox* openInbox(MainMapScene* map) {
        if (!map || !tap(settingsButton(map)->button())) return nullptr;
        advance(0.4);
        SettingsPopup* popup = settings(map);
        // A missing popup or a tap that hits nothing ends in null, so one ASSERT_NE in the test
        // covers the whole way in.
        if (!popup || !tap(popup->button(SettingsPopup::kInboxTag))) return nullptr;
        advance(0.4);
        return inboxOn(map);
    }
    // Texts without their blanks and line breaks: the detail is broken into lines as its language
    // breaks them.
    static std::string unbroken(std::string text) {
        // std::remove_if moves the kept characters to the front and returns the new end; erase
        // then cuts off the rest.
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
        return text;
    }
    // Puts the expected text together from the string table in the language selected at the time
    // of the call, so a test must select its language first. English has "th" between the number
    // and the second text, the other languages have nothing there.
    static std::string detailOf(int place, bool english) {
        std::string text = getStringById(541);
        text += std::to_string(place);
        if (english) text += "th";
        text += getStringById(542);
        return unbroken(text);
    }
    static std::string detailShown(LayerInbox* inbox) { return unbroken(inbox->detailLabel()->getString()); }
};

TEST_F(LayerInboxTest, TheInboxListsTheMailsWithTheFirstSelected) {
    // Two unclaimed mails around a claimed one, so the unread count is 2 of 3. The places are out
    // of order, which shows that the rows follow the stored order and are not sorted.
    storeMails({{3, 20000, false, 2}, {1, 50000, true, 5}, {7, 3000, false, 0}});
    MainMapScene* map = enterMap();
    // The island view behind the map opens with the same cue.
    const int before = timesPlayed("aad_int_variable");
    LayerInbox* inbox = openInbox(map);
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(timesPlayed("aad_int_variable") - before, 2) << "the settings popup's and the inbox's";
    EXPECT_FALSE(inbox->emptyNotice()->isVisible());
    EXPECT_TRUE(inbox->mailGroup()->isVisible());
    // A width of 0 means that no scroll bar shows.
    EXPECT_FLOAT_EQ(inbox->list()->getScrollBarWidth(), 0);
    EXPECT_FLOAT_EQ(inbox->list()->getInnerContainerSize().width, 225);
    EXPECT_FLOAT_EQ(inbox->list()->getInnerContainerSize().height, 419);
    ASSERT_EQ(inbox->rows().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ItemInboxMail* row = inbox->rows()[static_cast<std::size_t>(i)];
        EXPECT_EQ(row->index(), i);
        EXPECT_EQ(row->getParent(), inbox->list()->getInnerContainer());
        EXPECT_FLOAT_EQ(row->getScale(), 0.83f);
        EXPECT_FLOAT_EQ(row->getPositionX(), 7);
        // Rows hang down from the top of the 419 high container, each 0.83 * 110 = 91.3 below the
        // one before, with 10 left free above: 409, 317.7 and 226.4.
        EXPECT_NEAR(row->getPositionY(), 419 - 0.83 * 110 * i - 10, 1e-3);
        EXPECT_EQ(row->selectionMark()->isVisible(), i == 0);
        EXPECT_EQ(row->titleLabel()->getString(), getStringById(539));
    }
    EXPECT_EQ(inbox->rows()[0]->ageLabel()->getString(), "2D");
    EXPECT_EQ(inbox->rows()[1]->ageLabel()->getString(), "5D");
    EXPECT_EQ(inbox->rows()[2]->ageLabel()->getString(), "0D");
    EXPECT_EQ(inbox->coinLabel()->getString(), "20,000");
    EXPECT_EQ(detailShown(inbox), detailOf(3, true));
    // The claim button and the delete button take turns: an unclaimed mail offers the claim, and a
    // claimed one offers deleting together with the mark and the note.
    EXPECT_TRUE(inbox->claimButton()->isVisible());
    EXPECT_FALSE(inbox->deleteButton()->isVisible());
    EXPECT_FALSE(inbox->claimedMark()->isVisible());
    EXPECT_FALSE(inbox->claimedNote()->isVisible());
    EXPECT_EQ(MailInbox::unreadCount(), 2) << "opening reads nothing";
}

TEST_F(LayerInboxTest, TheListGrowsWithMoreThanThreeMailsAndAnEmptyInboxSaysSo) {
    struct Case {
        int mails;
        // Up to three mails share the fixed height of 419. From four on it is 91.3 for each mail
        // plus 10, so four give 375.2 and nine give 831.7. The count picks the rule, not the
        // larger value: four mails get less than three.
        float height;  // 0: the empty notice
    } cases[] = {{0, 0}, {1, 419}, {3, 419}, {4, 4 * 110 * 0.83f + 10}, {9, 9 * 110 * 0.83f + 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mails);
        std::vector<Mail> mails;
        for (int i = 0; i < c.mails; ++i) mails.push_back({i + 1, 1000 * (i + 1), false, 1});
        // Each case replaces both the stored text and the loaded list, so nothing is left over
        // from the case before.
        storeMails(mails);
        engine::Node* host = engine::Node::create();
        // The inbox is built on a plain node here, without the map and the popup, since just its
        // layout is under test.
        scene()->addChild(host);
        LayerInbox* inbox = LayerInbox::create();
        ASSERT_NE(inbox, nullptr);
        host->addChild(inbox);
        EXPECT_EQ(inbox->emptyNotice()->isVisible(), c.mails == 0);
        EXPECT_EQ(inbox->mailGroup()->isVisible(), c.mails > 0);
        EXPECT_EQ(inbox->rows().size(), static_cast<std::size_t>(c.mails));
        // With no mails there is no last row, and back() on an empty vector is undefined.
        if (c.mails > 0) {
            EXPECT_NEAR(inbox->list()->getInnerContainerSize().height, c.height, 1e-3);
            // By the rule for four and more, the last row ends up at 91.3 whatever the count: for
            // nine mails, 831.7 - 8 * 91.3 - 10.
            EXPECT_NEAR(inbox->rows().back()->getPositionY(), c.height - 0.83 * 110 * (c.mails - 1) - 10, 1e-3);
        }
        // Takes the inbox out along with its host before the next case adds its own.
        host->removeFromParent();
    }
}

TEST_F(LayerInboxTest, TheDetailReadsThePlaceInTheLanguage) {
    storeMails({{3, 20000, false, 1}});
    for (const int language : {0, 2, 7}) {
        SCOPED_TRACE(language);
        // Selected before the inbox is created, so that the new inbox and the expected text are
        // both made in this language.
        selectLanguage(language);
        LayerInbox* inbox = LayerInbox::create();
        ASSERT_NE(inbox, nullptr);
        scene()->addChild(inbox);
        // Of the three languages, 0 is the one that expects the "th".
        EXPECT_EQ(detailShown(inbox), detailOf(3, language == 0));
        inbox->removeFromParent();
    }
}

TEST_F(LayerInboxTest, ATapOnARowSelectsItsMail) {
    storeMails({{3, 20000, false, 1}, {1, 50000, true, 1}});
    MainMapScene* map = enterMap();
    LayerInbox* inbox = openInbox(map);
    ASSERT_NE(inbox, nullptr);
    // Counted after the inbox is open, so cues played on the way in do not matter.
    const int cues = timesPlayed("aad_far_if");
    ASSERT_TRUE(tap(inbox->rows()[1]->button()));
    EXPECT_EQ(timesPlayed("aad_far_if"), cues + 1);
    // One tap has to move everything together: the index, the mark from row 0 to row 1, the coins,
    // the detail and the buttons. The second mail is claimed, so the buttons change over as well.
    EXPECT_EQ(inbox->selectedIndex(), 1);
    EXPECT_FALSE(inbox->rows()[0]->selectionMark()->isVisible());
    EXPECT_TRUE(inbox->rows()[1]->selectionMark()->isVisible());
    EXPECT_EQ(inbox->coinLabel()->getString(), "50,000");
    EXPECT_EQ(detailShown(inbox), detailOf(1, true));
    EXPECT_FALSE(inbox->claimButton()->isVisible());
    EXPECT_TRUE(inbox->deleteButton()->isVisible());
    EXPECT_TRUE(inbox->claimedMark()->isVisible());
    EXPECT_TRUE(inbox->claimedNote()->isVisible());
}

TEST_F(LayerInboxTest, AClaimPaysTheMailsCoinsOnceAndTheUnreadCountFollows) {
    storeMails({{3, 20000, false, 1}, {2, 30000, false, 1}});
    MainMapScene* map = enterMap();
    // The map's button blinks as long as a mail is unread, here from the moment the map is
    // entered.
    ASSERT_TRUE(settingsButton(map)->isBlinking());
    LayerInbox* inbox = openInbox(map);
    ASSERT_NE(inbox, nullptr);
    SettingsPopup* popup = settings(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->unreadLabel()->getString(), "2");
    const int balance = CoinWallet::balance();
    // Starts counting now, so what was posted while the screens opened is left out.
    PostCounter changes("mail_changed");

    ASSERT_TRUE(tap(inbox->claimButton()));
    EXPECT_EQ(changes.count, 1) << "one \"mail_changed\" for one claim";
    EXPECT_TRUE(MailInbox::mails[0].claimed);
    // The first ten characters are the place, the coins and the claimed flag with their stars. The
    // time behind them depends on the clock and is not compared. The flag is in the store right
    // after the tap, before any coin lands.
    EXPECT_EQ(store().getString(MailInbox::kStoreKey, "").substr(0, 10), "3*20000*1*");
    EXPECT_EQ(MailInbox::unreadCount(), 1);
    EXPECT_EQ(popup->unreadLabel()->getString(), "1");
    EXPECT_TRUE(settingsButton(map)->isBlinking());
    // The coins are claimed in the journal now and land on the coin counter.
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    EXPECT_EQ(CoinWallet::balance(), balance);
    EXPECT_FALSE(inbox->claimButton()->isVisible());
    EXPECT_TRUE(inbox->deleteButton()->isVisible());
    EXPECT_TRUE(inbox->claimedMark()->isVisible());
    EXPECT_TRUE(inbox->rows()[0]->selectionMark()->isVisible()) << "the claimed mail stays selected";
    // Long enough for the coins to land. Then the wallet holds them and the journal entry is gone,
    // so the same claim cannot be paid a second time from the journal.
    advance(2.5);
    EXPECT_EQ(CoinWallet::balance(), balance + 20000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);

    // The claim button is hidden now; a press that reaches it all the same pays nothing.
    press(inbox->claimButton(), inbox);
    advance(2.5);
    EXPECT_EQ(CoinWallet::balance(), balance + 20000);
    EXPECT_EQ(changes.count, 1);

    // The second mail: the badge and the map's button go still once nothing is unread.
    ASSERT_TRUE(tap(inbox->rows()[1]->button()));
    ASSERT_TRUE(tap(inbox->claimButton()));
    EXPECT_EQ(MailInbox::unreadCount(), 0);
    EXPECT_FALSE(popup->unreadBadge()->isVisible());
    EXPECT_FALSE(settingsButton(map)->isBlinking());
    advance(2.5);
    // Both claims together: 20000 + 30000.
    EXPECT_EQ(CoinWallet::balance(), balance + 50000);

    // A selection past the list (the mails changed elsewhere) claims nothing; the press only sounds.
    inbox->select(5);
    inbox->refresh();
    const int cues = timesPlayed("aad_far_if");
    press(inbox->claimButton(), inbox);
    EXPECT_EQ(timesPlayed("aad_far_if"), cues + 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    // Still the two real claims: neither the press on the hidden button nor the one past the list
    // has posted a change.
    EXPECT_EQ(changes.count, 2);
}

TEST_F(LayerInboxTest, ReadMailsAreDrawnGrey) {
    storeMails({{3, 20000, false, 1}, {1, 50000, true, 1}, {2, 30000, false, 1}});
    MainMapScene* map = enterMap();
    LayerInbox* inbox = openInbox(map);
    ASSERT_NE(inbox, nullptr);
    // What each row's picture is drawn with: its grey copy with the grey shader, or nothing grey.
    auto greyDrawn = [inbox] {
        // Draws a new frame first, because the command list describes the last frame drawn and
        // would still show the look from before a claim.
        engine::Renderer::instance().render();
        std::vector<bool> grey;
        for (const ItemInboxMail* row : inbox->rows()) {
            bool drawn = false;
            // A picture counts as grey when its grey copy is drawn with the state of its own grey
            // effect. The check for a null state keeps a command without one from matching an
            // effect that has none either.
            for (const engine::DrawCommand& c : engine::Renderer::instance().commands())
                drawn = drawn || (c.node == row->greyPicture() && c.programState &&
                                  c.programState == row->greyPicture()->defaultEffect()->getGLProgramState());
            grey.push_back(drawn);
        }
        return grey;
    };
    for (const ItemInboxMail* row : inbox->rows()) {
        // An unread row has its grey copy as well, but that copy is not drawn. A claim therefore
        // only has to switch between pictures that exist already.
        ASSERT_NE(row->greyPicture(), nullptr);
        EXPECT_EQ(row->greyPicture()->getParent(), row->picture()->getParent()) << "beside the picture";
        EXPECT_EQ(row->greyPicture()->defaultEffect()->fragmentFile(), GreyEffect::kFragmentFile);
    }
    EXPECT_EQ(greyDrawn(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(inbox->rows()[1]->ageLabel()->getTextColor(), kRead);
    EXPECT_EQ(inbox->rows()[0]->ageLabel()->getTextColor(), kUnread);
    // The row's timeline holds both looks as still frames: 0 for unread, 1 for read.
    EXPECT_EQ(inbox->rows()[1]->timeline()->getCurrentFrame(), 1);
    EXPECT_EQ(inbox->rows()[0]->timeline()->getCurrentFrame(), 0);

    // The claim turns its row grey.
    ASSERT_TRUE(tap(inbox->claimButton()));
    EXPECT_EQ(greyDrawn(), (std::vector<bool>{true, true, false}));
    for (engine::Text* label : {inbox->rows()[0]->ageLabel(), inbox->rows()[0]->titleLabel(),
                                inbox->rows()[0]->textLabel()})
        EXPECT_EQ(label->getTextColor(), kRead);
}

// The rows share one grey look; it outlives the rows that go, and comes back with the context for all.
TEST_F(LayerInboxTest, TheRowsShareOneGreyLookThatComesBackWithTheContext) {
    // All claimed, so that every row draws its grey copy and the first mail, selected on opening,
    // shows the delete button.
    storeMails({{3, 20000, true, 1}, {1, 50000, true, 1}, {2, 30000, true, 1}});
    MainMapScene* map = enterMap();
    LayerInbox* inbox = openInbox(map);
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->rows().size(), 3u);
    ASSERT_NE(inbox->greyLook(), nullptr);
    for (const ItemInboxMail* row : inbox->rows()) {
        ASSERT_NE(row->greyPicture(), nullptr);
        // Compares the pointers: the rows must hold the very same effect as the inbox, not equal
        // ones of their own.
        EXPECT_EQ(row->greyPicture()->defaultEffect(), inbox->greyLook());
    }
    // Deleting the first row's mail rebuilds the rows; the look stays and the new rows take it.
    ASSERT_TRUE(tap(inbox->deleteButton()));
    // Lets go of whatever the pool still holds of the old rows, so the look is tested after they
    // are gone and not while they keep it alive.
    engine::ReleasePool::instance().drain();
    ASSERT_EQ(inbox->rows().size(), 2u);
    // Stands for a lost graphics context. A program made before it is no longer current, so the
    // shared look must have been built anew by the time the next frame draws it.
    engine::Renderer::instance().recreate();
    engine::Renderer::instance().render();
    int greyDrawn = 0;
    for (const ItemInboxMail* row : inbox->rows()) {
        ASSERT_NE(row->greyPicture(), nullptr);
        EXPECT_EQ(row->greyPicture()->defaultEffect(), inbox->greyLook());
        for (const engine::DrawCommand& c : engine::Renderer::instance().commands())
            if (c.node == row->greyPicture()) {
                ASSERT_NE(c.programState, nullptr);
                EXPECT_TRUE(c.programState->getGLProgram()->isCurrent());
                ++greyDrawn;
            }
    }
    // One draw for each of the two rows left. The count also guards the checks inside the loop,
    // which would pass unnoticed if no grey copy were drawn at all.
    EXPECT_EQ(greyDrawn, 2);
}

TEST_F(LayerInboxTest, DeletingAClaimedMailSelectsTheLastOneLeft) {
    storeMails({{3, 20000, true, 1}, {1, 50000, true, 1}});
    MainMapScene* map = enterMap();
    LayerInbox* inbox = openInbox(map);
    ASSERT_NE(inbox, nullptr);
    // Selects the last mail, so that deleting it leaves the selection past the end: index 1 in a
    // list of one has to become 0.
    ASSERT_TRUE(tap(inbox->rows()[1]->button()));
    PostCounter changes("mail_changed");
    ASSERT_TRUE(tap(inbox->deleteButton()));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(inbox->selectedIndex(), 0);
    ASSERT_EQ(MailInbox::mails.size(), 1u);
    EXPECT_EQ(MailInbox::mails[0].place, 3);
    ASSERT_EQ(inbox->rows().size(), 1u);
    EXPECT_TRUE(inbox->rows()[0]->selectionMark()->isVisible());
    EXPECT_EQ(inbox->coinLabel()->getString(), "20,000");
    ASSERT_TRUE(tap(inbox->deleteButton()));
    EXPECT_TRUE(MailInbox::mails.empty());
    // The default "x" would come back if the key were missing, so this shows that the empty list
    // was really written.
    EXPECT_EQ(store().getString(MailInbox::kStoreKey, "x"), "");
    EXPECT_TRUE(inbox->emptyNotice()->isVisible());
    EXPECT_FALSE(inbox->mailGroup()->isVisible());
    EXPECT_EQ(CoinWallet::balance(), CoinWallet::kStartBalance) << "deleting pays nothing";
}

TEST_F(LayerInboxTest, CloseActsOnce) {
    storeMails({{3, 20000, false, 1}});
    MainMapScene* map = enterMap();
    LayerInbox* inbox = openInbox(map);
    ASSERT_NE(inbox, nullptr);
    ASSERT_TRUE(tap(inbox->closeButton()));
    EXPECT_TRUE(inbox->isClosing());
    // Closing plays frames 80 to 100 of the inbox's timeline, and the inbox stays on the map until
    // they are through.
    EXPECT_EQ(inbox->timeline()->getStartFrame(), 80);
    EXPECT_EQ(inbox->timeline()->getEndFrame(), 100);
    // Both presses arrive while the closing plays. The claim must not pay and the second close
    // must not start over, which the single cue below confirms.
    press(inbox->claimButton(), inbox);
    press(inbox->closeButton(), inbox);
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    EXPECT_EQ(MailInbox::unreadCount(), 1) << "nothing claimed on the way out";
    advance(0.4);
    EXPECT_EQ(inboxOn(map), nullptr);
    EXPECT_NE(settings(map), nullptr) << "the settings popup stays";
}

TEST_F(LayerInboxTest, AKillBetweenAClaimAndItsCoinsLandingPaysOnce) {
    // Seconds between the claim and the kill: right after it, and while the coins are still on
    // their way.
    const double moments[] = {0, 0.8};
    int run = 0;
    for (const double at : moments) {
        SCOPED_TRACE(at);
        // A database of its own for each run, "kill0.db" and "kill1.db", so the second run does
        // not find the mails and claims of the first.
        const std::string path = (assetFolder() / ("kill" + std::to_string(run++) + ".db")).string();
        ASSERT_TRUE(store().openDatabase(path));
        prepareStore();
        storeMails({{3, 20000, false, 1}});
        const int balance = CoinWallet::balance();
        MainMapScene* map = enterMap();
        LayerInbox* inbox = openInbox(map);
        ASSERT_NE(inbox, nullptr);
        ASSERT_TRUE(tap(inbox->claimButton()));
        // One frame runs even for the moment 0, so the claim has passed through the game loop
        // before the kill.
        frame();
        if (at > 0) advance(at);
        const int landed = CoinWallet::balance() - balance;
        // Some coins may have landed by now, but not all of them; otherwise the restart would have
        // nothing left to prove.
        EXPECT_LT(landed, 20000);
        EXPECT_EQ(killAndRestart(path), 1);
        // A fresh process reads its mails from the store.
        MailInbox::resetStatics();
        // The full sum and no more, whatever part had landed before the kill.
        EXPECT_EQ(CoinWallet::balance(), balance + 20000);
        // Nothing but the store outlives the kill, so the claimed flag must have been saved along
        // with the claim.
        EXPECT_EQ(MailInbox::unreadCount(), 0);

        // The mail stays claimed: opening the inbox again pays nothing more.
        MainMapScene* again = enterMap();
        LayerInbox* reopened = openInbox(again);
        ASSERT_NE(reopened, nullptr);
        EXPECT_FALSE(reopened->claimButton()->isVisible());
        press(reopened->claimButton(), reopened);
        advance(2.5);
        EXPECT_EQ(CoinWallet::balance(), balance + 20000);
        // Settling once more finds nothing, so a further start cannot pay the claim again.
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    }
}

}  // namespace
