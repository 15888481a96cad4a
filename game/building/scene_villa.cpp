/*
 * Keeps the villa's progress in the settings store and applies the rules for moving from one villa
 * to the next. On entering the map, prepareVillaData chooses the villa to furnish and whether it
 * shows. Each stored step is later followed by completeIfBuilt, which raises the stored highest
 * villa. It leaves m_petIndex alone, so the next villa is taken up when prepareVillaData runs
 * again.
 */
#include "game/building/scene_villa.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/building/scene_build_island.h"
#include "game/services/stored_settings.h"
#include "game/services/utility_helpers.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

constexpr int kIslandBuildsBeforeVilla = 15;

// Keeps an index inside kStepCounts: 7 becomes 4 and -1 becomes 0.
int clampVilla(int villa) { return std::clamp(villa, 0, SceneVilla::kVillaCount - 1); }

}  // namespace

SceneVilla::~SceneVilla() {
    if (instance == this) instance = nullptr;
}

int SceneVilla::getStarCount() { return store().getIntInRange(kStarKey, 0, 0, INT_MAX); }

void SceneVilla::setStarCount(int stars) { store().setInt(kStarKey, std::max(0, stars)); }

int SceneVilla::villaStepCount(int villa) { return kStepCounts[clampVilla(villa)]; }

// Villa 0 gives 3, villa 1 gives 6, and villa 4 would give 15 but is cut to 6.
int SceneVilla::stepCost(int villa) { return std::min(3 * clampVilla(villa) + 3, 6); }

int SceneVilla::builtSteps(int villa) {
    const int v = clampVilla(villa);
    return store().getIntInRange(numberedKey(kFurnitureKeyPrefix, v), 0, 0, kStepCounts[v]);
}

void SceneVilla::prepareVillaData() {
    const int max = store().getIntInRange(kMaxPetKey, 0, 0, kVillaCount - 1);
    store().setBool(numberedKey(kUnlockKeyPrefix, 0), true);
    store().setBool(kRedDotKey, false);
    m_petIndex = max;
    instance = nullptr;
    isShow = true;
    // Were the islands first, the villa would wait for 15 builds on the second island.
    if (!isVillaFirst() && SceneBuildIsland::getIslandFinishedCount(1) < kIslandBuildsBeforeVilla) {
        isShow = false;
        return;
    }
    // After the fifth villa the islands take its place.
    if (store().getBool(numberedKey(kCompleteKeyPrefix, kVillaCount - 1), false)) isShow = false;
}

bool SceneVilla::shouldShowStarWave() {
    // More than two stars is enough for one piece of villa 0, which costs 3.
    return isShow && getStarCount() > 2 && !store().getBool(kFirstClearKey, false);
}

bool SceneVilla::completeIfBuilt(int villa, int highestVilla) {
    const int v = clampVilla(villa);
    if (builtSteps(v) < kStepCounts[v] || v != highestVilla) return false;
    // The flag makes repeated calls harmless: a second call for the same villa changes nothing and
    // returns false.
    if (store().getBool(numberedKey(kCompleteKeyPrefix, v), false)) return false;
    store().setBool(numberedKey(kCompleteKeyPrefix, v), true);
    const int next = std::min(v + 1, kVillaCount - 1);
    // The fifth villa unlocks nothing: the islands come next.
    if (v < kVillaCount - 1) store().setBool(kRedDotKey, true);
    store().setInt(kMaxPetKey, next);
    store().setBool(numberedKey(kUnlockKeyPrefix, next), true);
    TC_INFO("villa: villa %d is complete; villa %d is unlocked", v, next);
    return true;
}
