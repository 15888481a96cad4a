#pragma once
// The magic pair's ticket counter on the level bar.
#include "game/minigames/ticket_counter_node.h"

class LayerLevelBar;

class NodeMagicPairTicket : public TicketCounterNode {
public:
    // The tickets collected in the level being played, until the level-complete screen banks them.
    static constexpr const char* kPendingKey = "magicpair_pending_ticket";
    static const TicketCounterStyle& counterStyle();

    static NodeMagicPairTicket* create() { return engine::makeObject<NodeMagicPairTicket>(); }
    bool init() override { return TicketCounterNode::init(counterStyle()); }
    const char* typeName() const override { return "NodeMagicPairTicket"; }


    static int pendingCount() { return TicketCounterNode::pendingCount(counterStyle()); }
    static void setPendingCount(int n) { TicketCounterNode::setPendingCount(counterStyle(), n); }

    // The level bar's entry (LevelBarCounter::attach).
    static engine::Node* attachToBar(engine::Node* counterNode, LayerLevelBar& bar);
};

// Adds the counter's entry to the level bar's table.
void registerMagicPairLevelCounter();
