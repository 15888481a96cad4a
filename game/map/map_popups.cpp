#include "game/map/map_popups.h"

#include <algorithm>

namespace {
std::vector<MapLayerEntry>& layers() {
    static std::vector<MapLayerEntry> table;
    return table;
}
std::vector<PopupChainStep>& steps() {
    static std::vector<PopupChainStep> table;
    return table;
}
}  // namespace

void addMapLayer(const MapLayerEntry& entry) {
    auto& t = layers();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const MapLayerEntry& e) { return e.layer == entry.layer; }), t.end());
    t.push_back(entry);
}

const MapLayerEntry* findMapLayer(int layer) {
    for (const MapLayerEntry& e : layers())
        if (e.layer == layer) return &e;
    return nullptr;
}

void clearMapLayers() { layers().clear(); }

void addPopupChainStep(const PopupChainStep& step) {
    auto& t = steps();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const PopupChainStep& s) { return s.order == step.order; }), t.end());
    t.insert(std::upper_bound(t.begin(), t.end(), step,
                              [](const PopupChainStep& a, const PopupChainStep& b) { return a.order < b.order; }),
             step);
}

const std::vector<PopupChainStep>& popupChainSteps() { return steps(); }

void clearPopupChainSteps() { steps().clear(); }
