/*
 * Keeps the counters in a function-local static, so the table exists from the first call, however
 * early an entry is added.
 */
#include "game/puzzle/level_bar_counters.h"

#include <algorithm>

namespace {
std::vector<LevelBarCounter>& table() {
    static std::vector<LevelBarCounter> counters;
    return counters;
}
}  // namespace

void addLevelBarCounter(const LevelBarCounter& counter) {
    auto& t = table();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const LevelBarCounter& c) { return c.nodeNameId == counter.nodeNameId; }),
            t.end());
    // Among equal places the newcomer goes last: adding place 2 to 1, 2, 3 puts it just before the
    // 3.
    t.insert(std::upper_bound(t.begin(), t.end(), counter,
                              [](const LevelBarCounter& a, const LevelBarCounter& b) { return a.place < b.place; }),
             counter);
}

const std::vector<LevelBarCounter>& levelBarCounters() { return table(); }

void clearLevelBarCounters() { table().clear(); }
