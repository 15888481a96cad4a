#pragma once
// The star tournament. For now its clock and the player's stars, which the level-complete screen adds
// to for every won level.
#include <cstdint>

#include "engine/node.h"

class LayerTournament : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "tournament_endtime";
    static constexpr const char* kUserStarKey = "tournament_user_star";
    static constexpr int kWindowSeconds = 172800;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Adds n to the player's stars while the tournament runs (1 to 172800 s left); stars won outside
    // a running tournament are not counted.
    static void addUserStars(int n);
    // The stored stars, never negative.
    static int playerStars();
    // The end time as last read or set; -1 until first needed.
    static int32_t endTime;
    const char* typeName() const override { return "LayerTournament"; }
};
