/*
 * Drives the daily reward calendar from its stored settings up to the map that opens it. The rule
 * tests fix the clock, write or save a claim and read back which calendar day is due. The screen
 * tests tap the real buttons and step time through rain, plant growth and flying rewards, checking
 * wallet, inventory and journal as they go. The map tests let the chain of popups open the
 * calendar and go on once it posts "check_show_layer". All of them share the settings store, the
 * fixed clock and the static hasShow flag, so date, store and flag are set before a calendar is
 * opened.
 */
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/reward_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::DiskCopy;
using tilecore::testing::EngineTest;
using tilecore::testing::readDatabase;
using tilecore::testing::timesPlayed;

namespace {

using tilecore::testing::PostCounter;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// The calendar's title as it shows a text: on three lines.
std::string titleText(int id) { return breakLongString(getStringById(id), 3); }

// The boosters a claim can give (items 3 and 4), together.
int boosters() { return ItemInventory::count(kItemLightning) + ItemInventory::count(kItemPreLevel4); }

class DailyRewardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Level 7 lies above the limit of level 4, so in tests that keep it only the date and the
        // run decide whether the calendar opens.
        LevelStore::setCurrentLevel(7);
    }

    // Noon of the day of the year (0..365) of year.
    static void setDay(int year, int day) {
        // Lengths for a common year; the loop below adds February's extra day itself.
        static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        int month = 0;
        int rest = day;
        // Whole months are taken off while the rest still fills one. Day 100 of 2026 leaves 69,
        // 41, then 10 after January to March, so month is 3 and the date April 11. The bound at 11
        // keeps the index inside the table: day 365 of 2028 ends as December 31. Day 365 is valid
        // in a leap year only.
        while (month < 11 && rest >= kMonthDays[month] + (month == 1 && leap ? 1 : 0)) {
            rest -= kMonthDays[month] + (month == 1 && leap ? 1 : 0);
            ++month;
        }
        // month and rest count from 0 here, while the clock takes a month and a day counted from
        // 1.
        engine::WallClock::setFixed(year, month + 1, rest + 1, 12, 0, 0);
        // The date is read back through the functions the calendar code relies on, so a slip in
        // the sums above shows here and not as a puzzling reward. A failed ASSERT leaves only this
        // helper; the test that called it runs on.
        ASSERT_EQ(dayOfYear(), day);
        ASSERT_EQ(currentYear(), year);
    }
    // A new run of the app: the calendar may open once more.
    static void newRun() { LayerDailyReward::hasShow = false; }

    // Adds the calendar to the running scene without asking shouldShow, so a test can build one in
    // any state. The check is an EXPECT because ASSERT needs a function returning void; callers
    // have to cope with null.
    LayerDailyReward* open() {
        LayerDailyReward* calendar = LayerDailyReward::create();
        EXPECT_NE(calendar, nullptr);
        if (calendar) scene()->addChild(calendar);
        return calendar;
    }
    // Sends a touch through the director at the button's place instead of calling its handler, so
    // what the player could really hit counts. A null button gives false.
    static bool tap(engine::Widget* button) {
        return button && engine::Director::instance().tap(button->worldPosition());
    }
    // Opens the calendar, claims and lets the whole sequence run; the day claimed, or -1.
    int claimThroughTheScreen() {
        // The Ref keeps the calendar alive after it has left its parent, so getParent() and
        // claimedDay() below still read a live object.
        engine::Ref<LayerDailyReward> calendar = open();
        if (!calendar) return -1;
        advance(0.5);
        EXPECT_TRUE(tap(calendar->claimButton()));
        // Rain, tip, jump and wait take about 5.4 s; the remaining time is for the flights and the
        // last band.
        advance(9.0);
        EXPECT_EQ(calendar->getParent(), nullptr) << "the calendar closes after the last band";
        return calendar->claimedDay();
    }
};

// --- the rules

