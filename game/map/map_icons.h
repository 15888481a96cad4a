#pragma once
// The icons of the main map that come from other features. Every feature that puts an icon on the map
// adds its entry from its own folder (see game/app/event_hooks.cpp); the map binds the entries to
// the nodes of its layout in their row order and lays the column icons out, and never names a feature.
#include <functional>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

class MainMapScene;

// The layout group that holds an icon's node.
enum class MapIconGroup { Top, Left, Right, Bottom };

struct MapIconEntry {
    // The icon's row among the map's controllers: they are made in row order.
    int row = 0;
    MapIconGroup group = MapIconGroup::Left;
    // The name id of the icon's node in its group.
    int nodeNameId = 0;
    // The icon's place in its column (left or right group), counted from 0 in the map's order;
    // -1 keeps the node where the layout puts it.
    int columnOrder = -1;
    // Makes the icon's controller for its node, with the map as parent. The node is visible only while
    // the icon should show (the column layout reads that). Null when the controller could not be made.
    std::function<engine::Node*(engine::Node* iconNode, MainMapScene& map)> bind;
    // Redraws the controller when the language changes; empty when it shows no text.
    std::function<void(engine::Node* controller)> redraw;
};

// Adds or replaces (by node name id) an entry; the table stays sorted by row.
void addMapIcon(const MapIconEntry& entry);
const std::vector<MapIconEntry>& mapIcons();
void clearMapIcons();
