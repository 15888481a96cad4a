/*
 * Checks the mail list and its stored text with no screen involved: adding, claiming, deleting and
 * reading back. The mails live in a static list that is filled from one settings key on first use,
 * so a test plays a fresh process by writing that key and resetting the statics. Results are
 * checked in the list, in the stored text and by counting the posts of "mail_changed" or the log
 * warnings. Reading leaves the stored text as it was, while a change writes the whole list anew.
 */
#include "game/map/mail_inbox.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/app/game_statics.h"
#include "game/services/game_clock.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;

namespace {

using tilecore::testing::warningsAbout;
using tilecore::testing::PostCounter;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// Gives the same empty text for a missing key and for an emptied list.
std::string stored() { return store().getString(MailInbox::kStoreKey, ""); }

// The mails that a fresh process reads from the stored text.
std::vector<InboxMail> loadedFrom(const std::string& text) {
    store().setString(MailInbox::kStoreKey, text);
    MailInbox::resetStatics();
    // Loaded by hand, because reading the static list directly does not trigger the load that
    // unreadCount() and addMail() do on first use.
    MailInbox::loadMails();
    return MailInbox::mails;
}

// Takes long long so that times beyond int fit. The star goes before each field but the first: {1,
// 5000, 0} gives "1*5000*0", and no fields give an empty text.
std::string join(const std::vector<long long>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(fields[i]);
    }
    return text;
}

class MailInboxTest : public EngineTest {};

TEST_F(MailInboxTest, MailsAreStoredAsTheirFourFieldsJoinedByStars) {
    PostCounter changes("mail_changed");
    MailInbox::addMail(3, 20000, 100);
    EXPECT_EQ(changes.count, 1);
    MailInbox::addMail(1, 50000, 200);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(stored(), "3*20000*0*100*1*50000*0*200");
    EXPECT_EQ(MailInbox::unreadCount(), 2);

    ASSERT_TRUE(MailInbox::markClaimed(1));
    EXPECT_EQ(changes.count, 3);
    // The time 200 is far older than the keeping time, yet the mail stays once claimed: old
    // claimed mails are dropped when the text is read, not when they are claimed.
    EXPECT_EQ(stored(), "3*20000*0*100*1*50000*1*200");
    EXPECT_EQ(MailInbox::unreadCount(), 1);
    // A claimed mail is claimed once.
    EXPECT_FALSE(MailInbox::markClaimed(1));
    // Index 2 is just past the two mails and -1 is before them; both are refused without a post.
    EXPECT_FALSE(MailInbox::markClaimed(2));
    EXPECT_FALSE(MailInbox::markClaimed(-1));
    EXPECT_EQ(changes.count, 3);
}

TEST_F(MailInboxTest, AFreshProcessReadsTheStoredListOnFirstUse) {
    const int now = secondsNow();
    store().setString(MailInbox::kStoreKey, join({2, 7000, 0, now - 10, 5, 900, 1, now - 20, 4, 100, 0, now}));
    MailInbox::resetStatics();
    // The first use since the reset, so this call does the loading. The first and third mails are
    // unclaimed, which makes 2.
    EXPECT_EQ(MailInbox::unreadCount(), 2);
    const std::vector<InboxMail> expected = {{2, 7000, false, now - 10}, {5, 900, true, now - 20}, {4, 100, false, now}};
    EXPECT_EQ(MailInbox::mails, expected);
    // A mail added after a restart goes behind the stored ones.
    MailInbox::resetStatics();
    // The add has to load the stored mails first; otherwise it would save a list of one over the
    // other three.
    MailInbox::addMail(9, 1, now);
    EXPECT_EQ(MailInbox::mails.size(), 4u);
    EXPECT_EQ(MailInbox::mails.back(), (InboxMail{9, 1, false, now}));
}

