#pragma once
// The game's clock: the "now" second count in which end times are stored, the local calendar, and the
// two texts in which remaining times are shown. All read the local time through the wall-clock seam.
#include <cstdint>
#include <string>

// ((years since 2000) * 366 + day of the year) * 86400 + h * 3600 + m * 60 + s, wrapping in 32 bits:
// every year counts 366 days, so the count skips a day at each New Year after a non-leap year.
int32_t secondsNow();
int currentYear();
int currentMonth();   // 1..12
int dayOfMonth();     // 1..31
int dayOfYear();      // 0..365
int currentHour();    // 0..23
int currentMinute();  // 0..59
int currentSecond();  // 0..59
int daysInMonth();    // of the current month

// "[D]d hh:mm:ss" with the days only from one day on; a negative value reads as 0.
std::string formatCountdown(int seconds);
// "hh:mm:ss" of the value modulo one day, "mm:ss" when that is under an hour; a negative value reads
// as 0.
std::string formatClockShort(int seconds);
