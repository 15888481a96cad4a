/*
 * Registers the newest guide layer, hidden, as the class-wide instance and answers each request
 * for a guide with a debug line and false.
 */
#include "game/puzzle/layer_guide.h"

#include "engine/log.h"
#include "game/puzzle/level_store.h"

LayerGuide* LayerGuide::instance = nullptr;

bool LayerGuide::init() {
    if (!Layer::init()) return false;
    // Read once, so creationLevel() keeps this value when the store's level changes later.
    creationLevel_ = LevelStore::currentLevel();
    // Nothing to show until a guide is due.
    setVisible(false);
    // Set after the base init has succeeded, so a layer that failed there is not registered.
    instance = this;
    return true;
}

LayerGuide::~LayerGuide() {
    // A newer layer may already have registered itself; the comparison keeps an older one from
    // clearing that pointer.
    if (instance == this) instance = nullptr;
}

namespace {
bool notYet(const char* guide) {
    TC_DEBUG("guide %s: the guide overlay does not show it yet", guide);
    return false;
}
}  // namespace

bool LayerGuide::tryShowMatchTwoGuide(const Tiles&) { return notYet("match two"); }
bool LayerGuide::tryShowMahjongFindGuide() { return notYet("find"); }
bool LayerGuide::tryShowMahjongFlowerGuide() { return notYet("flower"); }
bool LayerGuide::tryShowCheckinGuide(const Tiles&) { return notYet("check-in"); }
bool LayerGuide::tryShowMahjongLevelGuide(const Tiles&) { return notYet("level"); }

bool LayerGuide::tryShowBoosterGuide(engine::Vec2 point, GameItem item) {
    TC_DEBUG("guide booster %d at (%.0f, %.0f): the guide overlay does not show it yet", static_cast<int>(item), point.x,
             point.y);
    return false;
}
