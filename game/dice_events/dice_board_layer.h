#pragma once
// The dice board event with cash and buildings. For now its state: the dice, which the inventory
// routes here as GameItem 17, the pieces and the board's counts, the clock, the auto-popup gate and
// the start of a new run.
#include <cstdint>

#include "engine/node.h"

class DiceBoardLayer : public engine::Layer {
public:
    static constexpr int kStartDice = 3;
    static constexpr const char* kEndTimeKey = "monopoly_endTime";
    static constexpr int kWindowSeconds = 432000;
    static constexpr const char* kDiceKey = "monopoly_dice_count";
    static constexpr const char* kPiecesKey = "monopoly_ticket";
    static constexpr const char* kCashKey = "monopoly_cash_count";
    static constexpr const char* kExtraCoinsKey = "monopoly_extra_coin";
    static constexpr const char* kFinishKey = "monopoly_finish_count";
    static constexpr const char* kTokenKey = "monopoly_user_pos";
    static constexpr const char* kShownKey = "monopoly_showtime";
    static constexpr int kShowIntervalSeconds = 720;
    // The window's first 172814 s show the board by themselves.
    static constexpr int kFreshSeconds = 172815;
    static constexpr int kPiecesForDice = 12;
    static constexpr int kBuildingCount = 12;
    static constexpr int kCellCount = 24;
    static constexpr int kMinLevel = 29;
    static constexpr int buildCost[kBuildingCount] = {3000,  8000,  8000,  8000,  10000, 10000,
                                                      10000, 13000, 13000, 13000, 18000, 25000};

    // "monopoly_dice_count" = max(0, count + n); posts nothing.
    static void addDice(int n);
    // "monopoly_dice_count" (default 3), never negative.
    static int diceCount();
    // Pieces are not clamped when added; stored counts read within their ranges.
    static int pieceCount();
    static void addPieces(int n);
    static int cashCount();
    static int extraCoins();
    static int buildingsDone();
    static int tokenCell();

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // From level 29 while the end lies 0..432000 s ahead.
    static bool isActive();
    // A new run: token, buildings, extra coins and cash back to 0; at least 3 dice; pieces carry over.
    static void startRound();
    // The auto-popup gate: within the window's first 172814 s, or open with exactly 12 pieces, and
    // last shown over 720 s ago.
    static bool shouldAutoShow();
    static void markShown();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
};
