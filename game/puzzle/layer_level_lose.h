#pragma once
// The level-lost dialog, in its smallest form: the tile count of the level as it started, which the
// play layer sets when it deals or restores the board and the dialog's analytics read.
#include "engine/node.h"

class LayerLevelLose : public engine::Layer {
public:
    static int totalTileCount;
};
