// The stored progress of the two map chests: never negative, never past the target.
#include <algorithm>

#include "engine/settings_store.h"
#include "game/inventory/level_chest_icon.h"
#include "game/inventory/star_chest_icon.h"

namespace {

int readProgress(const char* key, int target) {
    // std::clamp needs its lower bound at or below its upper one, so a negative target is raised
    // to 0. With target 20, a stored 25 reads as 20 and a stored -3 as 0.
    return std::clamp(engine::SettingsStore::instance().getInt(key, 0), 0, std::max(0, target));
}

void addProgress(const char* key, int target, int n) {
    // Summed in 64 bits so that a large n cannot overflow before the clamp; 18 + 5 with target 20
    // stores 20.
    const long long sum = static_cast<long long>(readProgress(key, target)) + n;
    engine::SettingsStore::instance().setInt(key, static_cast<int>(std::clamp<long long>(sum, 0, std::max(0, target))));
}

}  // namespace

void LevelChestIcon::addLevels(int n) { addProgress(kProgressKey, levelNeeded, n); }
int LevelChestIcon::count() { return readProgress(kProgressKey, levelNeeded); }
void StarChestIcon::addStars(int n) { addProgress(kProgressKey, starNeeded, n); }
int StarChestIcon::count() { return readProgress(kProgressKey, starNeeded); }
