#pragma once
// The treasure wheel. For now its bought spins, which the purchase delivery adds when store slot 12 is
// paid; the wheel's screen and its purchase popup come with the wheel itself.
#include "engine/node.h"

class TreasureWheelLayer : public engine::Layer {
public:
    static constexpr const char* kBoughtKey = "treasure_wheel_bought";
    static constexpr const char* kBoughtTimesKey = "treasure_wheel_bought_times";
    static constexpr int kStoreSlot = 12;
    // Node name of its offer on the running scene.
    static constexpr int kOfferNameId = 2804;

    // true: one more paid spin waits and the run counts one more purchase; false: a waiting spin is
    // used (never below none). Paid spins are a count, so two purchases before a spin give two spins.
    static void setBought(bool bought);
    static bool isBought() { return waitingSpins() > 0; }
    // Paid spins not used yet; never negative.
    static int waitingSpins();
    // Spins bought in the current run; never negative.
    static int boughtTimes();
};

// The wheel's entry in the purchase delivery.
void registerTreasureWheelDelivery();
