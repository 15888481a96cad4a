#pragma once
// The calls that a lower room makes into a room above it, handed in from here: the reward journal
// credits through the inventory, the settings popup opens the inbox and the quit dialogs, won coins
// fly to the map's coin counter, a booster slot reaches the running play layer. Run at start-up
// before anything credits, and by resetGameStatics; running it again hands in the same calls.
void connectRooms();
