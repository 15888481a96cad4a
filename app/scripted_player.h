#pragma once
// The player that the app (and the tests and benchmarks that play a level as a person would) runs: it
// looks at the board like a person, and taps a free matching pair at the tiles' places on the screen
// through the touch dispatcher.
#include "engine/geometry.h"

class LayerMahjongGame;
class NodeMahjongTile;

class ScriptedPlayer {
public:
    // Frames to wait between two taps, as a quick player would.
    explicit ScriptedPlayer(int framesBetweenTaps = 6) : pause_(framesBetweenTaps) {}
    // Call once a frame. Taps the next tile of a free pair when the board takes touches; true when a
    // tap was taken.
    bool step(LayerMahjongGame& game);
    // A guide on screen is followed where it points: its visible tap zone is tapped. True when a guide
    // shows a tap zone (it was tapped, or the player waits between taps).
    bool followGuide();
    int taps() const { return taps_; }

private:
    static bool visiblePoint(const LayerMahjongGame& game, const NodeMahjongTile* tile, engine::Vec2& out);
    int pause_;
    int wait_ = 0;
    int taps_ = 0;
};
