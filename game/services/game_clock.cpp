/*
 * Turns the local wall clock into one signed second count and into calendar fields, and turns
 * second counts into display text. Each clock function takes its own fresh reading, so two calls
 * in a row can fall on either side of a minute or a midnight.
 */
#include "game/services/game_clock.h"

#include <cstdio>
#include <ctime>

#include "engine/seams.h"

int32_t secondsNow() {
    std::tm t = engine::WallClock::localNow();
    // Unsigned arithmetic wraps without undefined behaviour; the result is read back as signed.
    uint32_t years = static_cast<uint32_t>(t.tm_year) - 100u;
    // With tm_yday counting from 0, 1 March 2023 gives 23 * 366 + 59 = 8477 days.
    uint32_t days = years * 366u + static_cast<uint32_t>(t.tm_yday);
    uint32_t now = days * 86400u + static_cast<uint32_t>(t.tm_hour) * 3600u +
                   static_cast<uint32_t>(t.tm_min) * 60u + static_cast<uint32_t>(t.tm_sec);
    // The count passes INT32_MAX late in 2067 and turns negative from there.
    return static_cast<int32_t>(now);
}

int currentYear() { return engine::WallClock::localNow().tm_year + 1900; }
int currentMonth() { return engine::WallClock::localNow().tm_mon + 1; }
int dayOfMonth() { return engine::WallClock::localNow().tm_mday; }
int dayOfYear() { return engine::WallClock::localNow().tm_yday; }
int currentHour() { return engine::WallClock::localNow().tm_hour; }
int currentMinute() { return engine::WallClock::localNow().tm_min; }
int currentSecond() { return engine::WallClock::localNow().tm_sec; }

namespace {
int monthLength(int year, int month) {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
        default: return 30;
    }
}
}  // namespace

int daysInMonth() {
    // Year and month come from one reading, so a New Year between two calls cannot mix them.
    std::tm t = engine::WallClock::localNow();
    return monthLength(t.tm_year + 1900, t.tm_mon + 1);
}

std::string formatCountdown(int seconds) {
    int t = seconds < 0 ? 0 : seconds;
    char buf[48];
    // 90061 s leaves a rest of 3661 and reads "1d 01:01:01".
    int rest = t % 86400;
    if (t >= 86400)
        std::snprintf(buf, sizeof buf, "%dd %02d:%02d:%02d", t / 86400, rest / 3600, rest % 3600 / 60, rest % 60);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", rest / 3600, rest % 3600 / 60, rest % 60);
    return buf;
}

std::string formatClockShort(int seconds) {
    // Whole days are dropped without a trace: 90061 reads "01:01:01" and 86400 reads "00:00".
    int rest = (seconds < 0 ? 0 : seconds) % 86400;
    char buf[16];
    if (rest < 3600)
        std::snprintf(buf, sizeof buf, "%02d:%02d", rest / 60, rest % 60);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", rest / 3600, rest % 3600 / 60, rest % 60);
    return buf;
}
