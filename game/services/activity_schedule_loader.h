#pragma once
// The timed events and sales of the main map take turns: each time the map is built the schedule
// notes which activities run and starts new ones, at most four at a time, each only after its cooling
// down since its last run, and none started much more often than the least-started ones.
#include <cstdint>
#include <string>
#include <vector>

enum class EActivitiesType : int {
    Tournament = 0,
    TicketRun = 1,
    MagicPair = 2,
    ShellEvent = 3,
    DiceBoard = 4,
    JackpotDrop = 5,
    DreamDash = 6,
    TreasureWheel = 7,
    WishWheel = 8,
    TreasureExpress = 9,
    MagicalSale = 10,
    FlowerSale = 11,
    Jigsaw = 12,
    Journey = 13,
    WonderDeals = 14,
};

// One activity's row in the schedule. Each event adds its own from its folder (addActivity), as it
// adds its map icon; the schedule keeps the rows by type and walks them in its own fixed order, so
// the order of the adding lines changes nothing.
struct ActivityRow {
    EActivitiesType type = EActivitiesType::Tournament;
    // The name the log uses.
    const char* name = "";
    // The stored end; nullptr for the tournament, which keeps its own end.
    const char* key = nullptr;
    // The event's cached end, written with the store when a window opens.
    int32_t* endTime = nullptr;
    int (*secondsLeft)() = nullptr;
    // Run when a new window opens; nullptr: nothing is reset.
    void (*reset)() = nullptr;
    int minLevel = 0;
    int duration = 0;
    int coolDown = 0;
    // The tournament's own start (slot 0): whether a new one is due, and starting it.
    bool (*needsNew)() = nullptr;
    void (*startNew)() = nullptr;
};

// Replaces the row of row.type; a type outside 0..14 is refused with a warning.
void addActivity(const ActivityRow& row);
// Forgets every row (the hooks list clears the table before the events add theirs).
void clearActivities();

class ActivityScheduleLoader {
public:
    static constexpr int kTypeCount = 15;
    static constexpr int kMaxRunning = 4;
    // min is taken over the tournament and types 1..7.
    static constexpr int kCountedTypes = 8;
    // A type may be started at most this many times more than the least-started.
    static constexpr int kMaxLead = 2;
    static constexpr const char* kCountsKey = "activities_valid";

    // Running types in the order they were added, without repeats.
    static inline std::vector<EActivitiesType> actives;
    // The smallest start count among the counted types the player can reach.
    static inline int min = 0;

    // The map's pass: forget the running list, read min, note what runs, start what may.
    static void init();
    // Starts type when its count, the level, the room and its cooling down allow it; then its end is
    // set and the start counted. A type outside 1..14 is refused.
    static bool tryStart(EActivitiesType type, int minLevel, int duration, int coolDown);
    // How often type was started (0 when the stored list is shorter or that piece is not a count).
    // The stored text is parsed once and read from then on until it changes.
    static int startCount(EActivitiesType type);
    // Rewrites the stored list with all 15 counts, type's raised by one.
    static void countStart(EActivitiesType type);
    static bool hasRoom();
    static void markActive(EActivitiesType type);
    // Marks every activity whose time left is at least 1 s.
    static void registerRunning();
    // Walks the fifteen slots, starting at the clock's second, and starts what may start.
    static void startNewActivities();
    // The stored end key of type; "error" outside 1..14.
    static const char* endTimeKey(EActivitiesType type);
    // The name the log uses.
    static const char* activityName(EActivitiesType type);
    // The stored counts, 15 entries (zeros for missing ones and for pieces that are not counts;
    // pieces past the fifteenth are dropped with a warning).
    static std::vector<int> storedCounts();

    // The running list and the parsed counts; the rows stay as the events added them.
    static void resetStatics();
};
