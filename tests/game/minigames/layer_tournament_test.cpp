/*
 * Checks a star tournament of thirty members and the player, whose state lives partly in statics
 * and partly in the settings store. Tests write stored values, drop the statics and let the next
 * read load the lists; member stars are then computed from the stored final counts and the time
 * run so far. Asking whether a new tournament is due also settles the old one: it mails the reward
 * and clears the player's stars, so it has to come before the start of the next. The wall clock
 * decides which phase a test sees.
 */
#include "game/minigames/layer_tournament.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/map/mail_inbox.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/utility_helpers.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using namespace tilecore::testing;

namespace {

using tilecore::testing::warningsAbout;
using tilecore::testing::PostCounter;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Puts a star between the pieces and none at the ends, the form in which names and final counts
// are stored; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += '*';
        out += pieces[i];
    }
    return out;
}

// The base table itself as the stored final counts.
std::string baseStarsText() {
    std::vector<std::string> pieces;
    for (const int s : LayerTournament::endStars) pieces.push_back(std::to_string(s));
    return joined(pieces);
}

std::string memberName(int i) {
    std::string name = "member";
    name += std::to_string(i);
    return name;
}

std::vector<std::string> memberNames() {
    std::vector<std::string> names;
    for (int i = 0; i < LayerTournament::kMemberCount; ++i) names.push_back(memberName(i));
    return names;
}

bool inAlphabet(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '#';
}

// Every final count lies in 90 % to 109 % of its base, best first: sorting the draws keeps the i-th
// largest inside the i-th base's range.
void expectDrawnFinals(const std::vector<int32_t>& stars, const std::string& label) {
    // A failed ASSERT leaves just this helper, but that is enough to keep the loop below from
    // reading past a short list.
    ASSERT_EQ(stars.size(), 30u) << label;
    EXPECT_TRUE(std::is_sorted(stars.begin(), stars.end(), std::greater<>())) << label;
    for (int i = 0; i < 30; ++i) {
        const int base = LayerTournament::endStars[i];
        // Integer division rounds both bounds down: a base of 174 allows 156 (from 156.6) to 189
        // (from 189.66).
        EXPECT_GE(stars[static_cast<std::size_t>(i)], base * 90 / 100) << label << " member " << i;
        EXPECT_LE(stars[static_cast<std::size_t>(i)], base * 109 / 100) << label << " member " << i;
    }
}

class TournamentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(31);
    }
    // An ended tournament (its members at their final counts) with known members.
    static void storeStandings(int playerStars) {
        // The statics go first, so that the next read takes the values stored below and not lists
        // left by an earlier case.
        LayerTournament::resetStatics();
        store().setString(LayerTournament::kEndStarsKey, baseStarsText());
        store().setString(LayerTournament::kNamesKey, joined(memberNames()));
        store().setInt(LayerTournament::kUserStarKey, playerStars);
    }
};

TEST_F(TournamentTest, ThePlayerRanksAboveMembersWithAsManyStarsAndLastWithout) {
    struct Case {
        int stars;
        int rank;
    };
    // Member 5 holds 42: 43 and 42 both give row 5, 41 gives row 6. Equal stars thus put the
    // player ahead, while 0 stars give the last row, 30, and -4 counts as 0.
    const Case cases[] = {{0, 30}, {1, 27}, {2, 26}, {41, 6}, {42, 5}, {43, 5}, {173, 1}, {174, 0}, {175, 0}, {-4, 30}};
    for (const Case& c : cases) {
        storeStandings(c.stars);
        std::string label = "stars ";
        label += std::to_string(c.stars);
        ASSERT_EQ(LayerTournament::playerRank(), c.rank) << label;
        // Every row is read once: the members in their order around the player, stars never rising.
        std::vector<std::string> seen;
        int previous = INT32_MAX;
        for (int row = 0; row < LayerTournament::kRowCount; ++row) {
            const std::string name = LayerTournament::getName(row);
            const int stars = LayerTournament::starsForRow(row);
            if (row == c.rank) {
                EXPECT_EQ(name, "You") << label;
                EXPECT_EQ(stars, std::max(0, c.stars)) << label;
            } else {
                // Rows below the player are shifted by one: with the player in row 5, row 6 shows
                // member 5.
                const int member = row < c.rank ? row : row - 1;
                EXPECT_EQ(name, memberName(member)) << label << " row " << row;
                EXPECT_EQ(stars, LayerTournament::endStars[member]) << label << " row " << row;
            }
            EXPECT_LE(stars, previous) << label << " row " << row;
            previous = stars;
            seen.push_back(name);
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "You"), 1) << label;
        EXPECT_EQ(LayerTournament::getName(-1), "") << label;
        // Thirty members and the player fill rows 0 to 30, so 31 is the first row past the end; it
        // reads as an empty name and 0 stars.
        EXPECT_EQ(LayerTournament::getName(31), "") << label;
        EXPECT_EQ(LayerTournament::starsForRow(31), 0) << label;
    }
    // Equal stars: the player takes row 5 and member 5 moves to row 6.
    storeStandings(42);
    EXPECT_EQ(LayerTournament::getName(5), "You");
    EXPECT_EQ(LayerTournament::getName(6), memberName(5));
    EXPECT_EQ(LayerTournament::starsForRow(6), 42);
}

