/*
 * Ties the wish wheel to the shared ticket counter of the level bar. The style carries the stored
 * key and the clock, and the registered entry gives the bar the functions to attach, refresh and
 * feed the counter.
 */
#include "game/minigames/node_wish_wheel_ticket.h"

#include "game/minigames/layer_wish_wheel.h"
#include "game/puzzle/level_bar_counters.h"

namespace {
int secondsLeft() { return LayerWishWheel::secondsLeft(); }

// The entry's flyIn has no place for a style, so this adapter supplies the wheel's.
void flyIntoCounter(engine::Node* counterNode, engine::Vec2 fromWorld, int n) {
    TicketCounterNode::flyInto(NodeWishWheelTicket::counterStyle(), counterNode, fromWorld, n);
}
}  // namespace

const TicketCounterStyle& NodeWishWheelTicket::counterStyle() {
    static const TicketCounterStyle style{"wish wheel", kPendingKey, 2704, 2705, secondsLeft};
    return style;
}

engine::Node* NodeWishWheelTicket::attachToBar(engine::Node* counterNode, LayerLevelBar& bar) {
    return attachNew(create(), counterNode, bar);
}

void registerWishWheelLevelCounter() {
    LevelBarCounter entry;
    entry.nodeNameId = 2692;
    entry.place = 3;
    entry.attach = NodeWishWheelTicket::attachToBar;
    entry.refreshVisibility = TicketCounterNode::refreshVisibilityOf;
    entry.ticket = 2;
    entry.flyIn = flyIntoCounter;
    addLevelBarCounter(entry);
}
