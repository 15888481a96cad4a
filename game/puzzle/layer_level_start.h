#pragma once
// The popup before a level. What it chooses outlives it: the boosters chosen for the next level and
// the booster won with the rewarded video, which the play layer applies (and clears) as the level
// starts. The popup's screen is built with its own work; until then only this shared state exists.
#include <array>

#include "engine/node.h"
#include "game/inventory/game_item.h"

class LayerLevelStart : public engine::Layer {
public:
    // The pre-level boosters are GameItem 3..6; isSelect is indexed by item - 3.
    static constexpr int kFirstBooster = kItemLightning;
    static constexpr int kBoosterCount = 4;

    // The boosters chosen for the next level.
    static inline std::array<bool, kBoosterCount> isSelect = {};
    // The booster won with the video (3..6), or -1 for none.
    static inline int videoFinalBooster = -1;

    // Whether item is a pre-level booster, 3..6.
    static bool isPreLevelBooster(int item) { return item >= kFirstBooster && item < kFirstBooster + kBoosterCount; }
    // The flag of item; false for anything that is not a pre-level booster.
    static bool isSelected(int item) { return isPreLevelBooster(item) && isSelect[item - kFirstBooster]; }
    // Sets the flag of item; anything that is not a pre-level booster changes nothing.
    static void setSelected(int item, bool selected) {
        if (isPreLevelBooster(item)) isSelect[item - kFirstBooster] = selected;
    }
    // No booster chosen and none won. The popup does this when it is made, and also when it closes
    // without starting a level, so that a closed popup leaves no choice for a later level.
    static void clearChoices() {
        isSelect = {};
        videoFinalBooster = -1;
    }
    // Back to a fresh process.
    static void resetStatics() { clearChoices(); }

    const char* typeName() const override { return "LayerLevelStart"; }
};
