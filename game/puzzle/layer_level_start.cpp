#include "game/puzzle/layer_level_start.h"

static_assert(LayerLevelStart::kFirstBooster == 3 && LayerLevelStart::kBoosterCount == 4,
              "the pre-level boosters are items 3 to 6");
