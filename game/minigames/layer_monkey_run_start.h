#pragma once
// The ticket run game's start layer, the magic pair's twin: the clock, which the level bar's run-game
// counter asks, the tickets, which the ticket packs add to, the level's cost (the magic pair's table),
// the auto-popup gate and the reset of a new window. Play takes the level's tickets and the layer goes
// after its opening; no board follows.
#include <cstdint>

#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/ticket_game_start_layer.h"

class LayerMonkeyRunStart : public TicketGameStartLayer {
public:
    static constexpr const char* kEndTimeKey = "monkey_run_endtime";
    static constexpr int kWindowSeconds = 172800;
    static constexpr const char* kTicketKey = "monkey_run_ticket";
    static constexpr int kStartTickets = 30;
    static constexpr const char* kShownKey = "monkey_run_showtime";
    static constexpr int kShowIntervalSeconds = 480;
    static constexpr const char* kLevelKey = "monkey_level";
    static constexpr const char* kLevelFinishKey = "monkey_level_finish";
    static constexpr const char* kRestartTimesKey = "monkey_restart_times";

    // Set when the run game asks to be restarted from the map: the map's chain then opens this layer
    // before every other popup. The layer's setup clears it.
    static inline bool isRestart = false;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The tickets held; a negative stored count reads 0.
    static int tickets();
    static int ticketCount() { return tickets(); }
    // Adds n to the tickets held (a negative stored count counting as 0), never below 0.
    static void addTickets(int n);
    // The stored level, 1..8.
    static int level();
    static int ticketsForLevel();
    static bool hasTicketsForLevel() { return tickets() >= ticketsForLevel(); }
    // The plays the tickets pay for (the magic pair's walk of the cost table).
    static LayerMagicPairStart::Plays playsAffordable();
    // The auto-popup gate: just opened, or open with the tickets for the level, and last shown over
    // 480 s ago. The start layer marks its own showing.
    static bool shouldAutoShow();
    static void markShown();
    // A new window: level 1, 30 tickets again, the window's end from now, no restarts or finish.
    static void resetProgress();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

    // Play: takes the stored level's tickets in this frame; false, taking nothing, when they are short.
    static bool payForPlay();

    // ===== the screen =====
    static constexpr int kLayoutId = 2515;
    static constexpr int kRestartChainStep = 1;
    static constexpr int kChainStep = 20;

    static LayerMonkeyRunStart* create() { return engine::makeObject<LayerMonkeyRunStart>(); }
    // Marks its own showing and clears isRestart.
    bool init() override;
    const char* typeName() const override { return "LayerMonkeyRunStart"; }

protected:
    int heldTickets() const override { return tickets(); }
    int currentLevel() const override { return level(); }
    int secondsLeftNow() const override { return secondsLeft(); }
    bool payPlay() override { return payForPlay(); }
    void openShop() override;
    void openHelp() override;
};

// Chain steps 1 (the run game asked to restart) and 20.
void registerMonkeyRunChainSteps();
