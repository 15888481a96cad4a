/*
 * Clamps the level on reading: a stored 0 gives 1, and 2000 gives 1760.
 */
#include "game/services/current_level.h"

#include "game/services/stored_settings.h"

int storedCurrentLevel() {
    const int level = readStoredInt("game_stage", 1);
    if (level < kFirstLevel) return kFirstLevel;
    if (level > kLastLevel) return kLastLevel;
    return level;
}

void storeCurrentLevel(int level) { writeStoredInt("game_stage", level); }
