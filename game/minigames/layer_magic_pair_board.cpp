#include "engine/log.h"
#include "game/minigames/magic_pair_screens.h"

// Placeholder until the board lands.
engine::Node* openMagicPairBoard(engine::Node*) {
    TC_WARN("magic pair: the board is not built yet");
    return nullptr;
}
