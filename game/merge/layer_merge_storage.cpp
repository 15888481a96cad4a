#include "game/merge/layer_merge_storage.h"

#include "engine/settings_store.h"

// The storage has no slots yet: nothing fits, nothing is held.
bool LayerMergeStorage::hasSpace() { return false; }
bool LayerMergeStorage::addItem(int, int) { return false; }
bool LayerMergeStorage::removeItem(int, int) { return false; }
void LayerMergeStorage::appendToBoardItems() {}
void LayerMergeStorage::collectReadyItems() {}
void LayerMergeStorage::resetProgress() { engine::SettingsStore::instance().setString(kStorageKey, ""); }
