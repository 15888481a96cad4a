/*
 * Routes reads and changes of owned items by id: coins go to CoinWallet, unlimited lives to
 * LayerLives, event currencies to the registered EventItem callbacks, and the rest to settings
 * keys built from the id. changeCount is the general way in, and grant accepts a narrower set of
 * ids. Timed items are stored as periods, which periodSecondsLeft reads and addPeriodTime
 * rewrites. The in-level methods build on these: spendingInLevel decides how a booster is paid for
 * and spendInLevel carries that decision out. The event table is the state held here, so events
 * have to register before their currencies can reach them.
 */
#include "game/inventory/item_inventory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/layer_lives.h"
#include "game/services/current_level.h"
#include "game/services/game_clock.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

void post(const char* name) { engine::NotificationCenter::instance().post(name); }

bool isPercent(int id) { return id >= kItemWinCoinsPercent && id <= kItemPercentBundle; }

bool isTimedBoosterItem(int id) {
    return (id >= kItemUnlimitedLightning && id <= kItemUnlimitedPreLevel6) || id == kItemLevelCoinBonusTime;
}

// Stores max(0, count + n) under the id's own key.
void writeGeneral(GameItem id, int n) {
    // The sum is made in 64 bits, so a large grant on a large count stops at INT_MAX instead of
    // wrapping. The starting value comes from count, defaults included: a booster never stored
    // counts as 3, so the first n = -1 writes 2.
    int64_t next = std::max<int64_t>(0, static_cast<int64_t>(ItemInventory::count(id)) + n);
    store().setInt(ItemInventory::countKey(id), clampToInt(next));
}

// The timed item whose end time says whether a booster is in unlimited use.
int unlimitedKeyId(GameItem id) {
    // Boosters 3..6 map to timed items 7..10, for example 3 to 7. Other ids pass through, so a
    // timed item's own id works here too.
    return id >= kItemLightning && id <= kItemPreLevel6 ? id + 4 : id;
}

// Half way along, pushed sideways along angle by 0.3..0.7 of the distance, drawn apart for x and y.
engine::Vec2 curvePoint(engine::Vec2 from, engine::Vec2 d, float distance, float angle) {
    // The draw is 0..4, which gives a factor of 0.3, 0.4, 0.5, 0.6 or 0.7.
    float kx = static_cast<float>(engine::Random::cRand() % 5) * 0.1f + 0.3f;
    float ky = static_cast<float>(engine::Random::cRand() % 5) * 0.1f + 0.3f;
    return {from.x + 0.5f * (d.x + kx * distance * std::cos(angle)),
            from.y + 0.5f * (d.y + ky * distance * std::sin(angle))};
}

std::vector<EventItem>& eventItems() {
    // Built on the first call, so an event may register even while other globals are still being
    // initialised.
    static std::vector<EventItem> items;
    return items;
}

// A change of an event's currency goes to its event. Without the event's entry (not wired) it is kept
// under the item's own key, so nothing granted is dropped.
void addToEvent(GameItem id, int n) {
    const EventItem* e = eventItem(id);
    if (e && e->add) {
        e->add(n);
        return;
    }
    TC_ERROR("inventory: no event takes item %d; %d kept under its own key", static_cast<int>(id), n);
    writeGeneral(id, n);
}

std::array<engine::Vec2, 2> curvePoints(engine::Vec2 from, engine::Vec2 to, float turn) {
    // When from equals to, the distance is 0 and both points fall on from, whatever the angle.
    engine::Vec2 d = to - from;
    float distance = d.length();
    float angle = std::atan2(d.y, d.x) + turn;
    engine::Vec2 first = curvePoint(from, d, distance, angle);
    engine::Vec2 second = curvePoint(from, d, distance, angle);
    return {first, second};
}

}  // namespace

// One entry per item is kept. Adding an entry can move the vector's storage, so a pointer from
// eventItem must not be held across this call.
void addEventItem(const EventItem& entry) {
    for (EventItem& e : eventItems())
        if (e.item == entry.item) {
            e = entry;
            return;
        }
    eventItems().push_back(entry);
}

void clearEventItems() { eventItems().clear(); }

