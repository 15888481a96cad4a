#include "game/minigames/layer_wish_wheel.h"

#include <algorithm>
#include <climits>

#include "engine/settings_store.h"
#include "game/minigames/event_clock.h"

int32_t LayerWishWheel::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
}  // namespace

int LayerWishWheel::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

int LayerWishWheel::ticketCount() { return std::max(0, store().getInt(kTicketKey, kStartTickets)); }

void LayerWishWheel::addTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticketCount()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

int LayerWishWheel::prizePercent() { return std::max(kLowestPercent, store().getInt(kPercentKey, kLowestPercent)); }

void LayerWishWheel::setPrizePercent(int percent) { store().setInt(kPercentKey, percent); }

void LayerWishWheel::resetProgress() {
    store().setInt(kSpinTimesKey, 0);
    store().setInt(kPercentKey, kLowestPercent);
    store().setInt(kTicketKey, kStartTickets);
}
