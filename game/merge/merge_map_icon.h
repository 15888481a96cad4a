#pragma once
// The merge event's icon on the main map's bottom group.
// Adds the icon's entry to the map's icon table.
void registerMergeMapIcon();
