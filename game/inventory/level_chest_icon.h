#pragma once
// The level chest of the main map: it fills by one for each level won. For now its stored progress,
// which the level-complete screen adds to; the icon on the map comes with the chests' own screens.
#include "engine/node.h"

class LevelChestIcon : public engine::Node {
public:
    static constexpr const char* kProgressKey = "level_chest_level";
    // The levels a chest needs; 20 from the start of the process, lowered by the chest discount.
    static inline int levelNeeded = 20;

    // Stores min(levelNeeded, max(0, progress + n)).
    static void addLevels(int n);
    // The stored progress, read within 0..levelNeeded.
    static int count();
    static void resetStatics() { levelNeeded = 20; }
    const char* typeName() const override { return "LevelChestIcon"; }
};
