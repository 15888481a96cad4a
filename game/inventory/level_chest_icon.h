#pragma once
// The level chest of the main map: it fills by one for each level won (the level-complete screen adds
// them) and opens the blue chest when full. The chest discount (GameItem 35) lowers its target.
#include <string>

#include "engine/object.h"
#include "game/inventory/chest_icon.h"

class LevelChestIcon : public ChestIcon {
public:
    static constexpr const char* kProgressKey = "level_chest_level";
    static constexpr const char* kGuideKey = "level_chest_guide";
    // The icon's name under its parent.
    static constexpr int kNodeNameId = 151;
    static constexpr int kTipTextId = 33;
    // The levels a chest needs; 20 from the start of the process and whenever an icon is made, lowered
    // by the chest discount when an icon redraws.
    static inline int levelNeeded = 20;

    // Stores min(levelNeeded, max(0, progress + n)), keeping progress that already went beyond the target.
    static void addLevels(int n);
    // The stored progress, which may lie beyond levelNeeded once a discount lowered it.
    static int count();
    // The target with a discount of percent (at least 1): in single precision, truncated, never below 1;
    // the base is 10 for installs of "versions" 2 or less, else 20.
    static int targetFor(int percent, int versions);
    static void resetStatics() { levelNeeded = 20; }

    static LevelChestIcon* create() { return engine::makeObject<LevelChestIcon>(); }
    LevelChestIcon();
    bool init() override;
    const char* typeName() const override { return "LevelChestIcon"; }

protected:
    std::string nodeName() const override;
    int target() const override { return levelNeeded; }
    void applyDiscount(int percent) override;
    float barPercent(int progress, int target) const override;
    int progressAfterOpening(int progress) const override;
};