TEST_F(TournamentTest, TheRewardsOfTheFirstTenRowsAreAThirdInOddTournaments) {
    const int even[] = {90000, 45000, 30000, 24000, 21000, 18000, 15000, 12000, 9000, 6000};
    const int odd[] = {30000, 15000, 10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000};
    // The stored index picks the rewards by its parity. In C++ -3 % 2 is -1, so a negative index
    // needs its own rule: it is taken as 0 and pays the even rewards.
    for (const int idx : {0, 2, 1, 3, -3}) {
        store().setInt(LayerTournament::kIndexKey, idx);
        // A broken negative count reads as none, an even tournament.
        const bool isOdd = idx == 1 || idx == 3;
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(LayerTournament::rewardForRow(row), isOdd ? odd[row] : even[row]) << idx << " row " << row;
        EXPECT_EQ(LayerTournament::rewardForRow(10), 0) << idx;
        EXPECT_EQ(LayerTournament::rewardForRow(30), 0) << idx;
        EXPECT_EQ(LayerTournament::rewardForRow(-1), 0) << idx;
    }
}

TEST_F(TournamentTest, TheNextStartMailsTheRankAndCoinsOnceAndClearsTheStars) {
    struct Case {
        const char* name;
        int stars;
        int idx;
        bool mailed;
        int kind;
        int coins;
    };
    // The kind column is the place counted from 1. 54 stars equal member 3, so the player takes
    // row 3, place 4, which pays 8000 in an odd tournament; 14 stars reach row 10 and pay nothing.
    const Case cases[] = {
        {"rank 1 even", 175, 2, true, 1, 90000},  {"rank 1 odd", 175, 3, true, 1, 30000},
        {"rank 4 odd", 54, 3, true, 4, 8000},     {"rank 10 even", 19, 0, true, 10, 6000},
        {"rank 11 even", 14, 0, false, 0, 0},     {"no stars", 0, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both the loaded list and its stored text are cleared, or the mail of the case before
        // would be counted again.
        MailInbox::resetStatics();
        store().setString(MailInbox::kStoreKey, "");
        storeStandings(c.stars);
        store().setInt(LayerTournament::kIndexKey, c.idx);
        const int end = secondsNow() - LayerTournament::kWindowSeconds;
        store().setDouble(LayerTournament::kEndTimeKey, static_cast<double>(end));
        PostCounter changes("mail_changed");

        // This call is more than a question: it ranks the player, sends the mail and sets the
        // stars to 0, all before startNew.
        ASSERT_TRUE(LayerTournament::needsNew()) << c.name;
        EXPECT_EQ(LayerTournament::playerStars(), 0) << c.name;
        if (c.mailed) {
            ASSERT_EQ(MailInbox::mails.size(), 1u) << c.name;
            EXPECT_EQ(MailInbox::mails[0], (InboxMail{c.kind, c.coins, false, end})) << c.name;
            EXPECT_EQ(changes.count, 1) << c.name;
        } else {
            EXPECT_TRUE(MailInbox::mails.empty()) << c.name;
            EXPECT_EQ(changes.count, 0) << c.name;
        }
        // The start that follows finds no stars left and mails nothing more.
        LayerTournament::startNew();
        EXPECT_EQ(MailInbox::mails.size(), c.mailed ? 1u : 0u) << c.name;
        EXPECT_EQ(LayerTournament::index(), c.idx + 1) << c.name;
        // Dropping the statics and loading again shows that the mail reached the store and was not
        // just held in memory.
        MailInbox::resetStatics();
        MailInbox::loadMails();
        EXPECT_EQ(MailInbox::mails.size(), c.mailed ? 1u : 0u) << c.name << " stored";
    }
}

TEST_F(TournamentTest, ANewTournamentIsDueOneWindowAfterTheEnd) {
    struct Case {
        const char* name;
        int level;
        bool noEnd;
        int sinceEnd;  // now - end
        bool due;
    };
    // A window is 172800 s, so the first two cases stand one second apart on either side of the
    // limit. An end more than a window ahead, -172801, cannot belong to a running tournament and
    // counts as due, while exactly a window ahead is still accepted.
    const Case cases[] = {
        {"172799 s after", 31, false, 172799, false}, {"172800 s after", 31, false, 172800, true},
        {"below level 31", 30, false, 172800, false}, {"running", 31, false, -3600, false},
        {"ends in a window", 31, false, -172800, false}, {"clock set back", 31, false, -172801, true},
        {"never started", 31, true, 0, true},         {"never started, level 30", 30, true, 0, false},
    };
    for (const Case& c : cases) {
        MailInbox::resetStatics();
        store().setString(MailInbox::kStoreKey, "");
        storeStandings(175);
        LevelStore::setCurrentLevel(c.level);
        store().setDouble(LayerTournament::kEndTimeKey, c.noEnd ? 0.0 : static_cast<double>(secondsNow() - c.sinceEnd));
        EXPECT_EQ(LayerTournament::needsNew(), c.due) << c.name;
        // The reward goes out exactly when a new one is due.
        EXPECT_EQ(MailInbox::mails.size(), c.due ? 1u : 0u) << c.name;
        EXPECT_EQ(LayerTournament::playerStars(), c.due ? 0 : 175) << c.name;
    }
}

TEST_F(TournamentTest, AStartAt18EndsAfterTheTimeOfDayWithMembersAtFiveEighths) {
    // At 18:00 the day is 64800 s old, and that is also how long the tournament runs. Of the
    // 172800 s window 108000 s thus count as gone at the start.
    engine::WallClock::setFixed(2026, 6, 15, 18, 0, 0);
    store().setInt(LayerTournament::kShowedKey, 1);
    store().setInt(LayerTournament::kUserStarKey, 9);
    ASSERT_TRUE(LayerTournament::needsNew());
    LayerTournament::startNew();

    const int now = secondsNow();
    EXPECT_EQ(LayerTournament::endTime, now + 64800);
    EXPECT_EQ(store().getDouble(LayerTournament::kEndTimeKey, 0.0), static_cast<double>(now + 64800));
    EXPECT_EQ(LayerTournament::secondsLeft(), 64800);
    EXPECT_EQ(LayerTournament::index(), 1);
    EXPECT_EQ(store().getInt(LayerTournament::kShowedKey, -1), 0);
    EXPECT_EQ(LayerTournament::playerStars(), 0);
    EXPECT_TRUE(LayerTournament::shouldAutoShow());

    // Thirty names of nine characters of the alphabet, as stored.
    ASSERT_EQ(LayerTournament::names.size(), 30u);
    for (const std::string& name : LayerTournament::names) {
        EXPECT_EQ(name.size(), 9u) << name;
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), inAlphabet)) << name;
    }
    EXPECT_EQ(splitString(store().getString(LayerTournament::kNamesKey, ""), "*", false), LayerTournament::names);
    // Right after the start the list holds the final counts.
    expectDrawnFinals(LayerTournament::vectorStars, "drawn");
    const std::vector<int32_t> finals = LayerTournament::vectorStars;
    std::vector<int32_t> stored;
    ASSERT_TRUE(LayerTournament::parseEndStars(store().getString(LayerTournament::kEndStarsKey, ""), stored));
    EXPECT_EQ(stored, finals);

    // x = 108000 / 172800 = 0.625: a member with final 174 shows 108.
    std::string text = baseStarsText();
    store().setString(LayerTournament::kEndStarsKey, text);
    // Replaces the drawn finals in the list by the stars reached by now; fractions are dropped, so
    // 108.75 shows as 108.
    LayerTournament::loadMemberStars(false);
    ASSERT_EQ(LayerTournament::vectorStars.size(), 30u);
    EXPECT_EQ(LayerTournament::vectorStars[0], 108);
    EXPECT_EQ(LayerTournament::vectorStars[1], 56);  // 90 * 0.625 = 56.25

    // Stars count up to the last second, not at the end.
    engine::WallClock::advance(64799);
    // One second is left here, so the 3 stars count; one second later the same call adds nothing.
    LayerTournament::addUserStars(3);
    EXPECT_EQ(LayerTournament::playerStars(), 3);
    engine::WallClock::advance(1);
    LayerTournament::addUserStars(3);
    EXPECT_EQ(LayerTournament::playerStars(), 3);
    EXPECT_FALSE(LayerTournament::shouldAutoShow());
    LayerTournament::loadMemberStars(false);
    EXPECT_EQ(LayerTournament::vectorStars[0], 174);
}

