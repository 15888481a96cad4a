#include "game/merge/node_merge_chest.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/services/stored_settings.h"

std::string NodeMergeChest::countKey(int type) { return numberedKey(kCountKeyPrefix, type); }

int NodeMergeChest::count(int kind) {
    return engine::SettingsStore::instance().getIntInRange(countKey(kind), kind == 0 ? 2 : 0, 0, INT_MAX);
}

void NodeMergeChest::addChests(int n, int kind) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(count(kind)) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(countKey(kind), static_cast<int>(next));
    engine::NotificationCenter::instance().post(kChangedNotification);
}

// Placeholders until the chest buttons are built.
void NodeMergeChest::resetProgress() {}
int NodeMergeChest::ticketCount() { return 0; }
void NodeMergeChest::addTickets(int) {}
int NodeMergeChest::itemsOf(int) { return 0; }
int NodeMergeChest::maxLevelOf(int) { return 0; }
NodeMergeChest* NodeMergeChest::bind(engine::Node*, engine::Node*, int) { return nullptr; }
void NodeMergeChest::refresh() {}
void NodeMergeChest::onButton(engine::Widget*, int) {}
void NodeMergeChest::convertTicketsToChests() {}
