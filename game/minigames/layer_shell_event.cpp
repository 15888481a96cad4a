/*
 * Keeps the rules and the stored state of a tower climb in which a player opens shells.
 * startClimb() spends tickets and coins and stores floor 0; pickShell() draws the floor through
 * drawFloor(), then either banks the reward and stores the next floor or stores that a ghost was
 * found. A found ghost blocks picks and collecting until it is cleared, for instance by buyTreat()
 * or giveUp(). The bank exists both in rewards_ and as text in the settings store, so
 * loadRewards() has to run before the methods that save it. collectRewards() turns the bank into
 * journal claims, which settleCollect() settles later.
 */
#include "game/minigames/layer_shell_event.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/stored_int_list.h"
#include "game/services/utility_helpers.h"

int32_t LayerShellEvent::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
constexpr int kFreshSeconds = 15;
// A stored bank text this short cannot hold 13 counts and their separators.
constexpr std::size_t kShortestBankText = 22;
constexpr int kMaxTreatIndex = 10;

int cRand() { return engine::Random::cRand(); }
// The unsigned casts keep the result within 0..m-1, so it can index shells directly. m must not be
// 0.
int secondsMod(int m) { return static_cast<int>(static_cast<uint32_t>(secondsNow()) % static_cast<uint32_t>(m)); }
}  // namespace

int LayerShellEvent::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

int LayerShellEvent::ticketCount() {
    return store().getIntInRange(kTicketKey, kTicketsForClimb, 0, kTicketsForClimb);
}

void LayerShellEvent::addTickets(int n) {
    // The sum is formed in 64 bits, so a large n cannot overflow before the clamp: 4 tickets and n
    // = -6 store 0. A total above ten may be stored, but ticketCount() reports at most ten.
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticketCount()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

int LayerShellEvent::floor() { return store().getIntInRange(kFloorKey, -1, -1, kTopFloor); }

int LayerShellEvent::ghostFloor() { return store().getIntInRange(kGhostFloorKey, -1, -1, kTopFloor); }

bool LayerShellEvent::ghostFound() { return store().getIntInRange(kGhostFoundKey, 0, 0, 1) == 1; }

bool LayerShellEvent::shouldAutoShow() {
    // Reads the raw value, not ticketCount(). A store without the key yields the default of ten
    // and so counts as enough for a climb.
    const bool enoughTickets = store().getInt(kTicketKey, kTicketsForClimb) >= kTicketsForClimb;
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds, enoughTickets,
                             kShownKey, kShowIntervalSeconds);
}

void LayerShellEvent::markShown() { storeShownNow(kShownKey); }

void LayerShellEvent::endClimb() {
    store().setInt(kFloorKey, -1);
    store().setInt(kGhostFloorKey, -1);
    store().setInt(kTreatKey, 0);
    store().setInt(kGhostFoundKey, 0);
}

void LayerShellEvent::resetProgress() {
    store().setInt(kTicketKey, 0);
    endClimb();
}

// --- reward kinds ---

