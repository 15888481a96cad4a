#pragma once
// The pre-level boosters chosen for the next level start. The booster buttons (here) choose and drop
// them; the level-start popup shows them and the play layer spends them as the level starts.
#include <array>

#include "game/services/game_item.h"

struct PreLevelChoice {
    // The pre-level boosters are GameItem 3..6; isSelect is indexed by item - 3.
    static constexpr int kFirstBooster = kItemLightning;
    static constexpr int kBoosterCount = 4;

    static inline std::array<bool, kBoosterCount> isSelect = {};

    // Whether item is a pre-level booster, 3..6.
    static bool isPreLevelBooster(int item) { return item >= kFirstBooster && item < kFirstBooster + kBoosterCount; }
    // The flag of item; false for anything that is not a pre-level booster.
    static bool isSelected(int item) { return isPreLevelBooster(item) && isSelect[item - kFirstBooster]; }
    // Sets the flag of item; anything that is not a pre-level booster changes nothing.
    static void setSelected(int item, bool selected) {
        if (isPreLevelBooster(item)) isSelect[item - kFirstBooster] = selected;
    }
};
