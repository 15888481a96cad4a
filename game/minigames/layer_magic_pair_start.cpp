#include "game/minigames/layer_magic_pair_start.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/services/event_clock.h"

int32_t LayerMagicPairStart::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
constexpr int kFreshSeconds = 15;
}  // namespace

int LayerMagicPairStart::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

int LayerMagicPairStart::tickets() { return store().getIntInRange(kTicketKey, kStartTickets, 0, INT_MAX); }

void LayerMagicPairStart::addTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(tickets()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

int LayerMagicPairStart::level() { return store().getIntInRange(kLevelKey, 1, 1, kLevelCount); }

int LayerMagicPairStart::costOfLevel(int level) {
    return levelCosts[std::clamp(level, 1, kLevelCount) - 1];
}

LayerMagicPairStart::Plays LayerMagicPairStart::playsAffordable(int tickets, int level) {
    // A round of the eight levels costs the sum of the table, so whole rounds are counted at once.
    int round = 0;
    for (int cost : levelCosts) round += cost;
    int n = tickets > 0 ? tickets : 0;
    Plays plays;
    plays.plays = n / round * kLevelCount;
    n %= round;
    int at = level >= 1 && level <= kLevelCount ? level - 1 : 0;
    while (n >= levelCosts[at]) {
        n -= levelCosts[at];
        ++plays.plays;
        at = (at + 1) % kLevelCount;
    }
    plays.remainder = n;
    plays.nextCost = levelCosts[at];
    return plays;
}

int LayerMagicPairStart::paidLevel() { return store().getIntInRange(kPaidLevelKey, 0, 0, kLevelCount); }

void LayerMagicPairStart::clearPaidLevel() { store().setInt(kPaidLevelKey, 0); }

bool LayerMagicPairStart::payForPlay() {
    const int at = level();
    if (paidLevel() == at) return true;
    const int cost = costOfLevel(at);
    if (tickets() < cost) return false;
    store().setInt(kTicketKey, tickets() - cost);
    store().setInt(kPaidLevelKey, at);
    return true;
}

void LayerMagicPairStart::storeLevelWon() {
    const int won = level();
    store().setInt(kLevelFinishKey, 1);
    store().setInt(kLevelKey, won < kLevelCount ? won + 1 : 1);
    clearPaidLevel();
}

int LayerMagicPairStart::wonLevel() {
    if (store().getIntInRange(kLevelFinishKey, 0, 0, 1) == 0) return 0;
    // The level was moved on when the last pair matched.
    const int next = level();
    return next > 1 ? next - 1 : kLevelCount;
}

bool LayerMagicPairStart::shouldAutoShow() {
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds,
                             hasTicketsForLevel(), kShownKey, kShowIntervalSeconds);
}

void LayerMagicPairStart::markShown() { storeShownNow(kShownKey); }

void LayerMagicPairStart::resetProgress() {
    store().setInt(kLevelKey, 1);
    store().setInt(kLevelFinishKey, 0);
    clearPaidLevel();
}

// Placeholder until the screen lands.
engine::Node* openMagicPairStart(engine::Node*) {
    TC_WARN("magic pair: the start layer is not built yet");
    return nullptr;
}

void refreshMagicPairStart(engine::Node*) {}
