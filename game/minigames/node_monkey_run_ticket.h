#pragma once
// The ticket run game's counter on the level bar. No tile carries its tickets, so it shows "x0"
// while the game runs; it takes tickets like its twins when asked.
#include "game/minigames/ticket_counter_node.h"

class LayerLevelBar;

class NodeMonkeyRunTicket : public TicketCounterNode {
public:
    // The tickets collected in the level being played, until the level-complete screen banks them.
    static constexpr const char* kPendingKey = "monkey_run_pending_ticket";
    static const TicketCounterStyle& counterStyle();

    static NodeMonkeyRunTicket* create() { return engine::makeObject<NodeMonkeyRunTicket>(); }
    bool init() override { return TicketCounterNode::init(counterStyle()); }
    const char* typeName() const override { return "NodeMonkeyRunTicket"; }


    static int pendingCount() { return TicketCounterNode::pendingCount(counterStyle()); }
    static void setPendingCount(int n) { TicketCounterNode::setPendingCount(counterStyle(), n); }

    // The level bar's entry (LevelBarCounter::attach).
    static engine::Node* attachToBar(engine::Node* counterNode, LayerLevelBar& bar);
};

// Adds the counter's entry to the level bar's table.
void registerMonkeyRunLevelCounter();
