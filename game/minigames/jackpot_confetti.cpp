#include "game/minigames/jackpot_confetti.h"

#include "engine/node.h"

// Placeholder until the throw is written.
void throwJackpotConfetti(engine::Node*, engine::Node*, int) {}
void playJackpotFireworks(engine::Node*) {}
