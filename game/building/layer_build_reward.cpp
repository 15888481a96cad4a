#include "game/building/island_screens.h"

// Placeholder until the popup is written.
engine::Node* openBuildReward(engine::Node*) { return nullptr; }
