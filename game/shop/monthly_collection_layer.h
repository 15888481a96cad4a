#pragma once
// The monthly collection event. For now what the rest of the game asks of it: the count of levels won
// at level 67 or higher since the month began, which fills its steps, and its paid track, which the
// purchase delivery unlocks when store slot 19 is paid. The collection's screens come with the event.
#include "engine/node.h"

class MonthlyCollectionLayer : public engine::Layer {
public:
    static constexpr const char* kFinishedLevelKey = "monthly_finished_level";
    // The event is open above level 66.
    static constexpr int kFirstLevel = 67;
    static constexpr const char* kVipKey = "monthly_vip";
    static constexpr int kStoreSlot = 19;
    // Node name of the VIP offer on the running scene.
    static constexpr int kVipOfferNameId = 2796;

    // One more finished level while the current level is kFirstLevel or higher; called once per won
    // level, before the level is moved on.
    static void countFinishedLevel();
    // The stored count, never negative.
    static int finishedLevels();
    static bool isVip();
    // "monthly_vip" = 1.
    static void setVip();
    const char* typeName() const override { return "MonthlyCollectionLayer"; }
};

// The paid track's entry in the purchase delivery.
void registerMonthlyCollectionDelivery();
