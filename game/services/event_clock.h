#pragma once
// The clock of a timed event: its end time is stored as a double of the seconds count (secondsNow) and
// read back as outside input, and its time left counts only while it lies inside one window.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/settings_store.h"
#include "game/services/game_clock.h"

// The stored end time truncated to 32 bits; a value that is not a number reads 0 and one beyond the
// 32-bit range reads as the nearest bound.
inline int32_t readStoredEndTime(const std::string& key) {
    const double v = engine::SettingsStore::instance().getDouble(key, 0.0);
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// end - now when it lies in 1 .. limit - 1, else -1.
inline int secondsLeftBefore(int32_t end, int limit) {
    const int64_t d = static_cast<int64_t>(end) - secondsNow();
    return d > 0 && d < limit ? static_cast<int>(d) : -1;
}

// The cached end of an event: read from the store on first use (-1 means not read yet), then kept.
inline int32_t cachedEndTime(int32_t& endTime, const char* key) {
    if (endTime == -1) endTime = readStoredEndTime(key);
    return endTime;
}

// The time left of an event whose window lasts window seconds: end - now when it lies in 1..window,
// else -1, so that an end further ahead than one window (a clock set back) reads as closed.
inline int windowSecondsLeft(int32_t& endTime, const char* key, int window) {
    return secondsLeftBefore(cachedEndTime(endTime, key), window + 1);
}

// Opens a window of duration seconds from now: the cache and the stored end get the same value.
inline int32_t openEventWindow(int32_t& endTime, const std::string& key, int duration) {
    const int64_t end = static_cast<int64_t>(secondsNow()) + duration;
    endTime = static_cast<int32_t>(end > INT32_MAX ? INT32_MAX : end);
    engine::SettingsStore::instance().setDouble(key, static_cast<double>(endTime));
    return endTime;
}

// True when the stored last-shown time is 0 (never) or lies more than interval seconds before now.
inline bool shownLongerAgoThan(const char* key, int interval) {
    const int last = engine::SettingsStore::instance().getInt(key, 0);
    return last == 0 || static_cast<int64_t>(secondsNow()) - last > interval;
}

inline void storeShownNow(const char* key) { engine::SettingsStore::instance().setInt(key, secondsNow()); }

// The auto-popup gate of a timed event: the window opened at most freshSeconds - 1 s ago (every
// event opens itself once right after the schedule started it), or it is open (end - now in
// 1..window) and extra holds; then the last showing must lie more than interval seconds back.
// freshSeconds 0: no such rule.
inline bool eventAutoShowGate(int32_t end, int window, int freshSeconds, bool extra, const char* shownKey,
                              int interval) {
    const int64_t d = static_cast<int64_t>(end) - secondsNow();
    const bool fresh = freshSeconds > 0 && d >= window - freshSeconds + 1 && d <= window;
    const bool open = d > 0 && d <= window;
    return (fresh || (open && extra)) && shownLongerAgoThan(shownKey, interval);
}
