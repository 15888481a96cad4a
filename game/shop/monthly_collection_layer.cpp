#include "game/shop/monthly_collection_layer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/map/purchase_delivery.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"

const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::noramlRewards = {
    14, 5, 6, 4, 14, 3, 4, 5, 2, 14, 5, 6, 3, 4, 14, 3, 4, 5, 6, 14, 5, 6, 3, 4, 14, 0, 1, 2, 15, 14};
const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::normalCounts = {
    1000, 1, 1, 1, 1500, 1, 1, 1, 1, 2000, 1, 1, 1, 1, 2500, 1, 1, 1, 1, 3000, 1, 1, 1, 1, 4000, 1, 1, 1, 1, 5000};
const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::vipRewards = {
    37, 0, 1, 2, 14, 3, 4, 35, 36, 14, 5, 6, 34, 33, 14, 3, 4, 35, 36, 14, 5, 6, 34, 33, 14, 0, 1, 2, 4, 14};
const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::vipCounts = {
    5, 5, 5, 5, 20000, 5, 5, 10, 10, 20000, 5, 5, 15, 15, 20000, 5, 5, 15, 15, 20000,
    5, 5, 35, 35, 20000, 5, 5, 5, 5, 20000};

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The stored texts already warned about, one per track, so a damaged text is logged once and not on
// every redraw of the icon.
std::string& warnedText(bool vip) {
    static std::string warned[2];
    return warned[vip ? 1 : 0];
}

