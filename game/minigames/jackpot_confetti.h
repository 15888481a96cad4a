#pragma once
// The jackpot's confetti and fireworks after a prize: pairs of paper pieces thrown up from the two
// edges of the screen, each falling away on its own, and four bursts at fixed places.
#include <array>

#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace jackpot_confetti {
inline constexpr const char* kPieceFrame = "ok/unde_work.png";
inline constexpr const char* kCheerSound = "aad_wed_wrong_cheer";
// Piece i takes colour i mod 6.
inline constexpr std::array<engine::Color3B, 6> kColors{{
    {158, 234, 63},
    {70, 128, 236},
    {235, 208, 67},
    {244, 68, 115},
    {236, 126, 67},
    {66, 235, 154},
}};
// Where each piece starts in its edge node, and how long it waits there hidden.
inline constexpr engine::Vec2 kStart{0, 200};
inline constexpr float kShowDelay = 0.05f;
inline constexpr float kFallSeconds = 5;
// The farthest throw (899 times 5) takes 899 * 5 * 0.7 / 900 + 0.09 s, then the fall.
inline constexpr float kLongestThrowSeconds = kShowDelay + 899.0f * 5 * 0.7f / 900 + 0.09f + kFallSeconds;

struct Firework {
    const char* file;
    engine::Vec2 position;
};
// On a 720x1280 screen, two of each burst over the upper half, mirrored about the middle.
inline constexpr std::array<Firework, 4> kFireworks{{
    {"array/bbe_pro_postfix.plist", {180, 1000}},
    {"array/bbe_pro_postfix.plist", {540, 1000}},
    {"array/bbe_com_iceberg.plist", {240, 840}},
    {"array/bbe_com_iceberg.plist", {480, 840}},
}};
}  // namespace jackpot_confetti

// Throws pieces pairs: one piece from left, one from right (a node mirrored horizontally, so the same
// throw goes the other way). Plays "aad_wed_wrong_cheer". Each piece removes itself when it is done.
void throwJackpotConfetti(engine::Node* left, engine::Node* right, int pieces);
// The four firework bursts of a prize, on parent.
void playJackpotFireworks(engine::Node* parent);
