#include "game/dice_events/dream_dash_board.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/notification_center.h"
#include "engine/settings_store.h"

void DreamDashBoard::addDice(int n) {
    auto& store = engine::SettingsStore::instance();
    int held = std::max(0, store.getInt("dice_count", kStartDice));
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(held) + n, 0, INT_MAX);
    store.setInt("dice_count", static_cast<int>(next));
    engine::NotificationCenter::instance().post("add_dice_num");
}