const EventItem* eventItem(GameItem id) {
    for (const EventItem& e : eventItems())
        if (e.item == id) return &e;
    return nullptr;
}

// The exact spelling of these keys is part of the player's saved data. Changing a letter would
// make stored counts read as their defaults and running periods as over.
std::string ItemInventory::countKey(int id) { return "booster_count" + std::to_string(id); }
std::string ItemInventory::unlimitedEndKey(int id) { return "unlimitied_booster_end_time" + std::to_string(id); }

void ItemInventory::changeCount(GameItem id, int n) {
    // For timed items n is in minutes and this value holds the seconds: n = 30 gives 1800. The
    // product is made in 64 bits and clamped, so a huge n cannot overflow.
    int64_t minutes = static_cast<int64_t>(n) * 60;
    switch (id) {
        case kItemUnlimitedLightning:
        case kItemUnlimitedPreLevel4:
        case kItemUnlimitedPreLevel5:
        case kItemUnlimitedPreLevel6:
        case kItemLevelCoinBonusTime:
            addUnlimitedTime(id, clampToInt(minutes));
            return;
        case kItemCoins: CoinWallet::add(n); return;
        case kItemUnlimitedLives: LayerLives::addUnlimitedTime(clampToInt(minutes)); return;
        case kItemBoardDice:
        case kItemDreamDashDice:
        case kItemJackpotFreeDrops:
        case kItemJourneyDice:
        // The journey keeps its coins in its own state: a chest's coins that the journal credits go there.
        case kItemJourneyCoins: addToEvent(id, n); return;
        case kItemThousandsDisplay: return;
        // A chest's balloon moves the journey's token; the inventory keeps no count of it.
        case kItemJourneyBalloon: return;
        // The bundle has no count of its own: n is added to each of the four parts through this
        // same method, so the two chest discounts still post their refresh.
        case kItemPercentBundle:
            for (GameItem part : {kItemWinCoinsPercent, kItemLivesSpeedUpPercent, kItemLevelChestDiscount,
                                  kItemStarChestDiscount})
                changeCount(part, n);
            return;
        case kItemLevelChestDiscount:
            // The write comes before the posts, so an observer that reads the count on being told
            // sees the new value.
            writeGeneral(id, n);
            post("refresh_level_chest");
            post("booster_count_change");
            return;
        case kItemStarChestDiscount:
            writeGeneral(id, n);
            post("refresh_star_chest");
            return;
        default:
            // An item that an event keeps its own way (or only shows) goes to that event.
            if (const EventItem* e = eventItem(id)) {
                // An entry without add takes the change and drops it; nothing is written under the
                // item's key.
                if (e->add) e->add(n);
                return;
            }
            writeGeneral(id, n);
            post("booster_count_change");
            return;
    }
}

void ItemInventory::grant(GameItem id, int n) {
    // Ids that match no branch are logged and change nothing, so a new reward type must be added
    // here as well as in changeCount.
    if ((id >= kItemShuffle && id <= kItemPreLevel6) || id == kItemLivesRefill) {
        changeCount(id, n);
    } else if (isTimedBoosterItem(id)) {
        addUnlimitedTime(id, clampToInt(static_cast<int64_t>(n) * 60));
    } else if (id == kItemCoins) {
        CoinWallet::add(n);
    } else if (id == kItemBoardDice) {
        addToEvent(id, n);
    } else if (id == kItemUnlimitedLives) {
        // As changeCount does: a granted reward is never dropped.
        changeCount(id, n);
    } else {
        TC_INFO("inventory: grant of item %d changes nothing", static_cast<int>(id));
    }
}

int ItemInventory::count(GameItem id) {
    if (id == kItemCoins) return CoinWallet::balance();
    // An event's own counter wins over the stored value and over the fixed 0 of the balloon. An
    // entry without count falls through to the lines below.
    if (const EventItem* e = eventItem(id); e && e->count) return e->count();
    if (id == kItemJourneyBalloon) return 0;
    // With nothing stored, percent items start at 0 and the others at 3. A negative stored value
    // reads as 0.
    return std::max(0, store().getInt(countKey(id), isPercent(id) ? 0 : 3));
}

