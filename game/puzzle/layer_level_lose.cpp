#include "game/puzzle/layer_level_lose.h"

int LayerLevelLose::totalTileCount = 0;
