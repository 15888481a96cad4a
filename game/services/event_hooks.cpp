/*
 * Rebuilds in one call what the features add to the level bar and the main map: the level counters
 * first, then the map's entries.
 */
#include "game/services/event_hooks.h"

#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/merge/merge_map_icon.h"
#include "game/merge/node_merge_ticket.h"
#include "game/minigames/minigame_map_icons.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/level_bar_counters.h"
#include "game/shop/shop_map_icons.h"
#include "game/shop/treasure_express_level_node.h"

void registerEventHooks() {
    // The clears of each group come before its registrations: moved below them, they would drop
    // what was just added, and left out, a second call would meet the first call's entries.
    clearLevelBarCounters();
    registerMagicPairLevelCounter();
    registerMonkeyRunLevelCounter();
    registerMergeLevelCounter();
    registerWishWheelLevelCounter();
    registerTreasureExpressLevelCounter();

    // The main map's icons, layers and auto-popups.
    clearMapIcons();
    clearMapLayers();
    clearPopupChainSteps();
    registerMonkeyRunMapIcon();
    registerMagicPairMapIcon();
    registerWishWheelMapIcon();
    registerTreasureExpressMapIcon();
    registerMergeMapIcon();
    registerPiggyBankMapEntries();
}
