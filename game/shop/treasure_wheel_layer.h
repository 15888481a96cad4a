#pragma once
// The treasure wheel. For now its bought spins, which the purchase delivery adds when store slot 12 is
// paid, its clock, the auto-popup gate and the reset of a new run; the wheel's screen and its purchase
// popup come with the wheel itself.
#include <cstdint>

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

    static constexpr const char* kEndTimeKey = "treasure_wheel_endtime";
    static constexpr const char* kCanShowKey = "treasure_wheel_canshow";
    static constexpr const char* kEliteKey = "treasure_wheel_elite";
    static constexpr int kWindowSeconds = 86400;
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The auto-popup chain opens the wheel by itself once per installation, while it runs.
    static bool shouldShow();
    static void markShown();
    // A new run: ends a window from now, no elite sectors but sector 0, no spins bought in it. Paid
    // spins that still wait are kept: the player paid for them.
    static void reset();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the wheel.
    static int32_t endTime;
};

// The wheel's entry in the purchase delivery.
void registerTreasureWheelDelivery();
