#include "game/map/purchase_delivery.h"

void runPurchaseDelivery(engine::Scene&) {}
