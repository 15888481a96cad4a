#pragma once
// The event panels of the level-complete screen. Every event that banks what a won level collected
// for it (tickets, stars) adds its entry from its own folder (see game/app/event_hooks.cpp); the
// screen runs the entries once per won level, in the order of their name ids, and never names an
// event itself. An event without an entry keeps its pending count for when its panel exists.
#include <vector>

class LayerLevelWin;
namespace engine {
class Node;
}  // namespace engine

struct LevelWinPanel {
    // The name id of the panel's node; orders the panels.
    int nameId = 0;
    // Makes the panel under the screen (or joins the one there), banks the event's pending count once
    // and clears it. stars: the stars the screen awards.
    void (*show)(LayerLevelWin& screen, int stars) = nullptr;
};

// Adds or replaces (by name id) an entry; the table stays sorted by name id.
void addLevelWinPanel(const LevelWinPanel& panel);
const std::vector<LevelWinPanel>& levelWinPanels();
void clearLevelWinPanels();

// Puts an event's panel on the screen under the name of its name id, in place of an earlier one of
// that name: at (360, 1201 - 110 x b), raised by 160 on a tall screen, b counting the panels of lower
// name ids already there, so the panels stack in the order of their name ids.
void placeLevelWinPanel(LayerLevelWin& screen, engine::Node* panel, int nameId, int z);
