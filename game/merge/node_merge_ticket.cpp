/*
 * Plugs the merge event's ticket counter into the puzzle's level bar by registering an entry whose
 * callbacks attach the counter, refresh its visibility and fly tickets into it.
 */
#include "game/merge/node_merge_ticket.h"

#include "game/merge/scene_merge.h"
#include "game/puzzle/level_bar_counters.h"

namespace {
int secondsLeft() { return SceneMerge::secondsLeft(); }

void flyIntoCounter(engine::Node* counterNode, engine::Vec2 fromWorld, int n) {
    TicketCounterNode::flyInto(NodeMergeTicket::counterStyle(), counterNode, fromWorld, n);
}
}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const TicketCounterStyle& NodeMergeTicket::counterStyle() {
    static const TicketCounterStyle style{"merge", kPendingKey, 3287, 3286, secondsLeft};
    return style;
}

engine::Node* NodeMergeTicket::attachToBar(engine::Node* counterNode, LayerLevelBar& bar) {
    return attachNew(create(), counterNode, bar);
}

void registerMergeLevelCounter() {
    LevelBarCounter entry;
    entry.nodeNameId = 2691;
    entry.place = 2;
    entry.attach = NodeMergeTicket::attachToBar;
    entry.refreshVisibility = TicketCounterNode::refreshVisibilityOf;
    entry.ticket = 1;
    entry.flyIn = flyIntoCounter;
    addLevelBarCounter(entry);
}