ItemInventory::UnlimitedPeriod ItemInventory::unlimitedPeriod(int id) {
    const std::string n = std::to_string(id);
    return {unlimitedEndKey(id), "unlimited_booster_bought_seconds" + n, "unlimited_booster_bought_at" + n};
}

// Works from three stored values: end, seconds bought and time bought. With 600 s bought at 1000
// the end is 1600, so at 1300 there are 300 s left. If the clock is set back to 500, the count
// runs from 1000 and gives 600, not 1100. Reading can also write, when an older period lacks its
// purchase values.
int ItemInventory::periodSecondsLeft(const UnlimitedPeriod& period) {
    engine::SettingsStore& st = store();
    if (!st.has(period.endKey)) return 0;
    const int64_t now = secondsNow();
    if (!st.has(period.boughtKey) || !st.has(period.boughtAtKey)) {
        // Stored before what was bought was kept: what is left now is taken as bought now.
        const int64_t end = st.getInt(period.endKey, 0);
        if (end <= now) return 0;
        // An old end 40 days ahead is recorded as 30 days bought now. The range check below then
        // cuts the end to match on this read and on later ones.
        st.setInt(period.boughtKey, clampToInt(std::min<int64_t>(end - now, kLongestUnlimitedSeconds)));
        st.setInt(period.boughtAtKey, clampToInt(now));
    }
    const int64_t bought = st.getIntInRange(period.boughtKey, 0, 0, INT_MAX);
    const int64_t at = st.getInt(period.boughtAtKey, 0);
    // The end was written as at + bought; one further ahead is damaged (the stored row is kept).
    const auto end = static_cast<int64_t>(
        st.getDoubleInRange(period.endKey, 0.0, static_cast<double>(INT_MIN), static_cast<double>(at + bought)));
    // A clock set back before the purchase: the time bought is all that can be left.
    const int64_t left = end - std::max(now, at);
    return left > 0 ? clampToInt(left) : 0;
}

void ItemInventory::addPeriodTime(const UnlimitedPeriod& period, int seconds) {
    engine::SettingsStore& st = store();
    const int64_t now = secondsNow();
    // This read must come before boughtAtKey is used below, because it fills in that key for a
    // period stored without it.
    const int64_t left = periodSecondsLeft(period);
    // With the clock set back to 500 and 600 s bought at 1000, adding 600 keeps the start at 1000
    // and stores 1200 s ending at 2200. Starting from 500 would end at 1700 and lose 500 s once
    // the clock is right again.
    const int64_t from = left > 0 ? std::max<int64_t>(now, st.getInt(period.boughtAtKey, 0)) : now;
    // Taking off more than is left stops at 0, which puts the end at the start and closes the
    // period.
    const int64_t bought = std::clamp<int64_t>(left + seconds, 0, INT_MAX);
    st.setInt(period.boughtKey, clampToInt(bought));
    st.setInt(period.boughtAtKey, clampToInt(from));
    st.setInt(period.endKey, clampToInt(from + bought));
}

// The id is used unmapped, so pass the timed item (7..10, 18). Time added under booster 3..6 would
// go to a key that unlimitedSecondsLeft does not read for it.
void ItemInventory::addUnlimitedTime(GameItem id, int seconds) { addPeriodTime(unlimitedPeriod(id), seconds); }

bool ItemInventory::isUnlimitedNow(GameItem id) {
    if (unlimitedSecondsLeft(id) > 0) return true;
    bool freeAtUnlock = id == kItemShuffle || id == kItemRocket || id == kItemHint || id == kItemFlash;
    // Equality, not at least: the shuffle is free on level 6 and has to be paid for again from
    // level 7.
    return freeAtUnlock && storedCurrentLevel() == unlockLevel(id);
}

int ItemInventory::unlimitedSecondsLeft(GameItem id) { return periodSecondsLeft(unlimitedPeriod(unlimitedKeyId(id))); }

int ItemInventory::unlockLevel(GameItem id) {
    switch (id) {
        case kItemShuffle: return 6;
        case kItemRocket: return 21;
        case kItemHint: return 4;
        case kItemLightning: return 11;
        case kItemPreLevel4: return 12;
        case kItemPreLevel5: return 15;
        case kItemPreLevel6: return 18;
        case kItemBooster11: return 23;
        case kItemBooster12: return 5;
        case kItemFlash: return 31;
        default: return 0;
    }
}

