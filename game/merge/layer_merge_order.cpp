#include "game/merge/layer_merge_order.h"

#include "engine/settings_store.h"

void LayerMergeOrder::resetProgress() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.setString(kOrdersKey, "");
    store.setInt(kEndKey, 0);
}
