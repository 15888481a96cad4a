#include "game/building/villa_screens.h"

// Placeholder until the popup is written.
engine::Node* openBuildNotEnough(engine::Node*) { return nullptr; }
