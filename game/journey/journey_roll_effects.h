#pragma once
// What the board and the building layer show of a roll: the die's throw and the pieces that fly from
// the die to the building being raised. Both only show; the roll was stored when it was pressed.
#include <functional>

namespace engine {
class Node;
class Timeline;
}  // namespace engine

// The throw: the particles at the dice badge, the die's timeline frames from..to, the die's bounce and
// jump in place, the fade node's pulse; thrown runs when the die lands (0.6 s).
void playJourneyThrow(engine::Node* badge, engine::Node* die, engine::Timeline* dieTimeline, int from, int to,
                      engine::Node* fade, std::function<void()> thrown);

// One piece per point flies from the die to the target (both found by world position), at most 0.2 s
// apart, jumping height, added to layer at z; arrived(last) runs as each lands, and at once for a piece
// that cannot be made, so the last always comes. The target bumps as each lands.
void flyJourneyPieces(engine::Node* layer, engine::Node* die, engine::Node* target, int points, float height, int z,
                      std::function<void(bool last)> arrived);

// The flash over the target when the last piece has landed.
void flashJourneyTarget(engine::Node* flash);
