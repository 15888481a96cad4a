#include "game/services/event_hooks.h"

#include "game/merge/node_merge_ticket.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/level_bar_counters.h"
#include "game/puzzle/level_win_panels.h"
#include "game/shop/treasure_express_level_node.h"

void registerEventHooks() {
    clearLevelBarCounters();
    registerMagicPairLevelCounter();
    registerMonkeyRunLevelCounter();
    registerMergeLevelCounter();
    registerWishWheelLevelCounter();
    registerTreasureExpressLevelCounter();
    // The level-complete screen's event panels: no event's panel is built yet, so each event keeps
    // its pending count.
    clearLevelWinPanels();
}
