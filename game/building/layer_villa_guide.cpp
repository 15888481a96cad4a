#include "game/building/villa_screens.h"

// Placeholder until the guide is written.
engine::Node* openVillaGuide(engine::Node*) { return nullptr; }
