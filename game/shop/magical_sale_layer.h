#pragma once
// The magical sale. For now its state: the clock, the progress (four ints kept as text, loaded on
// first use), the auto-popup gate and the reset, which the purchase delivery also runs after granting
// the sale's bundle (store slot 30); the sale's screens and icon come with the sale itself.
#include <cstdint>
#include <vector>

#include "engine/node.h"

class MagicalSaleLayer : public engine::Layer {
public:
    // Level, stars in the bar, pending stars and times shown, joined by "*".
    static constexpr const char* kConfigKey = "magical_sale_config";
    static constexpr int kStoreSlot = 30;

    static constexpr const char* kEndTimeKey = "magical_sale_endtime";
    static constexpr int kWindowSeconds = 172800;
    static constexpr int kEntryCount = 4;
    static constexpr int kTopLevel = 4;
    static constexpr int kBarSize = 3;

    // Progress back to zero: four zero entries, saved.
    static void reset();

    // Level, bar stars, pending stars, times shown; empty until first loaded.
    static inline std::vector<int> configs;
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 4, a longer list cut to 4.
    static void loadConfig();
    static void saveConfig();
    // Level 0..4 and bar stars 0..3 read clamped; pending stars read as at least 0.
    static int level();
    static int barStars();
    static int pendingStars();
    static void setPendingStars(int n);
    static void setLevel(int n);
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Once per level, when the waiting stars would fill the bar. It does not look at the window: stars
    // only come in while the sale runs.
    static bool shouldShow();
    static void markShown();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the sale.
    static int32_t endTime;
};

// The sale's entry in the purchase delivery.
void registerMagicalSaleDelivery();
