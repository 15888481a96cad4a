// Placeholder until the screen lands.
#include "engine/log.h"
#include "game/journey/journey_screens.h"

bool openJourneyBoostShop(engine::Node*) {
    TC_INFO("journey: the boost shops are not built yet");
    return false;
}

void bindJourneyBoostIcons(engine::Node*, engine::Node*, engine::Node*) {}
