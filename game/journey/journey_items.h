#pragma once
// The journey's currency in the inventory: its dice, drawn as super dice while those run.
void registerJourneyItem();
