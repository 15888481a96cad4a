#pragma once
// The dice events' rows in the activity schedule: the dice board and the dream dash.
void registerDiceBoardActivity();
void registerDreamDashActivity();
