/*
 * Gives ChestIcon the level chest's own rules for target, bar and leftover progress. The target is
 * the static levelNeeded, shared by the icons and addLevels, so a discount applied by one icon
 * also changes the cap for levels added later.
 */
#include "game/inventory/level_chest_icon.h"

#include <algorithm>

#include "engine/settings_store.h"
#include "game/services/text_service.h"

void LevelChestIcon::addLevels(int n) {
    addProgress(kProgressKey, levelNeeded, n);
}

int LevelChestIcon::count() { return readProgress(kProgressKey); }

int LevelChestIcon::targetFor(int percent, int versions) {
    // Older installs had a chest of 10 levels.
    const float base = versions <= 2 ? 10.0f : 20.0f;
    // 25 percent gives a share of 0.75: 15 levels of 20, or 7 of 10 once 7.5 is truncated. 100
    // percent gives 0, which is raised to 1.
    const float share = static_cast<float>(percent) / -100.0f + 1.0f;
    return std::max(1, static_cast<int>(share * base));
}

LevelChestIcon::LevelChestIcon()
    : ChestIcon({"level chest", kProgressKey, kGuideKey, kItemLevelChestDiscount, kTipTextId, 0,
                 "refresh_level_chest"}) {}

bool LevelChestIcon::init() {
    if (!ChestIcon::init()) return false;
    levelNeeded = 20;
    return true;
}

std::string LevelChestIcon::nodeName() const { return getNameTableString(kNodeNameId); }

void LevelChestIcon::applyDiscount(int percent) {
    levelNeeded = targetFor(percent, engine::SettingsStore::instance().getInt("versions", 1));
}

// Progress beyond the target gives more than 100: 15 of 10 is 150.
float LevelChestIcon::barPercent(int progress, int target) const {
    return static_cast<float>(progress) / static_cast<float>(std::max(1, target)) * 100.0f;
}

// With a target of 20, 27 leaves 7 and 50 leaves 20, not 30.
int LevelChestIcon::progressAfterOpening(int progress) const {
    // What went beyond the target stays in the chest.
    return std::min(levelNeeded, std::max(0, progress - levelNeeded));
}
