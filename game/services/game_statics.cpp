#include "game/services/game_statics.h"

void resetGameStatics() {}
