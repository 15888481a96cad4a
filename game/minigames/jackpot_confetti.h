#pragma once
// The jackpot's confetti and fireworks after a prize: pairs of paper pieces thrown up from the two
// edges of the screen, each falling away on its own, and four bursts at fixed places.
namespace engine {
class Node;
}

// Throws pieces pairs: one piece from left, one from right (a node mirrored horizontally, so the same
// throw goes the other way). Plays "aad_wed_wrong_cheer". Each piece removes itself when it is done.
void throwJackpotConfetti(engine::Node* left, engine::Node* right, int pieces);
// The four firework bursts of a prize, on parent.
void playJackpotFireworks(engine::Node* parent);
