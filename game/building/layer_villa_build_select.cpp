#include "game/building/villa_screens.h"

// Placeholder until the popup is written.
engine::Node* openVillaBuildSelect(engine::Node*) { return nullptr; }
void registerVillaChainSteps() {}
