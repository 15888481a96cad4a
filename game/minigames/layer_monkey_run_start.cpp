#include "game/minigames/layer_monkey_run_start.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/services/event_clock.h"

int32_t LayerMonkeyRunStart::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
constexpr int kFreshSeconds = 15;
}  // namespace

int LayerMonkeyRunStart::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

int LayerMonkeyRunStart::tickets() { return store().getIntInRange(kTicketKey, kStartTickets, 0, INT_MAX); }

void LayerMonkeyRunStart::addTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(tickets()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

int LayerMonkeyRunStart::level() { return store().getIntInRange(kLevelKey, 1, 1, LayerMagicPairStart::kLevelCount); }

int LayerMonkeyRunStart::ticketsForLevel() { return LayerMagicPairStart::costOfLevel(level()); }

LayerMagicPairStart::Plays LayerMonkeyRunStart::playsAffordable() { return LayerMagicPairStart::playsAffordable(tickets(), level()); }

bool LayerMonkeyRunStart::shouldAutoShow() {
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds,
                             hasTicketsForLevel(), kShownKey, kShowIntervalSeconds);
}

void LayerMonkeyRunStart::markShown() { storeShownNow(kShownKey); }

void LayerMonkeyRunStart::resetProgress() {
    store().setInt(kLevelKey, 1);
    store().setInt(kTicketKey, kStartTickets);
    openEventWindow(endTime, kEndTimeKey, kWindowSeconds);
    store().setInt(kRestartTimesKey, 0);
    store().setInt(kLevelFinishKey, 0);
}

// Placeholder until the screen lands.
engine::Node* openMonkeyRunStart(engine::Node*) {
    TC_WARN("run game: the start layer is not built yet");
    return nullptr;
}