TEST_F(MailInboxTest, ClaimedMailsOlderThanThirtyOneDaysAreDroppedAndUnclaimedOnesKept) {
    const long long now = secondsNow();
    // The limit is inclusive: a claimed mail of exactly this age stays, and one a second older
    // goes. A time in the future counts as young, and any flag but 0 tried here, such as 7, means
    // claimed.
    const long long keep = MailInbox::kClaimedKeepSeconds;
    struct Case {
        std::vector<long long> fields;
        std::vector<InboxMail> mails;
    } cases[] = {
        // However old, an unclaimed prize waits.
        {{1, 5000, 0, 100}, {{1, 5000, false, 100}}},
        {{1, 5000, 1, now - keep}, {{1, 5000, true, static_cast<int>(now - keep)}}},
        {{1, 5000, 1, now - keep - 1}, {}},
        {{1, 5000, 7, now}, {{1, 5000, true, static_cast<int>(now)}}},
        {{1, 5000, 1, now + 86400}, {{1, 5000, true, static_cast<int>(now + 86400)}}},
        // A last group of fewer than four fields is left out.
        {{1, 5000, 0, 100, 2, 300, 0}, {{1, 5000, false, 100}}},
        {{1, 5000, 0}, {}},
        {{-1}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(loadedFrom(join(c.fields)), c.mails) << join(c.fields);
}

TEST_F(MailInboxTest, FieldsAfterTheLastWholeMailAreLeftOutWithALogLine) {
    struct Case {
        std::string text;
        std::vector<InboxMail> mails;
    } cases[] = {{"1*5000*0*100*", {{1, 5000, false, 100}}},
                 {"1*5000*0*100*2*zz", {{1, 5000, false, 100}}},
                 {"x", {}},
                 {"1*5000*0", {}}};
    for (const Case& c : cases) {
        // Warnings add up over the cases, so each case compares with the count before it. A star
        // at the end is enough for one, since it opens a fifth field that is empty.
        const int before = warningsAbout("incomplete mail");
        EXPECT_EQ(loadedFrom(c.text), c.mails) << c.text;
        EXPECT_EQ(warningsAbout("incomplete mail"), before + 1) << c.text;
        EXPECT_EQ(stored(), c.text);
    }
}

TEST_F(MailInboxTest, AFieldThatIsNotANumberReadsZeroAndEveryOtherMailIsKept) {
    constexpr int kBig = 2147483647;
    struct Case {
        // The text with a zero byte is given its length of 10, or the string would end at that
        // byte. Its literal is split because "\000" in one piece would be read as a single octal
        // escape.
        std::string text;
        // A blank before the digits already spoils a number, so " 5000" reads 0. In the same text
        // the mail 4*7000*1*x vanishes: its time reads 0, and a claimed mail that old is dropped.
        // A number too big for int becomes kBig without a warning.
        std::vector<InboxMail> mails;
        const char* warning;  // null: read without a word
    } cases[] = {
        {"1*abc*0*100*2*3000*0*200", {{1, 0, false, 100}, {2, 3000, false, 200}}, "are not numbers"},
        {"1*5000*0*1e3", {{1, 5000, false, 0}}, "are not numbers"},
        {"1*5000**100", {{1, 5000, false, 100}}, "are not numbers"},
        {"1* 5000*0*100*4*7000*1*x", {{1, 0, false, 100}}, "are not numbers"},
        {std::string("1*5\0" "00*0*1", 10), {{1, 0, false, 1}}, "are not numbers"},
        {"1*5000*0*100*2*3000*0*99999999999", {{1, 5000, false, 100}, {2, 3000, false, kBig}}, nullptr},
        // A mail of which nothing reads carries no prize; the ones around it stay.
        {"x*y*z*w*3*20000*0*100", {{3, 20000, false, 100}}, "no field that reads"},
        {"***", {}, "no field that reads"},
    };
    for (const Case& c : cases) {
        // Two counts: the wide one shows that a load logs a single line however many fields are
        // bad, the narrow one that it is the expected line.
        const int before = warningsAbout("mail inbox");
        const int beforeThis = c.warning ? warningsAbout(c.warning) : 0;
        // Printed through printable() because one of the texts holds a zero byte.
        EXPECT_EQ(loadedFrom(c.text), c.mails) << engine::printable(c.text);
        EXPECT_EQ(warningsAbout("mail inbox"), before + (c.warning ? 1 : 0)) << engine::printable(c.text);
        if (c.warning) {
            EXPECT_EQ(warningsAbout(c.warning), beforeThis + 1) << engine::printable(c.text);
        }
        // Reading it changes nothing stored.
        EXPECT_EQ(stored(), c.text) << engine::printable(c.text);
    }
}

TEST_F(MailInboxTest, AMailAddedAfterABadFieldKeepsEveryStoredPrize) {
    const int now = secondsNow();
    store().setString(MailInbox::kStoreKey, "2*45000*0*100*5*zz*0*200*1*90000*1*" + std::to_string(now));
    MailInbox::resetStatics();
    MailInbox::addMail(4, 24000, now);
    // The add saves the whole list, so "zz" is now stored as 0, while the mails before and behind
    // it keep their coins.
    EXPECT_EQ(stored(), "2*45000*0*100*5*0*0*200*1*90000*1*" + std::to_string(now) + "*4*24000*0*" + std::to_string(now));
    // The next process finds them all.
    MailInbox::resetStatics();
    // Places 2, 5 and 4 are unclaimed; place 1 is claimed, and recent enough to be kept.
    EXPECT_EQ(MailInbox::unreadCount(), 3);
    ASSERT_EQ(MailInbox::mails.size(), 4u);
    EXPECT_EQ(MailInbox::mails[0], (InboxMail{2, 45000, false, 100}));
}

TEST_F(MailInboxTest, CoinsBeyondTheFirstPrizeAreCappedWithALogLine) {
    // No mail carries more than the tournament's first prize, nor less than nothing.
    struct Case {
        std::string text;
        std::vector<InboxMail> mails;
        // Coins above 90000 log a line, but negative ones are raised to 0 silently: the text with
        // 2000000000 and -5 makes one warning, not two.
        int warnings;
    } cases[] = {
        {"1*90000*0*100", {{1, 90000, false, 100}}, 0},
        {"1*90001*0*100*2*45000*0*100", {{1, 90000, false, 100}, {2, 45000, false, 100}}, 1},
        {"1*2000000000*0*100*3*-5*0*100", {{1, 90000, false, 100}, {3, 0, false, 100}}, 1},
        {"1*99999999999*0*100", {{1, 90000, false, 100}}, 1},
    };
    for (const Case& c : cases) {
        const int before = warningsAbout("capped");
        EXPECT_EQ(loadedFrom(c.text), c.mails) << c.text;
        EXPECT_EQ(warningsAbout("capped"), before + c.warnings) << c.text;
    }

    store().setString(MailInbox::kStoreKey, "");
    MailInbox::resetStatics();
    const int before = warningsAbout("capped");
    // The cap holds on the way in as well, so the larger sum never reaches the store.
    MailInbox::addMail(1, 2000000, 100);
    EXPECT_EQ(warningsAbout("capped"), before + 1);
    EXPECT_EQ(stored(), "1*90000*0*100");
}

TEST_F(MailInboxTest, DeletingRemovesTheFirstOfIdenticalTwinsAndSaves) {
    MailInbox::addMail(3, 20000, 100);
    MailInbox::addMail(1, 50000, 200);
    MailInbox::addMail(3, 20000, 100);
    PostCounter changes("mail_changed");
    // The mail is looked up by its contents, not by its position: index 2 equals index 0, so the
    // one at 0 is removed and the order of the rest changes.
    ASSERT_TRUE(MailInbox::deleteMail(2));
    EXPECT_EQ(changes.count, 1);
    // The earlier twin went; what is left reads the same.
    EXPECT_EQ(stored(), "1*50000*0*200*3*20000*0*100");
    // Index 1 is now the twin that was left. Claiming it makes no difference to deleting it, and
    // the unclaimed mail is deleted just as well below.
    ASSERT_TRUE(MailInbox::markClaimed(1));
    ASSERT_TRUE(MailInbox::deleteMail(1));
    EXPECT_EQ(stored(), "1*50000*0*200");
    EXPECT_EQ(MailInbox::unreadCount(), 1);
    ASSERT_TRUE(MailInbox::deleteMail(0));
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(MailInbox::unreadCount(), 0);
    // Three deletions and one claim, each with one post.
    EXPECT_EQ(changes.count, 4);
}

TEST_F(MailInboxTest, DeletingAMailThatIsNotThereChangesNothing) {
    MailInbox::addMail(3, 20000, 100);
    PostCounter changes("mail_changed");
    // Before the list, just past its single mail, and far past it. Each try logs a line and
    // neither posts nor saves a change.
    for (int index : {-1, 1, 5}) {
        EXPECT_FALSE(MailInbox::deleteMail(index)) << index;
    }
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(stored(), "3*20000*0*100");
    EXPECT_EQ(warningsAbout("no mail"), 3);
}

}  // namespace