TEST_F(TournamentTest, BrokenStoredMemberStarsDrawNewFinalCountsAndNoRowReadsPastTheLists) {
    std::string thirtyOnes;
    for (int i = 0; i < 30; ++i) thirtyOnes += i == 0 ? "1" : "*1";
    std::string withLetter = thirtyOnes;
    withLetter[2] = 'x';
    // Built by appending: GCC's optimiser misreads a literal joined to a string.
    auto joined = [](const char* head, const std::string& tail) {
        std::string text = head;
        text += tail;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        bool logged;
    };
    // The tails are cut to keep thirty pieces where the number of counts is not what is tested:
    // substr(1) begins with the separator and loses the first number, substr(2) loses the
    // separator as well. The empty piece is therefore refused for its content and the 29 counts
    // for their number.
    const Case cases[] = {
        {"empty", "", false},
        {"three counts", "1*2*3", true},
        {"29 counts", thirtyOnes.substr(2), true},
        {"31 counts", thirtyOnes + "*1", true},
        {"a letter", withLetter, true},
        {"a negative count", joined("-5", thirtyOnes.substr(1)), true},
        {"an empty piece", joined("*", thirtyOnes.substr(2)), true},
        {"beyond an int", joined("99999999999", thirtyOnes.substr(1)), true},
    };
    for (const Case& c : cases) {
        // warningsAbout counts over the log's history, so each case starts from an empty one.
        engine::Log::clearHistory();
        // Above any drawn count (at most 189).
        storeStandings(190);
        store().setString(LayerTournament::kEndStarsKey, c.text);
        store().setString(LayerTournament::kNamesKey, "a*b");
        // Asking for the rank loads the lists, which is where the broken text is noticed and
        // replaced.
        ASSERT_EQ(LayerTournament::playerRank(), 0) << c.name;
        expectDrawnFinals(LayerTournament::vectorStars, c.name);
        // An empty text means that nothing is stored yet and is replaced without a warning.
        EXPECT_EQ(warningsAbout("stored member stars") > 0, c.logged) << c.name;
        // The new counts are stored and read back as they are.
        const std::vector<int32_t> drawn = LayerTournament::vectorStars;
        LayerTournament::loadMemberStars(false);
        EXPECT_EQ(LayerTournament::vectorStars, drawn) << c.name;
        // Names that are not thirty are drawn anew too; every row has a member behind it.
        for (int row = 0; row < LayerTournament::kRowCount; ++row) {
            if (row == 0) continue;
            EXPECT_EQ(LayerTournament::getName(row).size(), 9u) << c.name << " row " << row;
        }
        // One warning for thirty reads: the names drawn on the first read are kept.
        EXPECT_EQ(warningsAbout("stored names"), 1) << c.name;
    }
    // A whole stored list of huge counts is read as it stands.
    std::string huge;
    // 2147483647 is the largest int32_t, so this text is odd but whole and is not replaced by a
    // draw.
    for (int i = 0; i < 30; ++i) huge += i == 0 ? "2147483647" : "*2147483647";
    storeStandings(5);
    store().setString(LayerTournament::kEndStarsKey, huge);
    EXPECT_EQ(LayerTournament::playerRank(), 30);
    EXPECT_EQ(LayerTournament::starsForRow(29), INT32_MAX);
    EXPECT_EQ(LayerTournament::starsForRow(30), 5);
}

}  // namespace

