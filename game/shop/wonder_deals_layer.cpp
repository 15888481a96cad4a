#include "game/shop/wonder_deals_layer.h"

#include <algorithm>

#include "game/puzzle/level_store.h"
#include "game/services/event_clock.h"
#include "game/services/stored_int_list.h"

int32_t WonderDealsLayer::endTime = -1;

namespace {

int& entry(int i) {
    if (WonderDealsLayer::configs.empty()) WonderDealsLayer::loadConfig();
    return WonderDealsLayer::configs[static_cast<std::size_t>(i)];
}

}  // namespace

int WonderDealsLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void WonderDealsLayer::loadConfig() { configs = loadStoredIntList(kConfigKey, kEntryCount); }

void WonderDealsLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

void WonderDealsLayer::reset() {
    entry(kDealEntry) = 0;
    entry(kShownEntry) = 0;
    entry(kPendingEntry) = 0;
    saveConfig();
}

bool WonderDealsLayer::shouldShow() {
    if (static_cast<int64_t>(secondsNow()) - entry(kShownEntry) <= kShowIntervalSeconds) return false;
    if (LevelStore::currentLevel() <= kLevelAbove) return false;
    return secondsLeft() > 0;
}

void WonderDealsLayer::markShown() {
    entry(kShownEntry) = secondsNow();
    saveConfig();
}

int WonderDealsLayer::rowOfDeal(int deal) {
    const int d = std::max(0, deal);
    return d < kRowCount ? d : kRepeatFrom + (d - kRowCount) % (kRowCount - kRepeatFrom);
}

int WonderDealsLayer::rewardValue(int deal, int column) {
    if (column < 0 || column >= kColumns) return 0;
    return rewards[rowOfDeal(deal)][column];
}

int WonderDealsLayer::dealIndex() { return std::max(0, entry(kDealEntry)); }

int WonderDealsLayer::pendingDeal() { return std::max(0, entry(kPendingEntry)); }

void WonderDealsLayer::setPendingDeal(int deal) {
    entry(kPendingEntry) = deal;
    saveConfig();
}
