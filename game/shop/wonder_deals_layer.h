#pragma once
// The wonder deals: a timed chain of free and paid bundles, one after the other. For now its state
// (deal index, last auto-show and the pending paid deal, kept as text under "wonderdeals_config" and
// loaded on first use), the table of deals, its clock, the auto-popup gate and the reset of a new run;
// the screens come later.
#include <cstdint>
#include <vector>

#include "engine/node.h"

class WonderDealsLayer : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "wonder_deals_endtime";
    static constexpr const char* kConfigKey = "wonderdeals_config";
    static constexpr int kWindowSeconds = 172800;
    static constexpr int kEntryCount = 3;
    static constexpr int kDealEntry = 0;
    static constexpr int kShownEntry = 1;
    static constexpr int kPendingEntry = 2;
    static constexpr int kShowIntervalSeconds = 1200;
    // The popup shows itself only above this level.
    static constexpr int kLevelAbove = 31;
    static constexpr int kRowCount = 33;
    static constexpr int kColumns = 10;
    // After the last row the rows from this one repeat.
    static constexpr int kRepeatFrom = 12;

    // Per row: item count, price in cents (0 free), then (GameItem, count) pairs.
    static constexpr int rewards[kRowCount][kColumns] = {
        {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},      {1, 0, 6, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},      {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},
        {4, 299, 3, 2, 4, 2, 14, 10000, 1, 2},   {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},
        {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},          {4, 0, 6, 2, 4, 2, 0, 1, 5, 2},
        {1, 0, 7, 20, 0, 0, 0, 0, 0, 0},         {1, 0, 6, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 5, 1, 0, 0, 0, 0, 0, 0},          {2, 0, 14, 1000, 7, 20, 0, 0, 0, 0},
        {4, 299, 4, 2, 6, 2, 0, 1, 3, 2},        {1, 0, 8, 20, 0, 0, 0, 0, 0, 0},
        {1, 0, 6, 1, 0, 0, 0, 0, 0, 0},          {4, 0, 5, 2, 4, 2, 1, 2, 3, 2},
        {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},          {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},
        {1, 0, 4, 1, 0, 0, 0, 0, 0, 0},          {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},
        {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},      {1, 0, 3, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},          {4, 299, 4, 2, 6, 2, 14, 10000, 1, 2},
        {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},      {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},
        {4, 0, 4, 2, 3, 2, 0, 2, 6, 2},          {1, 0, 5, 2, 0, 0, 0, 0, 0, 0},
        {1, 0, 7, 20, 0, 0, 0, 0, 0, 0},         {1, 0, 4, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},      {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},
        {1, 0, 3, 1, 0, 0, 0, 0, 0, 0}};

    // Deal index, last auto-show, pending paid deal; empty until first loaded.
    static inline std::vector<int> configs;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 3, a longer list cut to 3.
    static void loadConfig();
    static void saveConfig();
    // A new run: the first deal, never shown, nothing pending.
    static void reset();
    // Above level 31, while the deals run, at most once every 1200 s.
    static bool shouldShow();
    static void markShown();
    // The table row of deal d (a negative index reads as deal 0): d below 33, else the rows 12..32
    // over and over.
    static int rowOfDeal(int deal);
    // The column of deal d's row; 0 for a column outside 0..9.
    static int rewardValue(int deal, int column);
    // Deal index and pending deal, read as at least 0.
    static int dealIndex();
    static int pendingDeal();
    static void setPendingDeal(int deal);

    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the deals.
    static int32_t endTime;
    const char* typeName() const override { return "WonderDealsLayer"; }
};
