#pragma once
// The journey event's state: 32 ints kept as text under "asiajourney_config", loaded on first use and
// saved whole on every change. Every reader loads the list first; a slot used as a count, a cell, a
// face, a type or a level reads within its range (a damaged value is logged once per slot until the
// list is loaded again). The dice (slot 1) are also GameItem 39 of the inventory.
#include <array>
#include <cstdint>
#include <vector>

// The kinds of task, with what counts for each.
enum class EAsiaJourneyTaskType : int {
    cells = 0,   // every cell the token moves by a roll
    rolls = 1,   // every die rolled
    points = 2,  // the points of every roll
    coins = 3,   // the amount of every coin pop
    chests = 4,  // every chest opened
};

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

    // A roll is being played out on the board or in the building layer: their buttons do nothing.
    static bool isRunning;

    static constexpr int kFaceCount = 8;
    // Points of the faces of the normal die and of the super die.
    static constexpr std::array<int, kFaceCount> diceSides{1, 2, 3, 4, 5, 6, 10, 20};
    static constexpr std::array<int, kFaceCount> superDiceSides{2, 4, 6, 8, 10, 12, 20, 40};

    // --- pieces and dice
    static int pieces();
    // Pieces = max(0, pieces + n); saved.
    static void addPieces(int n);
    static int dice();

    // --- the die and the token
    static constexpr int kTokenCellSlot = 4;
    static constexpr int kLastCell = 375;
    // The face of the last roll, 0..7; 8 (read from a larger stored value) has no picture.
    static int lastFace();
    // Stores face only when it is 0..7; saves in every case.
    static void setLastFace(int face);
    // The points of face 0..7 on the super die while its boost runs, else on the normal die; 1 for any
    // other face.
    static int facePoints(int face);
    static int tokenCell();
    static void setTokenCell(int cell);

    // --- the boosts: each purchase runs its boost 1800 s longer
    static constexpr int kExtraCoinsWindow = 36000;
    static constexpr int kBoostSeconds = 1800;
    // Seconds left of the extra coins' boost (running while 1..36000 s are left), or 0.
    static int extraCoinsSecondsLeft();
    // The end grows by 1800 s while it lies ahead, else it becomes now + 1800; saved.
    static void addExtraCoinsTime();
    static void addSuperDiceTime();
    enum class Boost { ExtraCoins, SuperDice };
    // Whether the boost, once purchases more of 1800 s each are added from now, still reads as running:
    // time stacked past the reading window would read as no boost at all.
    static bool boostTimeFits(Boost boost, int purchases);
    // Purchases of the boost paid for and not yet delivered (its three store slots).
    static int pendingBoostPurchases(Boost boost);
    // One more purchase fits after the pending ones: the shop's buy buttons are enabled.
    static bool canBuyBoost(Boost boost);
    static constexpr int kFirstExtraCoinsStoreSlot = 40;
    static constexpr int kFirstSuperDiceStoreSlot = 43;
    static constexpr int kBoostStoreSlots = 3;

    // --- the buildings: 0..6 along the track run to level 60, the final building 7 to level 100
    static constexpr int kBuildingCount = 8;
    static constexpr int kFinalBuilding = 7;
    static constexpr int kFirstBuildingLevelSlot = 7;
    static constexpr int kFirstBuildingTimerSlot = 21;
    static constexpr int kBuildingTopLevel = 60;
    static constexpr int kFinalBuildingTopLevel = 100;
    static constexpr int kBuildingTimerSeconds = 3600;
    // Building i's level; 0 for an index outside 0..7 (logged).
    static int buildingLevel(int i);
    // Stores level clamped to the building's range; an index outside 0..7 changes nothing. Saves in every
    // case.
    static void setBuildingLevel(int i, int level);
    // Seconds left of building i's reward window, running while 1..3599 s are left, else 0 (also for an
    // index outside 0..7).
    static int buildingTimerLeft(int i);
    // The window ends 3600 s from now; saved. An index outside 0..7 changes nothing.
    static void startBuildingTimer(int i);

    // --- journey coins, paid with the end-of-track prize
    static constexpr int kJourneyCoinsSlot = 15;
    static int journeyCoins();
    static void setJourneyCoins(int n);
    // Journey coins = max(0, coins + n), stopping at the int range; saved.
    static void addJourneyCoins(int n);

    // --- the task
    static constexpr int kFinishedTasksSlot = 20;
    static constexpr int kTaskTypeCount = 5;
    // Counts n for the current task when it is of type; otherwise stores and posts nothing. The stored
    // progress is first lowered to the target. Saved; posts "aisa_task_changed".
    static void addTaskProgress(EAsiaJourneyTaskType type, int n);
    static int taskType();
    // 2 when the stored target is below 1.
    static int taskTarget();
    // The stored progress, at most the target.
    static int taskProgress();
    static void setTaskProgress(int n);
    // Seconds left of the task (1..100800), else 0.
    static int taskSecondsLeft();
    static int finishedTasks();
    static void setFinishedTasks(int n);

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
