#pragma once
// The wish wheel's ticket counter on the level bar.
#include "game/minigames/ticket_counter_node.h"

class LayerLevelBar;

class NodeWishWheelTicket : public TicketCounterNode {
public:
    // The tickets collected in the level being played, until the level-complete screen banks them.
    static constexpr const char* kPendingKey = "wish_wheel_pending_ticket";
    static const TicketCounterStyle& counterStyle();

    static NodeWishWheelTicket* create() { return engine::makeObject<NodeWishWheelTicket>(); }
    bool init() override { return TicketCounterNode::init(counterStyle()); }
    const char* typeName() const override { return "NodeWishWheelTicket"; }


    static int pendingCount() { return TicketCounterNode::pendingCount(counterStyle()); }
    static void setPendingCount(int n) { TicketCounterNode::setPendingCount(counterStyle(), n); }

    // The level bar's entry (LevelBarCounter::attach).
    static engine::Node* attachToBar(engine::Node* counterNode, LayerLevelBar& bar);
};

// Adds the counter's entry to the level bar's table.
void registerWishWheelLevelCounter();
