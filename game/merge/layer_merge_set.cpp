#include "game/merge/layer_merge_set.h"

// Placeholders until the book is built.
bool LayerMergeSet::isUnlocked(int, int) { return false; }
void LayerMergeSet::setUnlocked(int, int, bool) {}
bool LayerMergeSet::isClaimed(int, int) { return false; }
void LayerMergeSet::setClaimed(int, int, bool) {}
bool LayerMergeSet::hasReward(int level) { return level == 3 || (level >= 5 && level <= 16); }
int LayerMergeSet::unclaimedCount() { return 0; }
void LayerMergeSet::reset() {}
int LayerMergeSet::viewHeight() { return 3699; }
LayerMergeSet* LayerMergeSet::openOn(engine::Node*) { return nullptr; }
bool LayerMergeSet::init() { return engine::Layer::init(); }
void LayerMergeSet::refresh() {}
ItemSetIcon* ItemSetIcon::attach(engine::Node*, engine::Node*) { return nullptr; }
void ItemSetIcon::refresh() {}
