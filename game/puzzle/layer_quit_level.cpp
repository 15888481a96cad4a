#include "game/puzzle/layer_quit_level.h"

bool LayerQuitLevel::init() { return Layer::init(); }
