#include "game/shop/treasure_express_layer.h"

#include <algorithm>
#include <climits>

#include "game/services/event_clock.h"
#include "game/services/stored_int_list.h"

int32_t TreasureExpressLayer::endTime = -1;

namespace {

int entry(int i) {
    if (TreasureExpressLayer::configs.empty()) TreasureExpressLayer::loadConfig();
    return TreasureExpressLayer::configs[static_cast<std::size_t>(i)];
}

}  // namespace

int TreasureExpressLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void TreasureExpressLayer::loadConfig() { configs = loadStoredIntList(kConfigKey, kEntryCount); }

void TreasureExpressLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

void TreasureExpressLayer::reset() {
    const int round = entry(kRoundEntry);
    configs.assign(kEntryCount, 0);
    configs[kTicketEntry] = kStartTickets;
    configs[kFreeRefreshEntry] = 1;
    configs[kMarkerEntry] = kStartMarker;
    configs[kLoadedEntry] = 0;
    configs[kRoundEntry] = round == INT_MAX ? INT_MAX : std::max(0, round) + 1;
    saveConfig();
}

int TreasureExpressLayer::ticket() { return std::max(0, entry(kTicketEntry)); }

int TreasureExpressLayer::freeRefreshes() { return entry(kFreeRefreshEntry); }

int TreasureExpressLayer::index() { return std::clamp(entry(kMarkerEntry), 0, kCellCount - 1); }

int TreasureExpressLayer::ItemCount() { return std::clamp(entry(kLoadedEntry), 0, kCargoSlots); }

int TreasureExpressLayer::cargoCell(int slot) {
    if (slot < 0 || slot >= kCargoSlots) return 0;
    return std::clamp(entry(kFirstCargoEntry + slot), 0, kCellCount - 1);
}

int TreasureExpressLayer::roundNumber() { return std::max(0, entry(kRoundEntry)); }

int TreasureExpressLayer::cellRewardCount(int cell) {
    if (cell < 0 || cell >= kCellCount) return 0;
    return roundNumber() % 2 == 1 ? rewardCount1[cell] : rewardCount0[cell];
}

void TreasureExpressLayer::changeTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticket()) + n, 0, INT_MAX);
    configs[kTicketEntry] = static_cast<int>(next);
    saveConfig();
}
