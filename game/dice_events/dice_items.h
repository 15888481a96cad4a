#pragma once
// The dice events' currencies in the inventory: the dice board's dice and the dream dash's dice.
void registerDiceBoardItem();
void registerDreamDashItem();
