/*
 * Keeps the run game's tickets, level and event window in the settings store and puts its start
 * layer on the screen. The static methods read tickets and level afresh on each call, while the
 * window's end is also held in endTime. Costs and affordable plays come from the magic pair's
 * table, so a change there changes this game too. The layer opens through openMonkeyRunStart or
 * one of two steps in the map's popup chain.
 */
#include "game/minigames/layer_monkey_run_start.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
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
    // The sum is made in 64 bits, so a pack added near INT_MAX stops at that limit instead of
    // overflowing. With 30 held, an n of -50 gives -20, stored as 0.
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(tickets()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

// Held to the length of the magic pair's cost table, which prices these levels.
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
    // Tickets left from the last window are lost: 200 held become 30, whereas the magic pair's
    // carry over.
    store().setInt(kTicketKey, kStartTickets);
    openEventWindow(endTime, kEndTimeKey, kWindowSeconds);
    store().setInt(kRestartTimesKey, 0);
    store().setInt(kLevelFinishKey, 0);
}

// Level 3 costs 34: 40 held leave 6, while 33 return false with the store untouched. No paid level
// is remembered, so each play pays again.
bool LayerMonkeyRunStart::payForPlay() {
    const int cost = ticketsForLevel();
    if (tickets() < cost) return false;
    store().setInt(kTicketKey, tickets() - cost);
    return true;
}

// --- the screen

namespace {
constexpr const char* kWhat = "run game";
constexpr const char* kSkeleton = "los_land/los_green/curtain_red.skel";
constexpr const char* kAtlas = "los_land/los_green/curtain_red.atlas";
}  // namespace

bool LayerMonkeyRunStart::init() {
    if (!Layer::init()) return false;
    if (!initStartLayer({.what = kWhat, .layoutId = kLayoutId, .skeleton = kSkeleton, .atlas = kAtlas, .hasBar = false}))
        return false;
    markShown();
    // Left set, it would keep the restart step due each time the chain asks.
    isRestart = false;
    refresh();
    return true;
}

void LayerMonkeyRunStart::openShop() { openMonkeyRunShop(getParent()); }

void LayerMonkeyRunStart::openHelp() { openMonkeyRunHelp(getParent()); }

engine::Node* openMonkeyRunStart(engine::Node* parent) {
    return openStartLayer<LayerMonkeyRunStart>(parent, kMonkeyRunStartNameId, kWhat);
}

void registerMonkeyRunChainSteps() {
    const auto show = [](MainMapScene& map) {
        return showChainLayer(map, [] { return LayerMonkeyRunStart::create(); }, popupName(kMonkeyRunStartNameId), kWhat);
    };
    // Due on the flag alone, so a restart opens the layer whatever the clock, the tickets or the
    // last showing say; the later step goes through the auto-popup gate.
    addPopupChainStep({.order = LayerMonkeyRunStart::kRestartChainStep,
                       .due = [] { return LayerMonkeyRunStart::isRestart; },
                       .show = show});
    addPopupChainStep({.order = LayerMonkeyRunStart::kChainStep,
                       .due = [] { return LayerMonkeyRunStart::shouldAutoShow(); },
                       .show = show});
}
