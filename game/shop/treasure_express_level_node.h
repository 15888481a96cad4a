#pragma once
// The treasure-express sale's ticket counter on the level bar.
#include "game/minigames/ticket_counter_node.h"

class LayerLevelBar;

class TreasureExpressLevelNode : public TicketCounterNode {
public:
    // The tickets collected in the level being played, until the level-complete screen banks them.
    static constexpr const char* kPendingKey = "treasure_express_pending_ticket";
    static const TicketCounterStyle& counterStyle();

    static TreasureExpressLevelNode* create() { return engine::makeObject<TreasureExpressLevelNode>(); }
    bool init() override { return TicketCounterNode::init(counterStyle()); }
    const char* typeName() const override { return "TreasureExpressLevelNode"; }

    bool attachToNode(engine::Node* counterNode) { return bind(counterNode); }
    bool addTickets(engine::Vec2 fromWorld, int n) { return flyIn(fromWorld, n); }

    static int pendingCount() { return TicketCounterNode::pendingCount(counterStyle()); }
    static void setPendingCount(int n) { TicketCounterNode::setPendingCount(counterStyle(), n); }
    // The tickets collected in this level.
    static int count() { return pendingCount(); }

    // The level bar's entry (LevelBarCounter::attach).
    static engine::Node* attachToBar(engine::Node* counterNode, LayerLevelBar& bar);
};

// Adds the counter's entry to the level bar's table.
void registerTreasureExpressLevelCounter();
