#pragma once
// The level the player is on, stored as "game_stage". Every room reads it (the schedule, the ads, the
// boosters' unlocks, the level store); the level store writes it as levels are won.
#include <vector>

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 1760;

// The stored "game_stage" clamped to kFirstLevel..kLastLevel (nothing is written back).
int storedCurrentLevel();
// Writes "game_stage" as given, unclamped.
void storeCurrentLevel(int level);

// The star thresholds of the level loaded last, as its file gives them: the level store sets them,
// the level bar's star progress reads them.
inline std::vector<int> currentLevelStarScores;
