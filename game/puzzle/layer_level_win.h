#pragma once
// The level-complete screen, in its smallest form: the layer the play layer adds once when the board
// is cleared. Its stars, score, rewards and next button come with the screen's own work.
#include "engine/node.h"

class LayerLevelWin : public engine::Layer {
public:
    // The stored "last_win_time" as it was before this win; 0 when never won. Loaded at start-up.
    static inline int lastWinTime = 0;
    static void resetStatics() { lastWinTime = 0; }

    static LayerLevelWin* create() { return engine::makeObject<LayerLevelWin>(); }
    const char* typeName() const override { return "LayerLevelWin"; }
};
