#pragma once
// The main map's entries of the shop's timed offers: the treasure-express icon in the left column, the
// piggy bank's icon in the right column and the piggy bank's layer for the map's layer switch.
struct MapEventIconStyle;

void registerTreasureExpressMapIcon();
void registerPiggyBankMapEntries();

// The icons' styles, as the map binds them.
const MapEventIconStyle& treasureExpressIconStyle();
const MapEventIconStyle& piggyBankIconStyle();
