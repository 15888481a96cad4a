// Placeholder until the screen lands.
#include "engine/log.h"
#include "game/journey/journey_screens.h"

bool openJourneyChestOpen(engine::Node*) {
    TC_INFO("journey: the chest is not built yet");
    return false;
}

bool openJourneyReward(engine::Node*) {
    TC_INFO("journey: the end prize is not built yet");
    return false;
}
