#pragma once
// The mini-games' currencies in the inventory: the jackpot's free drops.
void registerJackpotDropItem();
