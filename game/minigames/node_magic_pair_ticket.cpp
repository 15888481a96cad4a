/*
 * Sets up the shared ticket counter for the magic pair: one style holds the pending count's key
 * and the clock, and the level bar's entry reaches the counter through plain functions.
 */
#include "game/minigames/node_magic_pair_ticket.h"

#include "game/minigames/layer_magic_pair_start.h"
#include "game/puzzle/level_bar_counters.h"

namespace {
int secondsLeft() { return LayerMagicPairStart::secondsLeft(); }

// Fits flyInto to the entry's callback by supplying this game's style.
void flyIntoCounter(engine::Node* counterNode, engine::Vec2 fromWorld, int n) {
    TicketCounterNode::flyInto(NodeMagicPairTicket::counterStyle(), counterNode, fromWorld, n);
}
}  // namespace

const TicketCounterStyle& NodeMagicPairTicket::counterStyle() {
    // Made on the first call and then kept, so the returned reference stays valid.
    static const TicketCounterStyle style{"magic pair", kPendingKey, 2700, 2701, secondsLeft};
    return style;
}

engine::Node* NodeMagicPairTicket::attachToBar(engine::Node* counterNode, LayerLevelBar& bar) {
    return attachNew(create(), counterNode, bar);
}

void registerMagicPairLevelCounter() {
    LevelBarCounter entry;
    entry.nodeNameId = 2689;
    entry.place = 0;
    entry.attach = NodeMagicPairTicket::attachToBar;
    entry.refreshVisibility = TicketCounterNode::refreshVisibilityOf;
    entry.ticket = 0;
    entry.flyIn = flyIntoCounter;
    addLevelBarCounter(entry);
}
