#pragma once
// The popups that other features open on the main map: the layers of the layer switch ("show_layer"
// with an ELayers value) and the steps of the auto-popup chain. Each feature adds its entries from its
// own folder (see game/app/event_hooks.cpp); the map runs the tables and never names a feature.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

class MainMapScene;

struct MapLayerEntry {
    // The ELayers value that opens it.
    int layer = -1;
    // The node name (name id) it is added under; one of that name open keeps a second one out.
    int nodeNameId = 0;
    // Makes the layer; null when it could not be made.
    std::function<engine::Node*()> create;
};

// Adds or replaces (by layer value) an entry.
void addMapLayer(const MapLayerEntry& entry);
// The entry of an ELayers value, or null while its layer is not built.
const MapLayerEntry* findMapLayer(int layer);
void clearMapLayers();

// The chain has 24 steps; their order and their gates are the chain's own, so a feature only says when
// its popup is due and how it is shown.
constexpr int kPopupChainStepCount = 24;
// Whether step order (1..24) is tried only when the map was not entered right after start-up.
bool popupChainStepIsEnteredOnly(int order);

struct PopupChainStep {
    // The step's place in the chain (1..24); the steps are tried in this order.
    int order = 0;
    // Whether the step's popup is due.
    std::function<bool()> due;
    // Puts the popup on screen (and marks it shown as its feature does). True only when something was
    // put on screen, so that a popup that cannot be made does not count and the chain goes on.
    std::function<bool(MainMapScene& map)> show;
};

// Adds or replaces (by order) a step; the table stays sorted by order. A step outside 1..24 is logged
// and dropped.
void addPopupChainStep(const PopupChainStep& step);
const std::vector<PopupChainStep>& popupChainSteps();
void clearPopupChainSteps();

// What most steps do: makes the layer and adds it to the map at z (0 unless the step says), under name
// unless it is empty. A layer that could not be made (null) is logged under what and shows nothing:
// false. While one of that name is open nothing is made and it counts as shown (true): it lets the chain
// go on when it closes.
bool showChainLayer(MainMapScene& map, const std::function<engine::Node*()>& make, const std::string& name,
                    const char* what, int z = 0);