TEST_F(TournamentTest, TheMailTakesThePlaceAgainstTheFinalStarsNotThoseComputedDuringTheRun) {
    // Halfway through a run the members show half their finals: 60 stars would be second.
    storeStandings(60);
    // 86400 s left of 172800 s means half the window has passed: 174 shows as 87 and 90 as 45,
    // which puts 60 stars in row 1.
    store().setDouble(LayerTournament::kEndTimeKey, static_cast<double>(secondsNow() + 86400));
    LayerTournament::endTime = -1;
    LayerTournament::loadMemberStars(false);
    ASSERT_EQ(LayerTournament::vectorStars[0], 87);
    ASSERT_EQ(LayerTournament::playerRank(), 1);

    // The next start, one window after the end, finds those counts still computed.
    engine::WallClock::advance(86400 + LayerTournament::kWindowSeconds);
    MailInbox::resetStatics();
    store().setString(MailInbox::kStoreKey, "");
    // needsNew has to rank against the finals again, not the list loaded above; with 87 and 45 the
    // mail would say place 2.
    ASSERT_TRUE(LayerTournament::needsNew());
    ASSERT_EQ(MailInbox::mails.size(), 1u);
    // Against 174, 90, 80 and 54 the player is fourth.
    EXPECT_EQ(MailInbox::mails[0].place, 4);
    // No index is stored here, so the count is 0, an even tournament, where row 3 pays 24000.
    EXPECT_EQ(MailInbox::mails[0].coins, 24000);
}
