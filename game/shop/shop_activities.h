#pragma once
// The timed sales' rows in the activity schedule: the treasure wheel, the treasure express, the
// magical sale, the flower sale and the wonder deals.
void registerTreasureWheelActivity();
void registerTreasureExpressActivity();
void registerMagicalSaleActivity();
void registerFlowerSaleActivity();
void registerWonderDealsActivity();
