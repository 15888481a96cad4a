#pragma once
// The journey event's state: 32 ints kept as text under "asiajourney_config", loaded on first use and
// saved whole on every change. For now the load, the save and the dice (slot 1), which the inventory
// routes here as GameItem 39.
#include <cstdint>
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
    // give none; padded with zeros to 32 (a longer list is cut to 32, with a warning).
    static void load();
    static void save();
    // Dice = max(0, dice + n), posts "aisa_dice_changed", saves.
    static void addDice(int n);
    // Seconds left of the super die's boost, or 0 when it does not run.
    static int superDiceSecondsLeft();
    // Forgets the loaded list (the game's statics reset).
    static void resetCache();

    // --- the run's clock, its reset and the auto-popup gate
    static constexpr const char* kEndTimeKey = "asiajourney_endtime";
    static constexpr int kWindowSeconds = 432000;
    static constexpr int kPiecesSlot = 0;
    static constexpr int kLastFaceSlot = 2;
    static constexpr int kGuideStepSlot = 3;
    static constexpr int kExtraCoinsEndSlot = 5;
    static constexpr int kTaskExpirySlot = 16;
    static constexpr int kTaskTypeSlot = 17;
    static constexpr int kTaskTargetSlot = 18;
    static constexpr int kTaskProgressSlot = 19;
    static constexpr int kTaskGuideSlot = 29;
    static constexpr int kExtraGuideSlot = 30;
    static constexpr int kLastShownSlot = 31;
    static constexpr int kTaskSeconds = 100800;
    static constexpr int kShowIntervalSeconds = 1200;
    static constexpr int kStartDice = 2;
    static constexpr int kStartFace = 7;
    // The end of the running journey as last read or set; -1 until first needed. The activity
    // schedule sets it when it starts a run.
    static int32_t endTime;
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // A new track: 32 zeros but the guide step, both boosts' ends and both guide indices; 2 dice, last
    // face 7, a fresh task; saved.
    static void reset();
    // A new task of a random kind, due in 28 hours, no progress; saved, posts "aisa_task_changed".
    static void rollTask();
    // While the journey runs: last shown at least 1201 s ago and at least two dice, counting the dice
    // that the pieces will become.
    static bool shouldAutoShow();
    static void markShown();

    // The steps of the journey's guides; each loads the state first, each setter saves it.
    static int guideStep();
    static void setGuideStep(int step);
    static int taskGuideIndex();
    static void setTaskGuideIndex(int value);
    static int extraGuideIndex();
    static void setExtraGuideIndex(int value);
};
