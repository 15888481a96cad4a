#include "game/minigames/scene_jackpot_drop.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/settings_store.h"

void SceneJackpotDrop::addFreeDrops(int n) {
    auto& store = engine::SettingsStore::instance();
    int held = std::max(0, store.getInt("dropFreeCount", 0));
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(held) + n, 0, INT_MAX);
    store.setInt("dropFreeCount", static_cast<int>(next));
}
