#include "game/shop/monthly_collection_layer.h"

#include <algorithm>
#include <climits>

#include "engine/settings_store.h"
#include "game/puzzle/level_store.h"

void MonthlyCollectionLayer::countFinishedLevel() {
    if (LevelStore::currentLevel() < kFirstLevel) return;
    const int f = finishedLevels();
    engine::SettingsStore::instance().setInt(kFinishedLevelKey, f == INT_MAX ? f : f + 1);
}

int MonthlyCollectionLayer::finishedLevels() {
    return std::max(0, engine::SettingsStore::instance().getInt(kFinishedLevelKey, 0));
}
