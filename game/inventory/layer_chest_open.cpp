#include "game/inventory/layer_chest_open.h"

bool LayerChestOpen::init() { return Layer::init(); }
void LayerChestOpen::setType(int) {}
