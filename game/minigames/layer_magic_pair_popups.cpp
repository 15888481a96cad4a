#include "engine/log.h"
#include "game/minigames/magic_pair_screens.h"

// Placeholders until the popups land.
namespace {
engine::Node* notBuilt(const char* what) {
    TC_WARN("magic pair: the %s is not built yet", what);
    return nullptr;
}
}  // namespace

engine::Node* openMagicPairWin(engine::Node*) { return notBuilt("win popup"); }
engine::Node* openMagicPairQuit(engine::Node*) { return notBuilt("quit popup"); }
engine::Node* openMagicPairRestart(engine::Node*) { return notBuilt("restart popup"); }
engine::Node* openMagicPairHelp(engine::Node*) { return notBuilt("help page"); }
engine::Node* openMagicPairShop(engine::Node*) { return notBuilt("shop"); }
engine::Node* openMonkeyRunHelp(engine::Node*) { return notBuilt("run game's help page"); }
engine::Node* openMonkeyRunShop(engine::Node*) { return notBuilt("run game's shop"); }
