#pragma once
// The play layer's heads-up bar, in its smallest form: the coins won in the level and the number of
// tiles left. Its layout, counters, booster slots and combo meter come with the level bar's own work.
#include "engine/node.h"

class LayerLevelBar : public engine::Layer {
public:
    // Coins won so far in the current level; outlives the bar (the saved board keeps it).
    static int coinsCount;

    // A bar for a fresh level starts the level's coins at 0; one for a resumed board keeps the saved
    // count, raised to 0 if negative.
    static LayerLevelBar* create(bool resumesSavedBoard) { return engine::makeObject<LayerLevelBar>(resumesSavedBoard); }
    bool init(bool resumesSavedBoard);
    const char* typeName() const override { return "LayerLevelBar"; }

    // coinsCount = max(0, coinsCount + delta).
    void addLevelCoins(int delta);
    // Stores max(0, n).
    void setTilesLeft(int n);
    int tilesLeft() const { return tilesLeft_; }

private:
    int tilesLeft_ = 0;
};
