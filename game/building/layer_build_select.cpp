#include "game/building/island_screens.h"

// Placeholder until the popup is written.
engine::Node* openBuildSelect(engine::Node*) { return nullptr; }
