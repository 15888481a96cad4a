#include "game/services/event_hooks.h"

#include "game/puzzle/level_bar_counters.h"

void registerEventHooks() {
    clearLevelBarCounters();
}
