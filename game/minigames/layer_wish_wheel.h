#pragma once
// The wish wheel. For now its state: the clock, which the tile puzzle asks before it puts wish-wheel
// tickets on tiles, the tickets, the prize percent reached and the reset of a new window.
#include <cstdint>

#include "engine/node.h"

class LayerWishWheel : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "wish_wheel_endtime";
    static constexpr int kWindowSeconds = 86400;
    static constexpr const char* kTicketKey = "wwt";
    static constexpr const char* kPercentKey = "wwreward";
    static constexpr const char* kSpinTimesKey = "ww_spin_times";
    static constexpr int kStartTickets = 10;
    static constexpr int kLowestPercent = 30;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The stored tickets; a negative value reads 0.
    static int ticketCount();
    // Tickets = ticketCount() + n, never below 0.
    static void addTickets(int n);
    // The prize percent reached, at least 30.
    static int prizePercent();
    static void setPrizePercent(int percent);
    // A new window: no spins, 30 %, 10 tickets.
    static void resetProgress();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
};
