#pragma once
// The monthly collection event. For now what the level-complete screen asks of it: the count of
// levels won at level 67 or higher since the month began, which fills its steps.
#include "engine/node.h"

class MonthlyCollectionLayer : public engine::Layer {
public:
    static constexpr const char* kFinishedLevelKey = "monthly_finished_level";
    // The event is open above level 66.
    static constexpr int kFirstLevel = 67;

    // One more finished level while the current level is kFirstLevel or higher; called once per won
    // level, before the level is moved on.
    static void countFinishedLevel();
    // The stored count, never negative.
    static int finishedLevels();
    const char* typeName() const override { return "MonthlyCollectionLayer"; }
};
