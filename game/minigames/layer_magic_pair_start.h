#pragma once
// The magic pair card game's start layer. For now its clock, which the tile puzzle asks before it puts
// magic-pair tickets on tiles, and its tickets, which the ticket packs add to.
#include <cstdint>

#include "engine/node.h"

class LayerMagicPairStart : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "magicpair_run_endtime";
    static constexpr int kWindowSeconds = 172800;
    static constexpr const char* kTicketKey = "magicpair_run_ticket";
    static constexpr int kStartTickets = 30;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The tickets held; a negative stored count reads 0.
    static int tickets();
    // Adds n to the tickets held (a negative stored count counting as 0), never below 0.
    static void addTickets(int n);
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
};
