#pragma once
// The journey's currencies in the inventory: its dice, drawn as super dice while those run, and the
// journey coins a chest gives.
void registerJourneyItem();