int LayerShellEvent::rewardValue(int kind, int count) {
    if (kind < 0 || kind >= kRewardKinds) return 0;
    const int64_t value = static_cast<int64_t>(count) * rewardsCountsArray[static_cast<std::size_t>(kind)];
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::string LayerShellEvent::rewardText(int kind, int count) {
    if (kind < 0 || kind >= kRewardKinds) return {};
    const auto k = static_cast<std::size_t>(kind);
    std::string text = startStrings[k];
    text += std::to_string(rewardValue(kind, count));
    text += endStrings[k];
    return text;
}

GameItem LayerShellEvent::rewardItem(int kind) {
    switch (kind) {
        case 0: return kItemCoins;
        case 1: return kItemUnlimitedLives;
        case 7: return kItemShuffle;
        case 8: return kItemUnlimitedLightning;
        case 9: return kItemUnlimitedPreLevel4;
        case 10: return kItemUnlimitedPreLevel5;
        case 11: return kItemUnlimitedPreLevel6;
        case 12: return kItemRocket;
        // Kinds 2 to 6 are cast straight to GameItem, so those enum values must keep the same
        // numbers.
        default: return kind >= 2 && kind <= 6 ? static_cast<GameItem>(kind) : kItemCoins;
    }
}

int LayerShellEvent::coinEntryValue(const Bank& bank, bool top) {
    // Added in 64 bits, because rewardValue() may already return INT_MAX. Two coin shells at the
    // top give 2 x 1500 + 100000 = 103000.
    const int64_t coins = static_cast<int64_t>(rewardValue(0, bank[0])) + (top ? kTopCoins : 0);
    return static_cast<int>(std::min<int64_t>(coins, INT_MAX));
}

LayerShellEvent::Bank LayerShellEvent::shownBank(const Bank& bank, bool top) {
    Bank shown = bank;
    if (top && shown[0] == 0) shown[0] = 1;
    return shown;
}

std::string LayerShellEvent::entryText(const Bank& bank, int kind, bool top) {
    if (kind == 0) return std::to_string(coinEntryValue(bank, top));
    if (kind < 0 || kind >= kRewardKinds) return {};
    return rewardText(kind, bank[static_cast<std::size_t>(kind)]);
}

// --- the bank ---

LayerShellEvent::Bank LayerShellEvent::parseRewards(const std::string& text) {
    Bank bank{};
    if (text.size() <= kShortestBankText) return bank;
    const std::vector<std::string> pieces = splitString(text, "*", false);
    // Texts of 23 or 24 characters pass the length check but are too short for 13 counts and 12
    // separators, so they end here. Pieces beyond the thirteenth are ignored.
    if (pieces.size() < static_cast<std::size_t>(kRewardKinds)) {
        TC_WARN("shell event: a stored bank of %zu pieces reads as empty", pieces.size());
        return bank;
    }
    bool clamped = false;
    for (std::size_t k = 0; k < bank.size(); ++k) {
        const int count = atoiSaturating(pieces[k]);
        bank[k] = std::clamp(count, 0, kMaxBankCount);
        clamped = clamped || bank[k] != count;
    }
    if (clamped) TC_WARN("shell event: stored bank counts read within 0..%d", kMaxBankCount);
    return bank;
}

std::string LayerShellEvent::rewardsText(const Bank& bank) {
    std::string text;
    for (std::size_t k = 0; k < bank.size(); ++k) {
        if (k > 0) text += '*';
        text += std::to_string(bank[k]);
    }
    return text;
}

LayerShellEvent::Bank LayerShellEvent::storedRewards() { return parseRewards(store().getString(kRewardsKey, "")); }

void LayerShellEvent::loadRewards() { rewards_ = storedRewards(); }

void LayerShellEvent::saveRewards() { store().setString(kRewardsKey, rewardsText(rewards_)); }

// --- a climb ---

int LayerShellEvent::startCost() { return (kTicketsForClimb - ticketCount()) * kTicketCoins; }

LayerShellEvent::StartResult LayerShellEvent::startClimb() {
    if (floor() != -1) return StartResult::AlreadyClimbing;
    const int cost = startCost();
    if (cost > 0 && CoinWallet::balance() < cost) {
        engine::NotificationCenter::instance().post("show_coins_store");
        return StartResult::NeedCoins;
    }
    // The cost was taken before this line, since zero tickets would make startCost() return 20000.
    // endClimb() clears the old ghost, treat and floor values, so floor 0 has to be stored after
    // it.
    store().setInt(kTicketKey, 0);
    endClimb();
    store().setInt(kFloorKey, 0);
    if (cost > 0) CoinWallet::add(-cost);
    return StartResult::Started;
}

bool LayerShellEvent::drawFloor(int pick, Draw& out) {
    const int f = floor();
    if (pick < 0 || pick >= kShellCount || f < 0 || f >= kTopFloor || ghostFound()) return false;
    Draw d;
    d.pick = pick;
    d.floor = f;
    for (int& c : d.shells) {
        c = cRand() % 13;
        // The clock is read only when the 25 in 100 roll succeeds. In the first five seconds of
        // each ten, such a roll replaces the kind with 9..12.
        if (cRand() % 100 <= 24 && secondsMod(10) <= 4) c = 9 + cRand() % 4;
        if ((c == 12 || c == 7) && cRand() % 100 <= 49) c = 2 + cRand() % 4;
    }
    int g = secondsMod(4);
    if (f < 4 && g == pick) g = (pick + 1) % kShellCount;
    const int lastGhost = ghostFloor();
    if (f - lastGhost <= 2 && g == pick) g = (pick + 1) % kShellCount;
    // The allowed gap since the last ghost shrinks with height: 5..7 floors on floors 0 to 4, 2..4
    // from floor 25. A gap that reaches t forces the ghost under the pick, even after the shifts
    // above. Floors 0 to 3 stay free of it, because the gap from -1 is at most 4 there.
    const int t = cRand() % 3 + 5 - (f + 5) / 10;
    if (f - lastGhost >= t) g = pick;
    if (g == pick) store().setInt(kGhostFloorKey, f);
    d.shells[static_cast<std::size_t>(g)] = kGhostKind;
    d.ghostShell = g;
    // Read after the ghost has overwritten its shell, so a pick of that shell yields kGhostKind.
    d.kind = d.shells[static_cast<std::size_t>(pick)];
    out = d;
    return true;
}

bool LayerShellEvent::pickShell(int pick, Draw& out) {
    if (!drawFloor(pick, out)) return false;
    shells_ = out.shells;
    ghostShell_ = out.ghostShell;
    if (out.ghost()) {
        store().setInt(kGhostFoundKey, 1);
    } else {
        // kGhostKind is 13, one past the last bank slot, so the ghost has to be handled before
        // this index is used.
        auto& count = rewards_[static_cast<std::size_t>(out.kind)];
        count = std::min(count + 1, kMaxBankCount);
        saveRewards();
        store().setInt(kFloorKey, out.floor + 1);
    }
    return true;
}

int LayerShellEvent::treatPrice() {
    const int k = store().getIntInRange(kTreatKey, 0, 0, kMaxTreatIndex);
    return treatCosts[static_cast<std::size_t>(k)] * 100;
}

LayerShellEvent::TreatResult LayerShellEvent::buyTreat() {
    if (!ghostFound()) return TreatResult::NoGhost;
    const int price = treatPrice();
    if (price > CoinWallet::balance()) {
        engine::NotificationCenter::instance().post("show_coins_store");
        return TreatResult::NeedCoins;
    }
    store().setInt(kTreatKey, store().getIntInRange(kTreatKey, 0, 0, kMaxTreatIndex) + 1);
    // The stored floor stays as it is. The ghost floor now equals it, so the next draw has a gap
    // of 0 and moves the ghost away from the pick.
    store().setInt(kGhostFoundKey, 0);
    CoinWallet::add(-price);
    return TreatResult::Bought;
}

std::vector<LayerShellEvent::Grant> LayerShellEvent::collectGrants(const Bank& bank, bool top) {
    std::vector<Grant> grants;
    for (int k = 0; k < kRewardKinds; ++k) {
        const int value = k == 0 ? coinEntryValue(bank, top) : rewardValue(k, bank[static_cast<std::size_t>(k)]);
        if (value > 0) grants.push_back({rewardItem(k), value});
    }
    return grants;
}

bool LayerShellEvent::canCollect() { return floor() >= 1 && !ghostFound(); }

std::vector<LayerShellEvent::Grant> LayerShellEvent::collectRewards() {
    if (!canCollect()) return {};
    // Grants and claims are built first, because the next lines empty the bank and endClimb()
    // resets the floor that topReached() reads. Without that order the top's coins would be lost.
    const std::vector<Grant> grants = collectGrants(rewards_, topReached());
    for (const Grant& g : grants) collectClaims_.emplace_back(PendingRewardNode::create(g.item, g.count));
    rewards_.fill(0);
    store().setInt(kTicketKey, 0);
    endClimb();
    saveRewards();
    return grants;
}

void LayerShellEvent::settleCollect() {
    for (auto& claim : collectClaims_)
        if (claim) claim->settle();
    collectClaims_.clear();
}

void LayerShellEvent::giveUp() {
    rewards_.fill(0);
    store().setInt(kTicketKey, 0);
    endClimb();
    saveRewards();
}
