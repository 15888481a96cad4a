#pragma once
// The ticket run game's start layer. For now its clock, which the level bar's run-game counter asks.
#include <cstdint>

#include "engine/node.h"

class LayerMonkeyRunStart : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "monkey_run_endtime";
    static constexpr int kWindowSeconds = 172800;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
};
