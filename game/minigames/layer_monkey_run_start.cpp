#include "game/minigames/layer_monkey_run_start.h"

#include <algorithm>
#include <climits>

#include "engine/settings_store.h"
#include "game/minigames/event_clock.h"

int32_t LayerMonkeyRunStart::endTime = -1;

int LayerMonkeyRunStart::secondsLeft() {
    if (endTime == -1) endTime = readStoredEndTime(kEndTimeKey);
    return secondsLeftBefore(endTime, kWindowSeconds + 1);
}

int LayerMonkeyRunStart::tickets() { return std::max(0, engine::SettingsStore::instance().getInt(kTicketKey, kStartTickets)); }

void LayerMonkeyRunStart::addTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(tickets()) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(kTicketKey, static_cast<int>(next));
}
