#include "game/puzzle/layer_level_bar.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int LayerLevelBar::coinsCount = 0;

bool LayerLevelBar::init(bool resumesSavedBoard) {
    if (!Layer::init()) return false;
    coinsCount = resumesSavedBoard ? std::max(0, coinsCount) : 0;
    return true;
}

void LayerLevelBar::addLevelCoins(int delta) {
    coinsCount = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(coinsCount) + delta, 0, INT_MAX));
}

void LayerLevelBar::setTilesLeft(int n) { tilesLeft_ = std::max(0, n); }
