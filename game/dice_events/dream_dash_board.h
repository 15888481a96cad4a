#pragma once
// The dream-dash dice event. For now its state: the dice, which the inventory routes here as
// GameItem 21, the pieces, the clock, the auto-popup gate, the start of a new run, and the goods of
// its three paid offers (store slots 20 to 22).
#include <cstdint>

#include "engine/node.h"

class DreamDashBoard : public engine::Layer {
public:
    static constexpr int kStartDice = 3;
    static constexpr const char* kEndTimeKey = "dream_endTime";
    static constexpr int kWindowSeconds = 432000;
    static constexpr const char* kDiceKey = "dice_count";
    static constexpr const char* kPiecesKey = "dream_ticket";
    static constexpr const char* kShownKey = "dream_showtime";
    static constexpr int kShowIntervalSeconds = 1020;
    static constexpr int kFreshSeconds = 15;
    static constexpr int kPiecesForDice = 12;
    static constexpr int kGiftSeconds = 600;

    // "dice_count" = max(0, count + n), then posts "add_dice_num".
    static void addDice(int n);
    // "dice_count" (default 3), never negative.
    static int diceCount();
    static void setDiceCount(int n);
    // "dream_ticket", never negative.
    static int pieceCount();
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // A new run: the token, the stages, the first board of cycle 1, 3 dice, no pieces or money, the
    // timed gift 600 s away; guides and the interval keys stay.
    static void startRound();
    // The auto-popup gate: just opened, or open with exactly 12 pieces, and last shown over 1020 s ago.
    static bool shouldAutoShow();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
};

// The paid offers' entry in the purchase delivery.
void registerDreamDashDelivery();
