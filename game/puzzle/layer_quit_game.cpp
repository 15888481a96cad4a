#include "game/puzzle/layer_quit_game.h"

bool LayerQuitGame::init() { return Layer::init(); }
