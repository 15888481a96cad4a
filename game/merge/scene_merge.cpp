#include "game/merge/scene_merge.h"

#include <cstdint>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_order.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/node_merge_chest.h"
#include "game/puzzle/level_store.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"

int SceneMerge::secondsLeft() {
    if (LevelStore::currentLevel() < kMinimumLevel) return -1;
    const int64_t end = readStoredEndTime(kEndTimeKey);
    const int64_t now = secondsNow();
    if (end != 0 && now - end < kRestSeconds) {
        if (now >= end) return -1;
        if (end - now <= kWindowSeconds) return static_cast<int>(end - now);
    }
    engine::SettingsStore::instance().setDouble(kEndTimeKey, static_cast<double>(now + kWindowSeconds));
    TC_INFO("merge event: a new window opens until %lld", static_cast<long long>(now + kWindowSeconds));
    resetProgress();
    return kWindowSeconds;
}

void SceneMerge::resetProgress() {
    LayerMergeBoard::reset();
    LayerMergeBuild::resetProgress();
    LayerMergeOrder::resetProgress();
    LayerMergeSet::reset();
    LayerMergeStorage::resetProgress();
    NodeMergeChest::resetProgress();
}

// Placeholders until the scene is built.
bool SceneMerge::shouldAutoShow() { return false; }
SceneMerge* SceneMerge::openOn(engine::Node*) { return nullptr; }
bool SceneMerge::init() { return engine::Layer::init(); }
void SceneMerge::onExit() { engine::Layer::onExit(); }
void SceneMerge::onButton(engine::Widget*, int) {}
NodeMergeChest* SceneMerge::chest(int kind) const { return kind >= 0 && kind < 3 ? chests_[kind] : nullptr; }
