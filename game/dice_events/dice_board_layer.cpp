#include "game/dice_events/dice_board_layer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/settings_store.h"

namespace {
constexpr const char* kDiceKey = "monopoly_dice_count";
}

void DiceBoardLayer::addDice(int n) {
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(diceCount()) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(kDiceKey, static_cast<int>(next));
}

int DiceBoardLayer::diceCount() {
    return std::max(0, engine::SettingsStore::instance().getInt(kDiceKey, kStartDice));
}
