#include "engine/log.h"
#include "game/minigames/jigsaw_screens.h"

// Placeholders until the popups land.
namespace {
engine::Node* notBuilt(const char* what) {
    TC_WARN("jigsaw: the %s is not built yet", what);
    return nullptr;
}
}  // namespace

engine::Node* openJigsawReward(engine::Node*) { return notBuilt("reward popup"); }
engine::Node* openJigsawConvert(engine::Node*) { return notBuilt("convert popup"); }
engine::Node* openJigsawHelp(engine::Node*) { return notBuilt("help page"); }
engine::Node* openJigsawShop(engine::Node*) { return notBuilt("shop"); }