// A field is a number when it is an optional sign and digits, blanks around allowed.
bool readField(std::string_view field, bool& set) {
    std::size_t b = 0, e = field.size();
    while (b < e && std::isspace(static_cast<unsigned char>(field[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(field[e - 1]))) --e;
    if (b == e) {
        set = false;  // an empty field is a step not collected
        return true;
    }
    std::size_t i = b;
    if (field[i] == '+' || field[i] == '-') ++i;
    if (i == e) return false;
    bool nonZero = false;
    for (; i < e; ++i) {
        const char c = field[i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        nonZero = nonZero || c != '0';
    }
    set = nonZero;
    return true;
}

std::vector<bool> parseFlags(const std::string& key, bool vip) {
    const std::string text = store().getString(key, "");
    std::vector<bool> flags;
    flags.reserve(MonthlyCollectionLayer::kSteps);
    int broken = 0;
    std::size_t fields = 0;
    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('*', start);
            ++fields;
            if (flags.size() < MonthlyCollectionLayer::kSteps) {
                const std::string_view field =
                    std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
                bool set = false;
                if (!readField(field, set)) ++broken;
                flags.push_back(set);
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    flags.resize(MonthlyCollectionLayer::kSteps, false);
    const bool extra = fields > MonthlyCollectionLayer::kSteps;
    if ((broken > 0 || extra) && warnedText(vip) != text) {
        warnedText(vip) = text;
        if (broken > 0)
            TC_WARN("monthly collection: \"%s\" holds %d field(s) that are not numbers; those steps read as not "
                    "collected",
                    key.c_str(), broken);
        if (extra)
            TC_WARN("monthly collection: \"%s\" holds %zu fields, more than the %d steps; the rest is dropped",
                    key.c_str(), fields, MonthlyCollectionLayer::kSteps);
    }
    return flags;
}

std::string joinFlags(const std::vector<bool>& flags) {
    std::string text;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (i) text += '*';
        text += flags[i] ? '1' : '0';
    }
    return text;
}

constexpr GameItem kBonusItems[] = {kItemWinCoinsPercent, kItemLivesSpeedUpPercent, kItemLevelChestDiscount,
                                    kItemStarChestDiscount};

std::string deliverVip(engine::Scene& scene, int slot) {
    MonthlyCollectionLayer::setVip();
    delivery::removeScreen(scene, MonthlyCollectionLayer::kVipOfferNameId);
    delivery::popupNotBuilt(slot, "monthly purchase-complete popup");
    return "the paid track of the monthly collection";
}

}  // namespace

void MonthlyCollectionLayer::loadCollected() {
    collected = parseFlags(kCollectedKey, false);
    collectedVip = parseFlags(kCollectedVipKey, true);
}

void MonthlyCollectionLayer::saveCollected() {
    if (collected.size() < kSteps || collectedVip.size() < kSteps) loadCollected();
    collected.resize(kSteps, false);
    collectedVip.resize(kSteps, false);
    store().setString(kCollectedKey, joinFlags(collected));
    store().setString(kCollectedVipKey, joinFlags(collectedVip));
}

void MonthlyCollectionLayer::clearLoaded() {
    collected.clear();
    collectedVip.clear();
    warnedText(false).clear();
    warnedText(true).clear();
}

bool MonthlyCollectionLayer::shouldShow() { return LevelStore::currentLevel() >= kFirstLevel; }

void MonthlyCollectionLayer::countFinishedLevel() {
    if (LevelStore::currentLevel() < kFirstLevel) return;
    // A level won in a new month counts in that month, even before the map has looked at the month.
    checkMonth();
    const int f = finishedLevels();
    store().setInt(kFinishedLevelKey, f == INT_MAX ? f : f + 1);
}

int MonthlyCollectionLayer::finishedLevels() { return store().getIntInRange(kFinishedLevelKey, 0, 0, INT_MAX); }

int MonthlyCollectionLayer::reachedSteps() { return finishedLevels() / 10; }

int MonthlyCollectionLayer::monthIndex() {
    const int month = store().getIntInRange(kMonthKey, 0, 0, 12);
    if (month != 0) return month;
    const int now = currentMonth();
    store().setInt(kMonthKey, now);
    store().setInt(kYearKey, currentYear());
    return now;
}

int MonthlyCollectionLayer::storedYear() {
    const int now = currentYear();
    if (!store().has(kYearKey)) {
        store().setInt(kYearKey, now);
        return now;
    }
    return store().getIntInRange(kYearKey, now, 0, 9999);
}

bool MonthlyCollectionLayer::isNewMonth() {
    const int month = monthIndex();
    return month != currentMonth() || storedYear() != currentYear();
}

bool MonthlyCollectionLayer::checkMonth() {
    if (LevelStore::currentLevel() < kFirstLevel) return false;
    if (!isNewMonth()) return false;
    TC_INFO("monthly collection: a new month (%d of %d stored, now %d of %d); the track starts again",
            store().getIntInRange(kMonthKey, 0, 0, 12), storedYear(), currentMonth(), currentYear());
    reset();
    return true;
}

void MonthlyCollectionLayer::reset() {
    auto& s = store();
    s.setInt(kVipKey, 0);
    s.setString(kCollectedKey, "");
    s.setString(kCollectedVipKey, "");
    s.setInt(kFinishedLevelKey, 0);
    s.setInt(kMonthKey, 0);
    s.remove(kYearKey);
    collected.assign(kSteps, false);
    collectedVip.assign(kSteps, false);
    for (GameItem item : kBonusItems) ItemInventory::changeCount(item, -ItemInventory::count(item));
}

bool MonthlyCollectionLayer::isVip() { return store().getInt(kVipKey, 0) == 1; }

void MonthlyCollectionLayer::setVip() { store().setInt(kVipKey, 1); }

int MonthlyCollectionLayer::claimableCount() {
    loadCollected();
    const int k = std::min(reachedSteps(), kSteps);
    const bool vip = isVip();
    int count = 0;
    for (int i = 0; i < k; ++i) {
        if (!collected[i]) ++count;
        if (vip && !collectedVip[i]) ++count;
    }
    return count;
}

bool MonthlyCollectionLayer::canClaim(int step, bool vip) {
    if (step < 0 || step >= kSteps || step >= reachedSteps()) return false;
    loadCollected();
    if (vip) return isVip() && !collectedVip[step];
    return !collected[step];
}

bool MonthlyCollectionLayer::takeStep(int step, bool vip) {
    if (!canClaim(step, vip)) return false;
    (vip ? collectedVip : collected)[step] = true;
    saveCollected();
    return true;
}

void registerMonthlyCollectionDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MonthlyCollection;
    entry.slots = {MonthlyCollectionLayer::kStoreSlot};
    entry.deliver = deliverVip;
    addPurchaseDelivery(entry);
}
