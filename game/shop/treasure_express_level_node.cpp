/*
 * Describes the sale's ticket counter once as a style and hands the level bar an entry whose
 * functions attach the counter, refresh its visibility and fly tickets into it.
 */
#include "game/shop/treasure_express_level_node.h"

#include "game/shop/treasure_express_layer.h"
#include "game/puzzle/level_bar_counters.h"

namespace {
int secondsLeft() { return TreasureExpressLayer::secondsLeft(); }

void flyIntoCounter(engine::Node* counterNode, engine::Vec2 fromWorld, int n) {
    TicketCounterNode::flyInto(TreasureExpressLevelNode::counterStyle(), counterNode, fromWorld, n);
}
}  // namespace

// Built on the first call and shared afterwards, so init, the pending count and the fly-in all
// work from one key and one clock.
const TicketCounterStyle& TreasureExpressLevelNode::counterStyle() {
    static const TicketCounterStyle style{"treasure express", kPendingKey, 2647, 2646, secondsLeft};
    return style;
}

engine::Node* TreasureExpressLevelNode::attachToBar(engine::Node* counterNode, LayerLevelBar& bar) {
    return attachNew(create(), counterNode, bar);
}

void registerTreasureExpressLevelCounter() {
    LevelBarCounter entry;
    entry.nodeNameId = 2693;
    entry.place = 4;
    entry.attach = TreasureExpressLevelNode::attachToBar;
    entry.refreshVisibility = TicketCounterNode::refreshVisibilityOf;
    entry.ticket = 3;
    entry.flyIn = flyIntoCounter;
    addLevelBarCounter(entry);
}
