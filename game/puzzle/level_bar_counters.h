#pragma once
// The event counters of the level bar. Every event that counts tickets during a level adds its entry
// from its own folder (see game/app/event_hooks.cpp); the bar binds the entries to the nodes of
// its layout and stacks the visible counters by place, and never names an event itself.
#include <vector>

#include "engine/geometry.h"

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
    // The tile ticket kind (TileTicket, game/puzzle/mahjong_tile.h) this counter takes, or -1.
    int ticket = -1;
    // Flies count tickets from a world point into the counter and credits them; null when it takes none.
    void (*flyIn)(engine::Node* counter, engine::Vec2 fromWorld, int count) = nullptr;
};

// Adds or replaces (by node name id) an entry; the table stays sorted by place.
void addLevelBarCounter(const LevelBarCounter& counter);
const std::vector<LevelBarCounter>& levelBarCounters();
void clearLevelBarCounters();
