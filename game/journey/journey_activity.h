#pragma once
// The journey's row in the activity schedule.
void registerJourneyActivity();
