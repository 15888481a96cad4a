/*
 * Checks the clock functions against a wall clock pinned to chosen local times, and the
 * remaining-time texts and stored values against fixed inputs. A test sets the pin first and then
 * reads, since the functions take no time argument and look at the clock themselves. The expected
 * second counts follow the game's own calendar, in which a year has 366 days and the result wraps
 * to 32 bits.
 */
#include <string>

#include "engine/seams.h"
#include "game/services/game_clock.h"
#include "game/services/stored_settings.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;

namespace {

class GameClockTest : public ServicesTest {};

// Month and day count from 1, as on a calendar.
struct Instant {
    int year, month, day, hour, minute, second;
};

// The pin stays in place after the return, so a test can call this for its effect alone and then
// read the clock again.
int32_t nowAt(const Instant& t) {
    engine::WallClock::setFixed(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return secondsNow();
}

// The count is (years since 2000 * 366 + day of the year from 0) * 86400 plus the seconds of the
// day. June 15 has 151 days of earlier months and 14 of its own before it, hence 165, and the
// result is 836481600.
TEST_F(GameClockTest, SecondsNowCountsEveryYearAs366Days) {
    // 2026-06-15 12:00:00 is day 165 of year 26 since 2000.
    EXPECT_EQ(nowAt({2026, 6, 15, 12, 0, 0}), (26 * 366 + 165) * 86400 + 12 * 3600);
    EXPECT_EQ(nowAt({2000, 1, 1, 0, 0, 0}), 0);
    // A pinned clock moves with simulated time.
    nowAt({2026, 6, 15, 12, 0, 0});
    int32_t before = secondsNow();
    advance(2.0);
    EXPECT_EQ(secondsNow() - before, 2);
}

// A common year ends on day 364, so day 365 of its 366 is jumped: one second plus 86400 gives
// 86401. In a leap year day 365 exists and the step is 1. The year 2100 is divisible by 100 but
// not by 400, so it is a common one.
TEST_F(GameClockTest, NewYearStepSkipsADayOnlyAfterANonLeapYear) {
    struct Case {
        int year;  // the year that ends
        int32_t step;
    } cases[] = {{2026, 86401}, {2023, 86401}, {2100, 86401}, {2024, 1}, {2000, 1}};
    for (const Case& c : cases) {
        int32_t evening = nowAt({c.year, 12, 31, 23, 59, 59});
        int32_t midnight = nowAt({c.year + 1, 1, 1, 0, 0, 0});
        // Unsigned difference: the count wraps in 32 bits in the far years.
        EXPECT_EQ(static_cast<uint32_t>(midnight) - static_cast<uint32_t>(evening), static_cast<uint32_t>(c.step))
            << "New Year after " << c.year;
    }
}

TEST_F(GameClockTest, SecondsNowWrapsIn32Bits) {
    // 2068 is the first year whose count passes 2^31: it reads negative, as the stored form does.
    uint64_t wide = (68ull * 366 + 0) * 86400;
    // The unsigned cast keeps the low 32 bits of 2150323200, and the signed one reads them as
    // -2144644096.
    EXPECT_EQ(nowAt({2068, 1, 1, 0, 0, 0}), static_cast<int32_t>(static_cast<uint32_t>(wide)));
    EXPECT_LT(nowAt({2068, 1, 1, 0, 0, 0}), 0);
}

// The day of the year counts from 0, unlike month and day: February 10 is 31 + 9 = 40, and the
// last day of a leap year is 365. The month length follows the pinned year, 29 in February 2000
// and 28 in February 2100.
TEST_F(GameClockTest, CalendarFunctionsReadThePinnedLocalTime) {
    struct Case {
        Instant at;
        int dayOfYear, daysInMonth;
    } cases[] = {
        {{2026, 6, 15, 12, 0, 0}, 165, 30},
        {{2000, 2, 10, 1, 2, 3}, 40, 29},
        {{2100, 2, 28, 23, 59, 58}, 58, 28},
        {{2024, 12, 31, 7, 8, 9}, 365, 31},
        {{2025, 4, 1, 0, 0, 0}, 90, 30},
    };
    for (const Case& c : cases) {
        engine::WallClock::setFixed(c.at.year, c.at.month, c.at.day, c.at.hour, c.at.minute, c.at.second);
        // Names the failing row by its date, such as 20260615.
        SCOPED_TRACE(c.at.year * 10000 + c.at.month * 100 + c.at.day);
        EXPECT_EQ(currentYear(), c.at.year);
        EXPECT_EQ(currentMonth(), c.at.month);
        EXPECT_EQ(dayOfMonth(), c.at.day);
        EXPECT_EQ(currentHour(), c.at.hour);
        EXPECT_EQ(currentMinute(), c.at.minute);
        EXPECT_EQ(currentSecond(), c.at.second);
        EXPECT_EQ(dayOfYear(), c.dayOfYear);
        EXPECT_EQ(daysInMonth(), c.daysInMonth);
    }
}

// The countdown has hours in every case and puts whole days in front once there are some. The
// short clock drops the days entirely, and the hours too when they are 0: 86430 is one day and 30
// seconds, so it reads 1d 00:00:30 in one and 00:30 in the other.
TEST_F(GameClockTest, RemainingTimeTexts) {
    struct Case {
        int seconds;
        const char* countdown;
        const char* clockShort;
    } cases[] = {
        {0, "00:00:00", "00:00"},
        {59, "00:00:59", "00:59"},
        {3599, "00:59:59", "59:59"},
        {3600, "01:00:00", "01:00:00"},
        {3725, "01:02:05", "01:02:05"},
        {35999, "09:59:59", "09:59:59"},
        {36000, "10:00:00", "10:00:00"},
        {86399, "23:59:59", "23:59:59"},
        {86400, "1d 00:00:00", "00:00"},
        {86430, "1d 00:00:30", "00:30"},
        {90061, "1d 01:01:01", "01:01:01"},
        {10 * 86400 + 3599, "10d 00:59:59", "59:59"},
        // A feature reports -1 once it is over; that must not print a negative field.
        {-1, "00:00:00", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatCountdown(c.seconds), c.countdown) << c.seconds;
        EXPECT_EQ(formatClockShort(c.seconds), c.clockShort) << c.seconds;
    }
}

// The default counts only until something is stored: the stored false wins over the default true.
TEST_F(GameClockTest, StoredWrappersReadDefaultsAndWhatWasWritten) {
    EXPECT_EQ(readStoredInt("goldCount", 7), 7);
    EXPECT_TRUE(readStoredBool("hasRun", true));
    writeStoredInt("goldCount", 1200);
    writeStoredBool("hasRun", false);
    EXPECT_EQ(readStoredInt("goldCount", 7), 1200);
    EXPECT_FALSE(readStoredBool("hasRun", true));
    // An end time that was never stored reads 0.0: not running.
    EXPECT_EQ(engine::SettingsStore::instance().getDouble("piggy_endtime", 0.0), 0.0);
}

}  // namespace
