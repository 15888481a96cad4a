#pragma once
// The journey event's state: 32 ints kept as text under "asiajourney_config", loaded on first use and
// saved whole on every change. For now the load, the save and the dice (slot 1), which the inventory
// routes here as GameItem 39.
#include <vector>

class JourneyState {
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kDiceSlot = 1;
    static constexpr int kSuperDiceEndSlot = 6;
    // The super die's boost runs while its end lies 1..35999 s ahead.
    static constexpr int kSuperDiceWindow = 36000;

    static std::vector<int> configs;

    // Fills configs from the store: fields joined by "*", read as atoi reads them; fewer than two fields
    // give none; padded with zeros to 32 (a longer list keeps all its entries).
    static void load();
    static void save();
    // Dice = max(0, dice + n), posts "aisa_dice_changed", saves.
    static void addDice(int n);
    // Seconds left of the super die's boost, or 0 when it does not run.
    static int superDiceSecondsLeft();
    // Forgets the loaded list (the game's statics reset).
    static void resetCache();

    // The steps of the journey's guides; each loads the state first, each setter saves it.
    static constexpr int kGuideStepSlot = 3;
    static constexpr int kTaskGuideSlot = 29;
    static constexpr int kExtraGuideSlot = 30;
    static int guideStep();
    static void setGuideStep(int step);
    static int taskGuideIndex();
    static void setTaskGuideIndex(int value);
    static int extraGuideIndex();
    static void setExtraGuideIndex(int value);
};
