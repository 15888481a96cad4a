#include "game/shop/flower_sale_layer.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "game/services/event_clock.h"
#include "game/services/stored_int_list.h"

int32_t FlowerSaleLayer::endTime = -1;

namespace {

int& entry(int i) {
    if (FlowerSaleLayer::configs.empty()) FlowerSaleLayer::loadConfig();
    return FlowerSaleLayer::configs[static_cast<std::size_t>(i)];
}

bool validBundle(int bundle) {
    if (bundle >= 0 && bundle < FlowerSaleLayer::kBundleCount) return true;
    TC_WARN("flower sale: bundle %d does not exist", bundle);
    return false;
}

bool validSlot(int bundle, int slot) {
    if (!validBundle(bundle)) return false;
    if (slot >= 0 && slot < FlowerSaleLayer::kItemSlots) return true;
    TC_WARN("flower sale: bundle %d has no item slot %d", bundle, slot);
    return false;
}

}  // namespace

int FlowerSaleLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void FlowerSaleLayer::loadConfig() { configs = loadStoredIntList(kConfigKey, kEntryCount); }

void FlowerSaleLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

void FlowerSaleLayer::reset() {
    configs.assign(kEntryCount, 0);
    std::fill(configs.begin(), configs.begin() + kFirstBoughtEntry, -1);
    saveConfig();
}

int FlowerSaleLayer::choice(int bundle, int slot) {
    if (!validSlot(bundle, slot)) return -1;
    return std::clamp(entry(bundle * kItemSlots + slot), -1, kChoiceCount - 1);
}

void FlowerSaleLayer::setChoice(int bundle, int slot, int value) {
    if (!validSlot(bundle, slot)) return;
    entry(bundle * kItemSlots + slot) = value;
    saveConfig();
}

int FlowerSaleLayer::boughtCount(int bundle) {
    if (!validBundle(bundle)) return 0;
    return std::clamp(entry(kFirstBoughtEntry + bundle), 0, kMaxBuys);
}

void FlowerSaleLayer::countBuy(int bundle) {
    if (!validBundle(bundle)) return;
    int& bought = entry(kFirstBoughtEntry + bundle);
    bought = bought == INT_MAX ? INT_MAX : bought + 1;
    saveConfig();
}

bool FlowerSaleLayer::shouldShow() {
    const int left = secondsLeft();
    // A closed sale has no hour to show in (its hour would read 0 and match after 23 shows).
    if (left < 1) return false;
    return static_cast<int64_t>(left / 3600) == 23 - static_cast<int64_t>(entry(kShownEntry));
}

void FlowerSaleLayer::markShown() {
    int& shown = entry(kShownEntry);
    shown = shown == INT_MAX ? INT_MAX : shown + 1;
    saveConfig();
}

std::pair<GameItem, int> FlowerSaleLayer::slotReward(int bundle, int slot) {
    if (!validBundle(bundle)) return {kItemShuffle, 0};
    if (slot == 0) return {kItemCoins, rewardCoins[bundle]};
    if (slot < 1 || slot > kItemSlots) return {kItemShuffle, 0};
    const int c = choice(bundle, slot - 1);
    if (c < 0) return {kItemShuffle, 0};
    return {static_cast<GameItem>(selectItems[bundle][slot - 1][c]), selectItemsCounts[bundle][slot - 1][c]};
}
