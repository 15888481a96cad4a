#include "game/minigames/layer_wish_wheel.h"

#include "game/minigames/event_clock.h"

int32_t LayerWishWheel::endTime = -1;

int LayerWishWheel::secondsLeft() {
    if (endTime == -1) endTime = readStoredEndTime(kEndTimeKey);
    return secondsLeftBefore(endTime, kWindowSeconds + 1);
}
