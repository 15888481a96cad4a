#include "game/map/layer_confire_quit_level.h"

bool LayerConfireQuitLevel::shouldShow() { return false; }
bool LayerConfireQuitLevel::init() { return Layer::init(); }