TEST_F(DailyRewardTest, DaysInARowGrowTheCalendarAndAGapRestartsIt) {
    // One claim in a series; claims of a case follow each other in the same store, so each
    // expected day depends on those before it.
    struct Claim {
        int year;
        int day;
        int calendarDay;  // the day due, 0..6
    };
    // Only the next day number within the same year continues the calendar. Day 102 followed by
    // 104 restarts at 0, and so does day 101 of 2027 after day 100 of 2026. Day 365 of 2028 still
    // follows 364, but day 0 of 2029 starts again at 0. After index 6 the next day wraps to 0.
    struct Case {
        const char* what;
        std::vector<Claim> claims;
    } cases[] = {
        {"first run, then two days in a row", {{2026, 100, 0}, {2026, 101, 1}, {2026, 102, 2}}},
        {"a missed day", {{2026, 100, 0}, {2026, 101, 1}, {2026, 102, 2}, {2026, 104, 0}}},
        {"the turn of a leap year", {{2028, 364, 0}, {2028, 365, 1}, {2029, 0, 0}, {2029, 1, 1}}},
        {"the turn of a common year", {{2026, 364, 0}, {2027, 0, 0}}},
        {"a day of the next year one day on", {{2026, 100, 0}, {2027, 101, 0}}},
        {"the day after the seventh",
         {{2026, 200, 0}, {2026, 201, 1}, {2026, 202, 2}, {2026, 203, 3}, {2026, 204, 4}, {2026, 205, 5},
          {2026, 206, 6}, {2026, 207, 0}, {2026, 208, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty store for each case, so its first claim is due at index 0 and no series runs
        // into the next.
        store().useMemory();
        for (const Claim& claim : c.claims) {
            SCOPED_TRACE(claim.day);
            setDay(claim.year, claim.day);
            EXPECT_FALSE(LayerDailyReward::isClaimedToday());
            EXPECT_EQ(LayerDailyReward::currentDayIndex(), claim.calendarDay);
            // Before this call currentDayIndex() gives the day due, after it the day just claimed.
            // Both are the same number, so a calendar redrawn after its claim doesn't jump one day
            // ahead.
            LayerDailyReward::saveClaim();
            EXPECT_TRUE(LayerDailyReward::isClaimedToday());
            EXPECT_EQ(LayerDailyReward::currentDayIndex(), claim.calendarDay) << "the day claimed today";
            EXPECT_EQ(store().getInt(LayerDailyReward::kYearKey, -1), claim.year);
        }
    }
}

TEST_F(DailyRewardTest, TheCalendarOpensAboveLevelFourOncePerRunWhileTodayIsUnclaimed) {
    // Each condition is turned off alone against the row that opens: level 4 against level 5, then
    // today claimed, then already shown in this run. Level 300 shows that there is no upper limit
    // near.
    struct Case {
        int level;
        bool claimedToday;
        bool shownThisRun;
        bool opens;
    } cases[] = {
        {4, false, false, false}, {5, false, false, true}, {5, true, false, false},
        {5, false, true, false},  {300, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The store is emptied before the level and the claim go in, so no row inherits the claim
        // of an earlier one.
        store().useMemory();
        LevelStore::setCurrentLevel(c.level);
        // The claim is stored under the date the clock gives now, the same date shouldShow()
        // compares it with.
        if (c.claimedToday) LayerDailyReward::saveClaim();
        LayerDailyReward::hasShow = c.shownThisRun;
        EXPECT_EQ(LayerDailyReward::shouldShow(), c.opens);
    }
    newRun();
    LevelStore::setCurrentLevel(9);
    ASSERT_TRUE(LayerDailyReward::shouldShow());
    // Opening alone uses up the run: nothing is claimed or closed here, and shouldShow() is false
    // all the same.
    engine::Ref<LayerDailyReward> calendar = open();
    EXPECT_FALSE(LayerDailyReward::shouldShow()) << "built once per run";
}

// A claim stored before the year was kept reads by the day alone: on that day it counts as today's.
TEST_F(DailyRewardTest, AClaimStoredWithoutItsYearReadsByTheDay) {
    setDay(2026, 120);
    store().setInt(LayerDailyReward::kDayKey, 120);
    // Day and index are stored but the year key is not, so the year can't be compared.
    store().setInt(LayerDailyReward::kIndexKey, 2);
    EXPECT_TRUE(LayerDailyReward::isClaimedToday());
    EXPECT_FALSE(LayerDailyReward::shouldShow());
    EXPECT_EQ(LayerDailyReward::currentDayIndex(), 2);
    // One day on, the claim without a year still counts as yesterday's, so index 2 leads to 3 and
    // the player's series isn't lost.
    setDay(2026, 121);
    EXPECT_EQ(LayerDailyReward::currentDayIndex(), 3);
}

TEST_F(DailyRewardTest, ABrokenStoredDayStartsAtDayOneOrIsClamped) {
    // An index claimed today is clamped into 0..6, so 42 reads as 6 and -9 as 0. After a claim of
    // yesterday, an index without a valid next day starts again at 0. The last row is no damage
    // but the usual wrap after the seventh day.
    struct Case {
        int storedIndex;
        bool yesterday;
        int due;
    } cases[] = {{42, true, 0}, {42, false, 6}, {-9, true, 0}, {-9, false, 0}, {6, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedIndex);
        store().useMemory();
        setDay(2026, 50);
        // Day 49 makes the code work out the next index, day 50 makes it show the stored one; the
        // two paths treat 42 differently.
        store().setInt(LayerDailyReward::kDayKey, c.yesterday ? 49 : 50);
        store().setInt(LayerDailyReward::kYearKey, 2026);
        store().setInt(LayerDailyReward::kIndexKey, c.storedIndex);
        EXPECT_EQ(LayerDailyReward::currentDayIndex(), c.due);
    }
}

// The phone's date moved back and forth within one real day: the claim of the real day holds on every
// earlier date (of this year or an earlier one), so it pays once; the next real day goes on from it.
TEST_F(DailyRewardTest, MovingTheDateBackAndForthWithinOneRealDayPaysOneClaim) {
    setDay(2026, 150);
    const int gold = CoinWallet::balance();
    ASSERT_EQ(claimThroughTheScreen(), 0);
    // Dates before the claim and the claim's own date take turns. 2025/364 has a higher day number
    // than the claim on day 150, so comparing days without the year would take it for a later
    // date.
    struct Date {
        int year;
        int day;
    } moves[] = {{2026, 149}, {2026, 150}, {2026, 100}, {2026, 150}, {2025, 200}, {2025, 364}, {2026, 0}, {2026, 150}};
    for (const Date& d : moves) {
        SCOPED_TRACE(std::to_string(d.year) + "/" + std::to_string(d.day));
        newRun();
        setDay(d.year, d.day);
        EXPECT_TRUE(LayerDailyReward::isClaimedToday());
        EXPECT_FALSE(LayerDailyReward::shouldShow());
        EXPECT_EQ(LayerDailyReward::currentDayIndex(), 0) << "the calendar shows the day claimed";
    }
    EXPECT_EQ(CoinWallet::balance(), gold + 2000);
    newRun();
    // The moves above saved nothing, so the stored claim is still day 150 with index 0 and day 151
    // gives index 1, worth 2500 coins.
    setDay(2026, 151);
    EXPECT_EQ(claimThroughTheScreen(), 1) << "the next real day is the second calendar day";
    EXPECT_EQ(CoinWallet::balance(), gold + 2000 + 2500);
}

// The largest stored day is no day of the year: it counts as no claim, with one warning, and the next
// day is never worked out from it.
TEST_F(DailyRewardTest, ADamagedStoredDayCountsAsNoClaim) {
    // 366 is one past the last day index of a leap year. INT_MAX has no next day within int, so
    // adding one to it before the range check would overflow.
    for (int stored : {INT_MAX, 366, -2, INT_MIN}) {
        SCOPED_TRACE(stored);
        store().useMemory();
        LevelStore::setCurrentLevel(7);
        newRun();
        // The flag limits the warning to one and is static, so it is cleared for each value;
        // otherwise only the first value would be logged.
        LayerDailyReward::dayWarned = false;
        // Warnings are compared as a difference, so those of earlier rounds don't count.
        const int before = tilecore::testing::warningsAbout("daily reward: stored day");
        setDay(2026, 100);
        store().setInt(LayerDailyReward::kDayKey, stored);
        store().setInt(LayerDailyReward::kYearKey, 2026);
        store().setInt(LayerDailyReward::kIndexKey, 3);
        EXPECT_FALSE(LayerDailyReward::isClaimedToday());
        EXPECT_TRUE(LayerDailyReward::shouldShow());
        EXPECT_EQ(LayerDailyReward::currentDayIndex(), 0);
        // The three calls above each depend on the stored day, yet together they log one line.
        EXPECT_EQ(tilecore::testing::warningsAbout("daily reward: stored day"), before + 1) << "logged once";
        EXPECT_EQ(claimThroughTheScreen(), 0);
        // The claim overwrites the damaged day, so the store is whole again from here on. The
        // stored index 3 played no part, as the claim was made at index 0.
        EXPECT_EQ(store().getInt(LayerDailyReward::kDayKey, -1), 100);
    }
}

// --- the screen

TEST_F(DailyRewardTest, SevenDaysPayTheirRewardsAndTheEighthIsDayOneAgain) {
    // Lives outside the loop, so the posts of all days add up and the count after day d must be d
    // + 1.
    PostCounter closed("check_show_layer");
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        setDay(2026, 100 + d);
        newRun();
        const int gold = CoinWallet::balance();
        const int owned = boosters();
        // The eighth round has d = 7, which gives 0 again: the first day's reward.
        const int due = d % 7;
        {
            // This calendar is only looked at. The scope drops it before claimThroughTheScreen()
            // opens a second one for the same day.
            engine::Ref<LayerDailyReward> calendar = open();
            ASSERT_TRUE(calendar);
            // A cell shows one of three looks: claimed before the due day, due on it, plain after
            // it. With due = 2, cells 0 and 1 are claimed, cell 2 is due and carries the marker,
            // and cells 3 to 6 are plain.
            for (int i = 0; i < LayerDailyReward::kDays; ++i) {
                engine::Node* cell = calendar->cell(i);
                EXPECT_EQ(cell->getChildByName(getNameTableString(LayerDailyReward::kTodayMarkerId))->isVisible(), i == due);
                EXPECT_EQ(cell->getChildByName(getNameTableString(LayerDailyReward::kClaimedLookId))->isVisible(), i < due);
                EXPECT_EQ(cell->getChildByName(getNameTableString(LayerDailyReward::kDueLookId))->isVisible(), i == due);
                EXPECT_EQ(cell->getChildByName(getNameTableString(LayerDailyReward::kPlainLookId))->isVisible(), i > due);
            }
            EXPECT_EQ(calendar->title()->getString(), titleText(105));
            EXPECT_TRUE(calendar->claimButton()->isVisible());
            EXPECT_FALSE(calendar->closeButton()->isVisible());
            EXPECT_EQ(calendar->plant()->getCurrentAnimationName(), LayerDailyReward::idleAnimation(due));
            // Taken away without a claim or its own closing, it must not post "check_show_layer";
            // the count of d + 1 below would be too high otherwise.
            calendar->removeFromParent();
        }
        EXPECT_EQ(claimThroughTheScreen(), due);
        // From 2000 coins on the first day to 2000 + 500 * 6 = 5000 on the seventh.
        const int coins = 2000 + 500 * due;
        EXPECT_EQ(CoinWallet::balance(), gold + coins);
        // Indexes 0 to 2 give no booster, 3 to 5 give one and 6 gives two. Either kind may come,
        // so only the sum of both can be checked.
        EXPECT_EQ(boosters(), owned + (due < 3 ? 0 : due < 6 ? 1 : 2));
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(closed.count, d + 1) << "each calendar lets the chain go on once";
        EXPECT_TRUE(LayerDailyReward::isClaimedToday());
    }
}

TEST_F(DailyRewardTest, TheClaimRainsGrowsThePlantAndShowsTheClaimedCalendar) {
    setDay(2026, 10);
    // A claim of yesterday at index 5 makes the seventh day due at once, the one day with coins
    // and two boosters.
    store().setInt(LayerDailyReward::kDayKey, 9);
    store().setInt(LayerDailyReward::kYearKey, 2026);
    store().setInt(LayerDailyReward::kIndexKey, 5);
    engine::Ref<LayerDailyReward> calendar = open();
    advance(0.5);
    ASSERT_TRUE(tap(calendar->claimButton()));
    EXPECT_EQ(calendar->claimedDay(), 6);
    // The claim has to be stored before any animation runs, or leaving the app during the rain
    // would let the same day be claimed again.
    EXPECT_TRUE(LayerDailyReward::isClaimedToday()) << "stored in the frame of the press";
    EXPECT_FALSE(calendar->claimButton()->isEnabled());
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_NE(calendar->plantHolder()->getChildByName(LayerDailyReward::kRainName), nullptr);
    // Just past the 2.2 s of rain, so the rain node is gone and the growth animation has begun.
    advance(2.25);
    EXPECT_EQ(calendar->plantHolder()->getChildByName(LayerDailyReward::kRainName), nullptr);
    EXPECT_EQ(calendar->plant()->getCurrentAnimationName(), "plant7_8");
    EXPECT_EQ(calendar->title()->getString(), titleText(107));
    // About 4.15 s after the press the growth has ended and the plant stands in its seventh look.
    advance(1.9);
    EXPECT_EQ(calendar->plant()->getCurrentAnimationName(), "plant7");
    // The reveal: the coins band, then both boosters.
    advance(1.4);
    // Band 0 holds the coins and the boosters follow, so band 2 exists only on a day with two of
    // them.
    ASSERT_NE(calendar->band(0), nullptr);
    ASSERT_NE(calendar->band(2), nullptr);
    EXPECT_TRUE(calendar->closeButton()->isVisible()) << "redrawn as claimed";
    EXPECT_FALSE(calendar->claimButton()->isVisible());
    // Both boosters may be of the same kind, so each is checked by itself.
    for (int i = 0; i < 2; ++i) {
        const GameItem b = calendar->booster(i);
        EXPECT_TRUE(b == kItemLightning || b == kItemPreLevel4) << b;
    }
}

TEST_F(DailyRewardTest, ADoubleTapPaysOnce) {
    const int gold = CoinWallet::balance();
    engine::Ref<LayerDailyReward> calendar = open();
    advance(0.5);
    ASSERT_TRUE(tap(calendar->claimButton()));
    // One more tap in the same frame and one in the next, before the sequence has got anywhere.
    tap(calendar->claimButton());
    frame();
    tap(calendar->claimButton());
    // The sequence enables the button again once the plant has grown.
    advance(4.2);
    EXPECT_TRUE(calendar->claimButton()->isEnabled());
    // The button is enabled here, so its disabled state can't be what stops a second payment; the
    // claim itself has to refuse.
    tap(calendar->claimButton());
    advance(6.0);
    EXPECT_EQ(CoinWallet::balance(), gold + 2000);
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);

    // A calendar built again the same day shows today claimed, and its claim pays nothing.
    engine::Ref<LayerDailyReward> again = open();
    EXPECT_FALSE(again->claimButton()->isVisible());
    EXPECT_TRUE(again->closeButton()->isVisible());
    EXPECT_EQ(again->title()->getString(), titleText(107));
    // The hidden button is shown by force so that the tap can reach it. This tries the claim's own
    // check of the stored day, not the layout; claimedDay() stays at -1 because this calendar
    // claimed nothing.
    again->claimButton()->setVisible(true);
    tap(again->claimButton());
    advance(6.0);
    EXPECT_EQ(again->claimedDay(), -1);
    EXPECT_EQ(CoinWallet::balance(), gold + 2000);
}

TEST_F(DailyRewardTest, AClaimOnTheSameDayAYearLaterIsANewDay) {
    setDay(2026, 180);
    const int gold = CoinWallet::balance();
    EXPECT_EQ(claimThroughTheScreen(), 0);
    newRun();
    setDay(2026, 181);
    EXPECT_EQ(claimThroughTheScreen(), 1);
    // A year on, the same date: not today's claim of last year.
    newRun();
    // The stored claim has the same day number, 181, so only the stored year tells the two dates
    // apart.
    setDay(2027, 181);
    EXPECT_FALSE(LayerDailyReward::isClaimedToday());
    EXPECT_TRUE(LayerDailyReward::shouldShow());
    EXPECT_EQ(claimThroughTheScreen(), 0) << "a year is a gap: day 1 again";
    // First day, second day and first day again: 2000 + 2500 + 2000.
    EXPECT_EQ(CoinWallet::balance(), gold + 2000 + 2500 + 2000);
}

// The close button shows once claimed, during the reveal: the rewards still fly or are credited as the
// calendar goes, and the chain goes on once.
TEST_F(DailyRewardTest, TheCloseButtonDuringTheRevealPaysEverythingAndLetsTheChainGoOnOnce) {
    setDay(2026, 10);
    store().setInt(LayerDailyReward::kDayKey, 9);
    store().setInt(LayerDailyReward::kYearKey, 2026);
    store().setInt(LayerDailyReward::kIndexKey, 5);
    PostCounter closed("check_show_layer");
    const int gold = CoinWallet::balance();
    const int owned = boosters();
    engine::Ref<LayerDailyReward> calendar = open();
    advance(0.5);
    ASSERT_TRUE(tap(calendar->claimButton()));
    // Late enough for the claimed look with its close button, early enough that the rewards
    // haven't all landed.
    advance(5.5);
    ASSERT_TRUE(calendar->closeButton()->isVisible());
    ASSERT_TRUE(tap(calendar->closeButton()));
    // A second press while it closes must not post a second time; the count of 1 below proves it.
    tap(calendar->closeButton());
    EXPECT_TRUE(calendar->isClosing());
    advance(0.6);
    EXPECT_EQ(calendar->getParent(), nullptr);
    // The test gives up its hold before the last rewards are due, so their payment can't rest on
    // the test keeping the calendar alive.
    calendar.reset();
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), gold + 5000);
    EXPECT_EQ(boosters(), owned + 2);
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

// The database after every frame from the claim on, read as the next start reads it after a kill.
TEST_F(DailyRewardTest, AKillBetweenTheClaimAndTheLandingPaysOnce) {
    const std::string path = (assetFolder() / "daily.db").string();
    // A real file is needed here, since the test reads back what has reached the disk and not what
    // the store holds in memory.
    ASSERT_TRUE(store().openDatabase(path));
    setDay(2026, 10);
    store().setInt(LayerDailyReward::kDayKey, 9);
    store().setInt(LayerDailyReward::kYearKey, 2026);
    store().setInt(LayerDailyReward::kIndexKey, 5);
    const int gold = CoinWallet::balance();
    const int owned = boosters();
    engine::Ref<LayerDailyReward> calendar = open();
    advance(0.5);
    ASSERT_TRUE(tap(calendar->claimButton()));
    frame();
    std::vector<std::map<std::string, engine::SettingValue>> disks;
    // Ten seconds at 60 frames each. The copy is taken before the frame is run, so the first one
    // shows the disk one frame after the press.
    for (int f = 0; f < 60 * 10; ++f) {
        disks.push_back(readDatabase(path));
        frame();
    }
    // The run without a kill has to pay in full first; the copies are measured against this sum.
    ASSERT_EQ(CoinWallet::balance(), gold + 5000);
    ASSERT_EQ(boosters(), owned + 2);
    calendar.reset();
    // The live screen goes before the copies are put in place, so nothing of it can still credit
    // coins into them.
    engine::Director::instance().reset();

    int landing = 0;
    for (std::size_t i = 0; i < disks.size(); ++i) {
        SCOPED_TRACE(i);
        store().useBackend(std::make_unique<DiskCopy>(disks[i]));
        const int before = CoinWallet::balance();
        // Counts the copies with part of the coins credited. Without one of these, the loop would
        // only have tried kills before or after the flight.
        if (before > gold && before < gold + 5000) ++landing;
        EXPECT_TRUE(LayerDailyReward::isClaimedToday()) << "the claim is stored with its rewards";
        // Adds what the journal still holds open. The part already credited on disk plus this rest
        // must come to the same sum for each copy.
        RewardJournal::settleAtStartUp();
        ASSERT_EQ(CoinWallet::balance(), gold + 5000) << before << " on disk";
        ASSERT_EQ(boosters(), owned + 2);
        // The first call closed its entries, so a second start finds nothing left to pay.
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
        EXPECT_FALSE(LayerDailyReward::shouldShow()) << "and is not offered again";
    }
    EXPECT_GT(landing, 0) << "some kills came while the coins were landing";
    // The last copy is still in use as the store at this point.
    store().useMemory();
}

// --- on the main map

class DailyRewardMapTest : public DailyRewardTest {
protected:
    void SetUp() override {
        DailyRewardTest::SetUp();
        // Only this step stays in the map's chain, so no other popup can open first or raise
        // showLayerTimes.
        tilecore::testing::keepOnlyChainSteps({7});
        // The five villas are furnished, so the map shows the island build view.
        store().setBool("complete_pet_4", true);
    }
    // kept_ is handed over to hold the map, so the plain pointer returned stays valid until kept_
    // is cleared.
    MainMapScene* enterMap(int from) {
        return tilecore::testing::runMap(from, &kept_);
    }
    // Finds the calendar by its type among the map's direct children; null when there is none, the
    // last one when there are several.
    static LayerDailyReward* calendarOf(MainMapScene* map) {
        LayerDailyReward* found = nullptr;
        for (engine::Node* child : map->getChildren())
            if (auto* c = dynamic_cast<LayerDailyReward*>(child)) found = c;
        return found;
    }
    // Counts them all, since calendarOf() would hide a second calendar.
    static int calendarsOn(MainMapScene* map) {
        int n = 0;
        for (engine::Node* child : map->getChildren()) n += dynamic_cast<LayerDailyReward*>(child) ? 1 : 0;
        return n;
    }
    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(DailyRewardMapTest, TheChainShowsTheCalendarAndGoesOnWhenItCloses) {
    const int gold = CoinWallet::balance();
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    advance(0.6);
    LayerDailyReward* calendar = calendarOf(map);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(MainMapScene::showLayerTimes, 1);
    EXPECT_TRUE(map->isChainActive());
    ASSERT_TRUE(tap(calendar->claimButton()));
    advance(10.0);
    EXPECT_EQ(calendarsOn(map), 0);
    EXPECT_FALSE(map->isChainActive()) << "the chain ran again and found nothing more";
    // Still 1: the pass of the chain after the calendar closed opened nothing.
    EXPECT_EQ(MainMapScene::showLayerTimes, 1);
    EXPECT_EQ(CoinWallet::balance(), gold + 2000);

    // A map entered again in the same run shows no calendar.
    MainMapScene* next = enterMap(kEnterAfterLoss);
    advance(0.6);
    EXPECT_EQ(calendarsOn(next), 0);
}

TEST_F(DailyRewardMapTest, TheChainLeavesTheCalendarClosedAtLevelFourAndWhenTodayIsClaimed) {
    // Each pass has one reason alone: level 4 with today unclaimed, then level 20 with today
    // claimed.
    for (bool claimed : {false, true}) {
        SCOPED_TRACE(claimed);
        store().useMemory();
        // Emptying the store also wiped the flag set in SetUp(), so it is written again before the
        // map is built.
        store().setBool("complete_pet_4", true);
        LevelStore::setCurrentLevel(claimed ? 20 : 4);
        if (claimed) LayerDailyReward::saveClaim();
        MainMapScene* map = enterMap(kEnterAfterLoss);
        advance(0.6);
        EXPECT_EQ(calendarsOn(map), 0);
        EXPECT_EQ(MainMapScene::showLayerTimes, 0);
        engine::Director::instance().reset();
        kept_.clear();
    }
}

// The coins fly from the band to the map's own coin counter.
TEST_F(DailyRewardMapTest, TheCoinsFlyToTheMapsCoinCounter) {
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    advance(0.6);
    LayerDailyReward* calendar = calendarOf(map);
    ASSERT_NE(calendar, nullptr);
    engine::Node* counter = map->iconNode(MainMapScene::kCoinCounterId);
    ASSERT_NE(counter, nullptr);
    // The coins aim 84 units to the left of the counter's origin, taken in the counter's own space
    // and turned into world space to match the coins' positions.
    const engine::Vec2 target = counter->convertToWorldSpace(engine::Vec2(-84, 0));
    ASSERT_TRUE(tap(calendar->claimButton()));
    // Up to the coins' flight (rain 2.2 s, tip 1.2 s, jump and wait 2 s), then until they land.
    advance(5.5);
    // At each credit, the coin that has just landed is the one nearest the counter.
    std::vector<float> nearest;
    // The observer runs during the credit, while the landed coin is still a child of the map.
    // Coins are told from other children by their z-order of 11; best stays at -1 when there is
    // none, and then nothing is recorded.
    engine::NotificationCenter::instance().addObserver(this, "gold_count_change", [&](engine::Object*) {
        float best = -1;
        for (engine::Node* child : map->getChildren()) {
            if (child->getLocalZOrder() != 11) continue;
            const float d = child->worldPosition().distance(target);
            if (best < 0 || d < best) best = d;
        }
        if (best >= 0) nearest.push_back(best);
    });
    advance(2.5);
    // The lambda holds references to locals of this test, so it has to be gone before they are.
    engine::NotificationCenter::instance().removeAllObservers(this);
    // One credit for each coin, so twelve entries also show that the sum is paid in parts and not
    // at once.
    EXPECT_EQ(nearest.size(), 12u) << "the twelve coins of the burst";
    for (float d : nearest) EXPECT_LT(d, 1.0f);
}

}  // namespace
