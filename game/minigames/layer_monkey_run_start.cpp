#include "game/minigames/layer_monkey_run_start.h"

#include "game/minigames/event_clock.h"

int32_t LayerMonkeyRunStart::endTime = -1;

int LayerMonkeyRunStart::secondsLeft() {
    if (endTime == -1) endTime = readStoredEndTime(kEndTimeKey);
    return secondsLeftBefore(endTime, kWindowSeconds + 1);
}
