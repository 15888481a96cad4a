#pragma once
// The merge event's scene. For now its clock: windows of 60 days with rests of 15 days from level 23
// on, kept without a cache; asking for the time left opens the next window when one is due.
#include "engine/node.h"

class SceneMerge : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "merge_endtime";
    static constexpr int kMinimumLevel = 23;
    static constexpr int kWindowSeconds = 5184000;
    static constexpr int kRestSeconds = 1296000;

    // Seconds left in the current window, or -1 below level 23 and during a rest. With no window yet,
    // after a rest, or with a stored end more than one window ahead, it stores a new end, resets the
    // merge progress and answers a whole window.
    static int secondsLeft();
    // Clears the merge progress for a new window.
    static void resetProgress();
};
