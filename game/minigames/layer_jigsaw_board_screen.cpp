#include "engine/log.h"
#include "game/minigames/jigsaw_screens.h"

// Placeholder until the board lands.
engine::Node* openJigsawBoard(engine::Node*) {
    TC_WARN("jigsaw: the board is not built yet");
    return nullptr;
}
