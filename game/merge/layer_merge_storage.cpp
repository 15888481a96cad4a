#include "game/merge/layer_merge_storage.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"
#include "game/services/stored_int_list.h"

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Slots at or past the count are not the player's, so nothing there is offered or taken.
size_t ownedSlots() {
    return std::min(LayerMergeStorage::types.size(), static_cast<size_t>(LayerMergeStorage::slotCount()));
}

bool validItem(int type, int level) {
    return type > kMergeEmpty && type < ItemMergeCell::kTypeCount && level >= 1 &&
           level <= ItemMergeCell::maxLevels[static_cast<size_t>(type)];
}
}  // namespace

const std::array<int, 18> LayerMergeStorage::costs = {0,     0,     0,     100,    500,    1500,   6000,   12000,  24000,
                                                      36000, 50000, 100000, 150000, 200000, 250000, 300000, 400000, 500000};

void LayerMergeStorage::load() {
    types.clear();
    levels.clear();
    const std::vector<int> pieces = readIntFields(store().getString(kStorageKey));
    const int count = slotCount();
    if (pieces.size() >= 2) {
        // No more than the most slots a player can own are read: the rest is noise.
        const size_t slots = std::min(pieces.size() / 2, static_cast<size_t>(kMostSlots));
        if (pieces.size() / 2 > slots) TC_WARN("merge: \"%s\" holds more than %d slots; the rest is dropped", kStorageKey, kMostSlots);
        int fixed = 0;
        for (size_t i = 0; i < slots; ++i) {
            int type = pieces[2 * i];
            int level = pieces[2 * i + 1];
            if (type == kMergeEmpty) {
                level = 0;
            } else if (!validItem(type, level)) {
                ++fixed;
                if (type < 1 || type >= ItemMergeCell::kTypeCount) {
                    type = kMergeEmpty;
                    level = 0;
                } else {
                    level = std::clamp(level, 1, ItemMergeCell::maxLevels[static_cast<size_t>(type)]);
                }
            }
            types.push_back(type);
            levels.push_back(level);
        }
        if (fixed > 0) TC_WARN("merge: \"%s\" held %d slots out of range; they were mended", kStorageKey, fixed);
    }
    if (types.size() < static_cast<size_t>(count)) {
        types.resize(static_cast<size_t>(count), 0);
        levels.resize(static_cast<size_t>(count), 0);
    }
}

void LayerMergeStorage::save() {
    std::string text;
    for (size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += '*';
        text += std::to_string(types[i]);
        text += '*';
        text += std::to_string(i < levels.size() ? levels[i] : 0);
    }
    store().setString(kStorageKey, text);
}

int LayerMergeStorage::slotCount() { return store().getIntInRange(kCountKey, kFreeSlots, kFreeSlots, kMostSlots); }

void LayerMergeStorage::addSlots(int n) {
    const int64_t c = static_cast<int64_t>(slotCount()) + n;
    store().setInt(kCountKey, static_cast<int>(std::clamp<int64_t>(c, kFreeSlots, kMostSlots)));
    engine::NotificationCenter::instance().post(kCountChangedNotification);
}

bool LayerMergeStorage::addItem(int type, int level) {
    load();
    bool placed = false;
    if (validItem(type, level)) {
        for (size_t i = 0; i < ownedSlots(); ++i) {
            if (types[i] != kMergeEmpty) continue;
            types[i] = type;
            levels[i] = level;
            placed = true;
            break;
        }
    } else {
        TC_WARN("merge storage: item (%d, %d) is no chain's item; not stored", type, level);
    }
    save();
    return placed;
}

bool LayerMergeStorage::removeItem(int type, int level) {
    load();
    bool removed = false;
    for (size_t i = 0; i < ownedSlots(); ++i) {
        if (types[i] != type || levels[i] != level || type == kMergeEmpty) continue;
        types[i] = kMergeEmpty;
        levels[i] = 0;
        removed = true;
        break;
    }
    save();
    return removed;
}

void LayerMergeStorage::clearSlot(int i) {
    load();
    if (i >= 0 && static_cast<size_t>(i) < ownedSlots()) {
        types[static_cast<size_t>(i)] = kMergeEmpty;
        levels[static_cast<size_t>(i)] = 0;
    }
    save();
}

bool LayerMergeStorage::hasSpace() {
    load();
    for (size_t i = 0; i < ownedSlots(); ++i)
        if (types[i] == kMergeEmpty) return true;
    return false;
}

int LayerMergeStorage::slotCost(int i) {
    if (i < 0) return 0;
    if (i < static_cast<int>(costs.size())) return costs[static_cast<size_t>(i)];
    const int64_t past = static_cast<int64_t>(i) - 18;
    const int64_t price = static_cast<int64_t>(costs[static_cast<size_t>(11 + past % 7)]) * (10 * (past / 7) + 10);
    return static_cast<int>(std::min<int64_t>(price, std::numeric_limits<int>::max()));
}

void LayerMergeStorage::collectReadyItems() {
    load();
    for (size_t i = 0; i < ownedSlots(); ++i)
        if (types[i] != kMergeEmpty) ItemMergeBuildIcon::addReadyItem(types[i], levels[i]);
}

void LayerMergeStorage::appendToBoardItems() {
    if (types.empty()) load();
    for (size_t i = 0; i < ownedSlots(); ++i) LayerMergeBoard::itemDatas.push_back({types[i], levels[i], 1});
}

void LayerMergeStorage::resetProgress() {
    store().setString(kStorageKey, "");
    types.clear();
    levels.clear();
}
