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
