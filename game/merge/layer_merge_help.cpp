#include "game/merge/layer_merge_help.h"

// Placeholder until the help page is built.
bool LayerMergeHelp::init() { return engine::Layer::init(); }
