#pragma once
// The shell event: a three-day climb of a tower of 30 floors. For now its state: the clock, the
// tickets, the climb's floor, the auto-popup gate and the reset of a new window; the tower's screen
// comes later.
#include <cstdint>

#include "engine/node.h"

class LayerShellEvent : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "shell_endTime";
    static constexpr int kWindowSeconds = 259200;
    static constexpr const char* kTicketKey = "shell_ticket";
    static constexpr const char* kFloorKey = "shell_floor";
    static constexpr const char* kGhostFloorKey = "ghost_floor";
    static constexpr const char* kTreatKey = "treat_idx";
    static constexpr const char* kShownKey = "last_shell_showtime";
    static constexpr int kShowIntervalSeconds = 900;
    static constexpr int kTicketsForClimb = 10;
    static constexpr int kTopFloor = 29;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The stored tickets (default 10) read within 0..10.
    static int ticketCount();
    // Tickets = ticketCount() + n, never below 0.
    static void addTickets(int n);
    // The climber's floor, -1 (no climb) .. 29.
    static int floor();
    // The floor of the climb's last ghost, -1 (none) .. 29.
    static int ghostFloor();
    // The auto-popup gate: just opened, or open with ten tickets, and last shown over 900 s ago.
    static bool shouldAutoShow();
    static void markShown();
    // A new window ends any climb; the bank of rewards stays.
    static void resetProgress();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
    const char* typeName() const override { return "LayerShellEvent"; }
};
