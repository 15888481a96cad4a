#include "game/minigames/scene_jackpot_drop.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/event_clock.h"

int32_t SceneJackpotDrop::endTime = -1;

void SceneJackpotDrop::addFreeDrops(int n) {
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(freeDrops()) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(kFreeDropsKey, static_cast<int>(next));
}

int SceneJackpotDrop::freeDrops() { return engine::SettingsStore::instance().getIntInRange(kFreeDropsKey, 0, 0, INT_MAX); }

int SceneJackpotDrop::ticketCount() {
    // More than five is a count the rules cap, not a broken value: capped without a warning.
    return std::min(engine::SettingsStore::instance().getIntInRange(kTicketKey, 0, 0, INT_MAX), kTicketsForDrop);
}

void SceneJackpotDrop::addTickets(int n) {
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticketCount()) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(kTicketKey, static_cast<int>(next));
}

bool SceneJackpotDrop::convertTickets() {
    const int tickets = ticketCount();
    if (tickets < kTicketsForDrop) return false;
    addFreeDrops(1);
    addTickets(-tickets);
    TC_INFO("jackpot: five tickets made a free drop, %d held", freeDrops());
    return true;
}

int SceneJackpotDrop::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

bool SceneJackpotDrop::shouldAutoShow() {
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, 0, freeDrops() > 1, kShownKey,
                             kShowIntervalSeconds);
}

void SceneJackpotDrop::markShown() { storeShownNow(kShownKey); }
