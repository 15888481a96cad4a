#pragma once
// The flower sale: a one-day sale of three bundles of coins and items the player picks. For now its
// state (13 ints kept as text under "flower_sale_config", loaded on first use), its clock, the
// auto-popup gate and the reset of a new round; the screens come later.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "game/services/game_item.h"

class FlowerSaleLayer : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "flower_sale_endtime";
    static constexpr const char* kConfigKey = "flower_sale_config";
    static constexpr int kWindowSeconds = 86400;
    static constexpr int kBundleCount = 3;
    static constexpr int kItemSlots = 3;
    static constexpr int kChoiceCount = 4;
    static constexpr int kFirstBoughtEntry = 9;
    static constexpr int kShownEntry = 12;
    static constexpr int kEntryCount = 13;
    static constexpr int kMaxBuys = 2;

    static constexpr int rewardCoins[kBundleCount] = {30000, 42000, 66000};
    // By bundle, item slot and choice; cells without an offer hold item 0 with count 0.
    static constexpr int selectItems[kBundleCount][kItemSlots][kChoiceCount] = {
        {{1, 0, 15, 0}, {3, 4, 6, 0}, {0, 0, 0, 0}},
        {{1, 0, 5, 0}, {4, 6, 15, 0}, {0, 0, 0, 0}},
        {{0, 1, 15, 6}, {2, 3, 4, 5}, {14, 5, 6, 15}}};
    static constexpr int selectItemsCounts[kBundleCount][kItemSlots][kChoiceCount] = {
        {{8, 5, 5, 0}, {10, 8, 8, 0}, {0, 0, 0, 0}},
        {{12, 8, 25, 0}, {11, 7, 2, 0}, {0, 0, 0, 0}},
        {{9, 13, 8, 28}, {50, 20, 15, 15}, {24000, 12, 8, 3}}};

    // Choices (3 per bundle), times bought (per bundle), auto-shows this round; empty until loaded.
    static inline std::vector<int> configs;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 13, a longer list cut to 13.
    static void loadConfig();
    static void saveConfig();
    // A new round: no choices, nothing bought, no auto-show.
    static void reset();
    // The choice of bundle n's item slot k, -1 (none) .. 3; a bundle or slot outside the table is
    // logged and reads -1 or changes nothing.
    static int choice(int bundle, int slot);
    static void setChoice(int bundle, int slot, int value);
    // Times bundle n was bought, read within 0..2.
    static int boughtCount(int bundle);
    static void countBuy(int bundle);
    // The popup shows itself once in each hour of the round, starting with the first, while the sale
    // runs.
    static bool shouldShow();
    static void markShown();
    // Slot 0: the bundle's coins; slot j: the item picked for item slot j - 1, nothing when none.
    static std::pair<GameItem, int> slotReward(int bundle, int slot);

    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the sale.
    static int32_t endTime;
    const char* typeName() const override { return "FlowerSaleLayer"; }
};
