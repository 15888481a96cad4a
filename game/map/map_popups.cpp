#include "game/map/map_popups.h"

#include <algorithm>

#include "engine/log.h"
#include "game/map/main_map_scene.h"

namespace {
std::vector<MapLayerEntry>& layers() {
    static std::vector<MapLayerEntry> table;
    return table;
}
std::vector<PopupChainStep>& steps() {
    static std::vector<PopupChainStep> table;
    return table;
}
// Step n's gate at index n - 1: true for the steps of a map entered from a level or a mini-game.
constexpr bool kEnteredOnly[kPopupChainStepCount] = {
    false, true,  true,  false, true, true, false, false, true,  false, true,  true,
    true,  true,  true,  true,  true, true, true,  true,  true,  true,  false, false,
};
}  // namespace

bool popupChainStepIsEnteredOnly(int order) {
    return order >= 1 && order <= kPopupChainStepCount && kEnteredOnly[order - 1];
}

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
    if (step.order < 1 || step.order > kPopupChainStepCount) {
        TC_ERROR("popup chain: no step %d", step.order);
        return;
    }
    auto& t = steps();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const PopupChainStep& s) { return s.order == step.order; }), t.end());
    t.insert(std::upper_bound(t.begin(), t.end(), step,
                              [](const PopupChainStep& a, const PopupChainStep& b) { return a.order < b.order; }),
             step);
}

const std::vector<PopupChainStep>& popupChainSteps() { return steps(); }

void clearPopupChainSteps() { steps().clear(); }

bool showChainLayer(MainMapScene& map, const std::function<engine::Node*()>& make, const std::string& name,
                    const char* what, int z) {
    // One of that name already open (from its icon or the layer switch) is the popup on screen: no
    // second one, and its close lets the chain go on.
    if (!name.empty() && map.getChildByName(name)) {
        TC_INFO("popup chain: the %s is open already", what);
        return true;
    }
    engine::Node* layer = make ? make() : nullptr;
    if (!layer) {
        TC_WARN("popup chain: the %s could not be made", what);
        return false;
    }
    map.addChild(layer, z, name);
    TC_INFO("popup chain: the %s shows", what);
    return true;
}
