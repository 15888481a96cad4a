#pragma once
// The jackpot drop game. For now its state: the free drops, which the inventory routes here as
// GameItem 23, the tickets that won levels earn towards a free drop, the clock and the auto-popup gate. A new window resets nothing: tickets and free drops
// carry over.
#include <cstdint>

#include "engine/node.h"

class SceneJackpotDrop : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "jackpot_endTime";
    static constexpr int kWindowSeconds = 172800;
    static constexpr const char* kFreeDropsKey = "dropFreeCount";
    static constexpr const char* kShownKey = "last_jack_showtime";
    static constexpr int kShowIntervalSeconds = 780;
    static constexpr const char* kTicketKey = "jackpot_ticket";
    // Five tickets make one free drop.
    static constexpr int kTicketsForDrop = 5;

    // "dropFreeCount" += n; posts nothing. The count never goes below 0.
    static void addFreeDrops(int n);
    // The free drops held, never negative.
    static int freeDrops();
    // The stored tickets, read capped at five (and never below 0).
    static int ticketCount();
    // Stores ticketCount() + n; n may be negative.
    static void addTickets(int n);
    // Five tickets turn into one free drop and the tickets go to 0 (any above five are lost). The
    // level-complete panel and the map icon's bind both run this; true when a drop was made.
    static bool convertTickets();
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The auto-popup gate: open, more than one free drop, last shown over 780 s ago.
    static bool shouldAutoShow();
    static void markShown();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
};