bool ItemInventory::isUnlocked(GameItem id) {
    // The list of boosters is needed because unlockLevel gives 0 for other ids, which would
    // otherwise read as unlocked from the start.
    bool booster = (id >= kItemShuffle && id <= kItemPreLevel6) || id == kItemBooster11 || id == kItemBooster12 ||
                   id == kItemFlash;
    return booster && storedCurrentLevel() >= unlockLevel(id);
}

int ItemInventory::coinPrice(GameItem id) {
    // Lower bounds of the level bands; the last band that starts at or below the level applies.
    static constexpr int kBandStart[8] = {0, 14, 66, 105, 200, 625, 999, 1500};
    static constexpr int kShuffle[8] = {1500, 3000, 4500, 6000, 6000, 6000, 6000, 12000};
    static constexpr int kRocket[8] = {2500, 5000, 8000, 10000, 10000, 10000, 10000, 20000};
    static constexpr int kHint[8] = {2000, 2500, 3500, 4000, 4000, 4000, 4000, 8000};
    static constexpr int kLightning[8] = {500, 500, 800, 1000, 1500, 2000, 2500, 2500};
    static constexpr int kPreLevel4[8] = {800, 800, 1200, 1500, 2000, 3000, 3500, 3500};
    static constexpr int kLate[8] = {1000, 1000, 1500, 2500, 2500, 3000, 4000, 4000};

    const int* prices = nullptr;
    switch (id) {
        case kItemShuffle: prices = kShuffle; break;
        case kItemRocket:
        case kItemBooster11: prices = kRocket; break;
        case kItemHint: prices = kHint; break;
        case kItemLightning: prices = kLightning; break;
        case kItemPreLevel4: prices = kPreLevel4; break;
        case kItemPreLevel5:
        case kItemPreLevel6:
        case kItemFlash: prices = kLate; break;
        case kItemBooster12: return 7000;
        default: return 0;
    }
    // Level 65 stays in band 1 and level 66 enters band 2, so a shuffle goes from 3000 to 4500
    // coins. From 1500 on the last band holds. Each price row needs one entry per band start.
    int level = storedCurrentLevel();
    int band = 0;
    while (band + 1 < 8 && level >= kBandStart[band + 1]) ++band;
    return prices[band];
}

ItemInventory::Spend ItemInventory::spendingInLevel(GameItem id) {
    // The order is the rule: free use comes first so that no owned booster is spent during an
    // unlimited period, and owned boosters go before coins.
    if (isUnlimitedNow(id)) return Spend::Free;
    if (count(id) >= 1) return Spend::OneBooster;
    int price = coinPrice(id);
    // Something without a price cannot be bought.
    if (price > 0 && CoinWallet::balance() >= price) return Spend::Coins;
    return Spend::NotEnough;
}

ItemInventory::Spend ItemInventory::spendInLevel(GameItem id) {
    // Decided once and then acted on, so what is taken matches the value returned. The caller has
    // to check for NotEnough, where the booster was not paid for.
    Spend spend = spendingInLevel(id);
    switch (spend) {
        case Spend::Free: break;
        case Spend::OneBooster: changeCount(id, -1); break;
        case Spend::Coins: CoinWallet::add(-coinPrice(id)); break;
        case Spend::NotEnough: post("show_coins_store"); break;
    }
    return spend;
}

std::array<engine::Vec2, 2> ItemInventory::curveControlPoints(engine::Vec2 from, engine::Vec2 to) {
    // A quarter turn clockwise with y pointing up. From (0, 0) to (100, 0) both points have x = 50
    // and a y between -15 and -35, drawn separately.
    return curvePoints(from, to, -static_cast<float>(M_PI) / 2.0f);
}

std::array<engine::Vec2, 2> ItemInventory::curveControlPointsUp(engine::Vec2 from, engine::Vec2 to) {
    // The opposite quarter turn: the same flight gets y between 15 and 35.
    return curvePoints(from, to, static_cast<float>(M_PI) / 2.0f);
}
