// Placeholder until the screen lands.
#include "engine/log.h"
#include "game/journey/journey_screens.h"

bool openJourneyBoard(engine::Node*) {
    TC_INFO("journey: the board is not built yet");
    return false;
}

void popJourneyCoins(engine::Node*, int, PendingRewardNode*) {}
