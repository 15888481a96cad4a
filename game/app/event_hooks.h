#pragma once
// The one list of the events' entries in the tables of the screens that host them (the level bar's
// counters, and later the map's icons, the auto-popup chain, the win screen's panels and the purchase
// delivery). A host iterates its table; an event adds its entry by a line here calling a function of
// its own folder. Run at start-up and by resetGameStatics; running it again gives the same tables.
void registerEventHooks();
