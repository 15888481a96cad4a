#pragma once
// The level quest's rules as the rest of the game reads them: whether the quest runs at this level,
// which kind group it counts, its images, and the count of tiles matched in levels that the map has
// not counted into the quest yet. The icon's own screen and its count-up are built with the map.
#include <string>

#include "engine/node.h"
#include "engine/object.h"

class QuestIcon : public engine::Node {
public:
    static constexpr int kFirstLevel = 20;
    static constexpr int kKindsPerGroup = 9;
    static constexpr int kGroupCount = 4;
    // The pending count's range: a level adds at most one per tile, the count-up leaves a small deficit.
    static constexpr int kMinPending = -1024;
    static constexpr int kMaxPending = 1 << 20;

    static constexpr const char* kTypeKey = "quest_type";
    static constexpr const char* kPendingKey = "quest_pending_count";

    static QuestIcon* create() { return engine::makeObject<QuestIcon>(); }
    const char* typeName() const override { return "QuestIcon"; }

    // Tiles of the quest's kind group matched and not yet counted into the quest; may be negative
    // (the count-up takes one step past what was announced, and the next level makes up for it).
    // Change it only through addPending/setPending, which store it in the same frame, so that a won
    // level's count survives until the map has counted it.
    //
    // The saved board keeps tempCount as it stands when the board is saved (negative included); a
    // resumed board hands its count back with setPending, never addPending, since the stored count
    // already holds it.
    static inline int tempCount = 0;
    // A quest completion is due to be shown on the map; the play button and the auto-popups wait.
    static inline bool willReward = false;

    // Adds n (2 per matched pair of the quest's kind group) and stores the result.
    static void addPending(int n);
    // Sets and stores the pending count (a resumed board, a lost level's 0, the map's count-up).
    static void setPending(int n);
    // Reads the stored pending count back into tempCount, clamped; for a fresh process.
    static void loadPending();

    // The quest runs from level 20 on.
    static bool isAvailable();
    // The stored kind group, 0..3, or -1 before the first quest; out-of-range values are clamped.
    static int questType();
    // Whether a tile kind counts for the running quest.
    static bool countsKind(int kind);
    static bool hasReward() { return willReward; }
    // Images 1 and 2 of the running quest's kind group; empty without one.
    static std::string questFrameName();
    static std::string questFrameName2();

    // Back to a fresh process: nothing pending, no reward due.
    static void resetStatics();
};
