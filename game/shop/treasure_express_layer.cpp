#include "game/shop/treasure_express_layer.h"

#include "game/minigames/event_clock.h"

int32_t TreasureExpressLayer::endTime = -1;

int TreasureExpressLayer::secondsLeft() {
    if (endTime == -1) endTime = readStoredEndTime(kEndTimeKey);
    return secondsLeftBefore(endTime, kWindowSeconds + 1);
}
