// Placeholder until the screen lands.
#include "engine/log.h"
#include "game/journey/journey_screens.h"

void bindJourneyTaskIcon(engine::Node*, engine::Node*, bool) {}
