/*
 * Sets up the shared ticket counter for the run game, with its own pending key and clock, and adds
 * it to the level bar at place 1.
 */
#include "game/minigames/node_monkey_run_ticket.h"

#include "game/minigames/layer_monkey_run_start.h"
#include "game/puzzle/level_bar_counters.h"

namespace {
int secondsLeft() { return LayerMonkeyRunStart::secondsLeft(); }
}  // namespace

// One style object serves init and the pending count, so both use the same key.
const TicketCounterStyle& NodeMonkeyRunTicket::counterStyle() {
    static const TicketCounterStyle style{"run game", kPendingKey, 2702, 2703, secondsLeft};
    return style;
}

engine::Node* NodeMonkeyRunTicket::attachToBar(engine::Node* counterNode, LayerLevelBar& bar) {
    return attachNew(create(), counterNode, bar);
}

// The entry's ticket and flyIn keep their defaults, unlike in the magic pair's entry.
void registerMonkeyRunLevelCounter() {
    LevelBarCounter entry;
    entry.nodeNameId = 2690;
    entry.place = 1;
    entry.attach = NodeMonkeyRunTicket::attachToBar;
    entry.refreshVisibility = TicketCounterNode::refreshVisibilityOf;
    // No tile carries its tickets.
    addLevelBarCounter(entry);
}
