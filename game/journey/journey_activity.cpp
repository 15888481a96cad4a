/*
 * Describes the journey to the activity schedule as one row of limits and pointers to JourneyState
 * functions, through which its times are read and its state is reset.
 */
#include "game/journey/journey_activity.h"

#include "game/journey/journey_state.h"
#include "game/services/activity_schedule_loader.h"

void registerJourneyActivity() {
    ActivityRow row;
    row.type = EActivitiesType::Journey;
    row.name = "journey";
    row.key = "asiajourney_endtime";
    row.endTime = &JourneyState::endTime;
    row.secondsLeft = &JourneyState::secondsLeft;
    row.reset = &JourneyState::reset;
    row.minLevel = 31;
    row.duration = 432000;
    row.coolDown = 432000;
    addActivity(row);
}
