#pragma once
// The merge event's icon on the main map's bottom group.
struct MapEventIconStyle;

// Adds the icon's entry to the map's icon table.
void registerMergeMapIcon();
// Adds the scene's step to the map's auto-popup chain.
void registerMergeChainStep();
// The icon's style, as the map binds it.
const MapEventIconStyle& mergeIconStyle();
