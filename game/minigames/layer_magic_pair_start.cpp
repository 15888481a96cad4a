#include "game/minigames/layer_magic_pair_start.h"

#include "game/minigames/event_clock.h"

int32_t LayerMagicPairStart::endTime = -1;

int LayerMagicPairStart::secondsLeft() {
    if (endTime == -1) endTime = readStoredEndTime(kEndTimeKey);
    return secondsLeftBefore(endTime, kWindowSeconds + 1);
}
