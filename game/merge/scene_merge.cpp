#include "game/merge/scene_merge.h"

#include <cstdint>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/puzzle/level_store.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"

int SceneMerge::secondsLeft() {
    if (LevelStore::currentLevel() < kMinimumLevel) return -1;
    const int64_t end = readStoredEndTime(kEndTimeKey);
    const int64_t now = secondsNow();
    if (end != 0 && now - end < kRestSeconds) {
        if (now >= end) return -1;
        if (end - now <= kWindowSeconds) return static_cast<int>(end - now);
    }
    engine::SettingsStore::instance().setDouble(kEndTimeKey, static_cast<double>(now + kWindowSeconds));
    TC_INFO("merge event: a new window opens until %lld", static_cast<long long>(now + kWindowSeconds));
    resetProgress();
    return kWindowSeconds;
}

// The board, build track, orders, book, storage and chests reset here as they are built; until then
// the event has no progress to clear.
void SceneMerge::resetProgress() {}
