#pragma once
// The event counters of the level bar. Every event that counts tickets during a level adds its entry
// from its own folder (see game/services/event_hooks.cpp); the bar binds the entries to the nodes of
// its layout and stacks the visible counters by place, and never names an event itself.
#include <vector>

namespace engine {
class Node;
}  // namespace engine

class LayerLevelBar;

struct LevelBarCounter {
    // The name id of the counter's node in the bar's layout.
    int nodeNameId = 0;
    // Stacking order among the counters, lowest first.
    int place = 0;
    // Binds the counter to its layout node; returns the node to stack (it shows itself only while its
    // event runs), or null when the counter could not be made.
    engine::Node* (*attach)(engine::Node* layoutNode, LayerLevelBar& bar) = nullptr;
    // Asks the counter to test again whether its event runs; null when it needs no asking.
    void (*refreshVisibility)(engine::Node* counter) = nullptr;
};

// Adds or replaces (by node name id) an entry; the table stays sorted by place.
void addLevelBarCounter(const LevelBarCounter& counter);
const std::vector<LevelBarCounter>& levelBarCounters();
void clearLevelBarCounters();
