// Placeholder until the screen lands.
#include "engine/log.h"
#include "game/journey/journey_screens.h"

bool openJourneyBuildLayer(engine::Node*, int) {
    TC_INFO("journey: the building layer is not built yet");
    return false;
}

void bindJourneyChestNode(engine::Node*, engine::Node*) {}
