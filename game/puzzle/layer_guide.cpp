#include "game/puzzle/layer_guide.h"

#include "game/puzzle/level_store.h"

LayerGuide* LayerGuide::instance = nullptr;

bool LayerGuide::init() {
    if (!Layer::init()) return false;
    creationLevel_ = LevelStore::currentLevel();
    // Nothing to show until a guide is due.
    setVisible(false);
    instance = this;
    return true;
}

LayerGuide::~LayerGuide() {
    if (instance == this) instance = nullptr;
}
