#include "game/minigames/layer_shell_event.h"

#include <algorithm>
#include <climits>

#include "engine/settings_store.h"
#include "game/services/event_clock.h"

int32_t LayerShellEvent::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
constexpr int kFreshSeconds = 15;
}  // namespace

int LayerShellEvent::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

int LayerShellEvent::ticketCount() {
    return store().getIntInRange(kTicketKey, kTicketsForClimb, 0, kTicketsForClimb);
}

void LayerShellEvent::addTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticketCount()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

int LayerShellEvent::floor() { return store().getIntInRange(kFloorKey, -1, -1, kTopFloor); }

int LayerShellEvent::ghostFloor() { return store().getIntInRange(kGhostFloorKey, -1, -1, kTopFloor); }

bool LayerShellEvent::shouldAutoShow() {
    const bool enoughTickets = store().getInt(kTicketKey, kTicketsForClimb) >= kTicketsForClimb;
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds, enoughTickets,
                             kShownKey, kShowIntervalSeconds);
}

void LayerShellEvent::markShown() { storeShownNow(kShownKey); }

void LayerShellEvent::resetProgress() {
    store().setInt(kTicketKey, 0);
    store().setInt(kFloorKey, -1);
    store().setInt(kGhostFloorKey, -1);
    store().setInt(kTreatKey, 0);
}
