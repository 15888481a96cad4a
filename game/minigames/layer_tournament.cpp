#include "game/minigames/layer_tournament.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/settings_store.h"
#include "game/minigames/event_clock.h"

int32_t LayerTournament::endTime = -1;

int LayerTournament::secondsLeft() {
    if (endTime == -1) endTime = readStoredEndTime(kEndTimeKey);
    return secondsLeftBefore(endTime, kWindowSeconds + 1);
}

void LayerTournament::addUserStars(int n) {
    if (secondsLeft() < 1) return;
    const int64_t sum = static_cast<int64_t>(playerStars()) + n;
    engine::SettingsStore::instance().setInt(kUserStarKey, static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX)));
}

int LayerTournament::playerStars() {
    return std::max(0, engine::SettingsStore::instance().getInt(kUserStarKey, 0));
}
