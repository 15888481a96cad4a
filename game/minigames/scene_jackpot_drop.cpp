/*
 * Keeps the jackpot drop's stored counts, its time window, the bonus bar's figures and the slot
 * geometry. The functions here are static and work without a live layer: counts live in the
 * settings store, and only the end time is also cached in a static. Tickets gather through
 * addTickets until convertTickets trades them for a free drop.
 */
#include "game/minigames/scene_jackpot_drop.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/settings_store.h"
#include "game/map/purchase_aware_scene.h"
#include "engine/seams.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"

int32_t SceneJackpotDrop::endTime = -1;

void SceneJackpotDrop::addFreeDrops(int n) {
    // Added in 64 bits, so a sum beyond INT_MAX is clamped instead of overflowing, and a large
    // negative n stops at 0.
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(freeDrops()) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(kFreeDropsKey, static_cast<int>(next));
}

int SceneJackpotDrop::freeDrops() { return engine::SettingsStore::instance().getIntInRange(kFreeDropsKey, 0, 0, INT_MAX); }

int SceneJackpotDrop::ticketCount() {
    // More than five is a count the rules cap, not a broken value: capped without a warning.
    return std::min(engine::SettingsStore::instance().getIntInRange(kTicketKey, 0, 0, INT_MAX), kTicketsForDrop);
}

void SceneJackpotDrop::addTickets(int n) {
    // Starts from the capped count, not the stored one: with 8 stored, adding 1 stores 6, which
    // reads back as 5.
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticketCount()) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(kTicketKey, static_cast<int>(next));
}

bool SceneJackpotDrop::convertTickets() {
    const int tickets = ticketCount();
    if (tickets < kTicketsForDrop) return false;
    addFreeDrops(1);
    // Takes off exactly what ticketCount returned, so the sum is 0 even when more than five were
    // stored.
    addTickets(-tickets);
    TC_INFO("jackpot: five tickets made a free drop, %d held", freeDrops());
    return true;
}

int SceneJackpotDrop::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

bool SceneJackpotDrop::shouldAutoShow() {
    // One free drop is not enough to open the popup by itself; it takes two or more.
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, 0, freeDrops() > 1, kShownKey,
                             kShowIntervalSeconds);
}

void SceneJackpotDrop::markShown() { storeShownNow(kShownKey); }

int SceneJackpotDrop::bonusIndex() {
    return engine::SettingsStore::instance().getIntInRange(kBonusIndexKey, 0, 0, static_cast<int>(kBonusSteps.size()) - 1);
}

bool SceneJackpotDrop::bonusDue() {
    const int64_t last = engine::SettingsStore::instance().getInt(kBonusTimeKey, 0);
    // A stored 0 stands for never pressed. Exactly 10800 seconds after the last press already
    // counts as due.
    return last == 0 || secondsNow() - last >= kBonusIntervalSeconds;
}

int SceneJackpotDrop::guestIndex() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // -1 is "not drawn yet"; any other value reads clamped.
    if (store.getInt(kGuestKey, -1) != -1) return store.getIntInRange(kGuestKey, 0, 0, kGuestCount - 1);
    // Stored at once, so later calls return the same number instead of drawing again.
    const int guest = static_cast<int>(engine::Random::below(kGuestCount));
    store.setInt(kGuestKey, guest);
    return guest;
}

float SceneJackpotDrop::bonusPercent(int steps) {
    int sum = 0;
    for (int i = 0; i < std::clamp(steps, 0, static_cast<int>(kBonusSteps.size())); ++i) sum += kBonusSteps[i];
    return static_cast<float>(sum) * 100.0f / static_cast<float>(kBonusFull);
}

engine::Rect SceneJackpotDrop::slotRect(int slot) {
    static constexpr std::array<engine::Rect, kSlotCount> kRects{{
        {207, 599, 32, 32},
        {241, 559, 32, 32},
        {273.69f, 538.45f, 32, 32},
        {307.91f, 526.87f, 32, 32},
        {344, 436, 32, 50},
        {379.85f, 526.87f, 32, 32},
        {413.85f, 538.45f, 32, 32},
        {447, 559, 32, 32},
        {480.16f, 599, 32, 32},
    }};
    // An unknown slot gets an empty rectangle, which also keeps the index below in range.
    if (slot < 0 || slot >= kSlotCount) return {};
    // A copy, so the tall-screen lift never alters the shared table; slot 0 goes from y 599 to 679
    // there.
    engine::Rect r = kRects[static_cast<std::size_t>(slot)];
    if (isTallScreen()) r.origin.y += kTallLift;
    return r;
}

int SceneJackpotDrop::slotAt(engine::Vec2 world) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot == kShaftSlot) continue;  // the shaft gives its result below
        // The rectangles do not overlap in x, so at most one can hold the point and the order of
        // the search does not affect the result.
        if (slotRect(slot).containsPoint(world)) return slot;
    }
    // Also the answer for a point in the shaft's mouth, so -1 does not mean the ball is off the
    // board.
    return -1;
}

