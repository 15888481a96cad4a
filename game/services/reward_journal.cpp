#include "game/services/reward_journal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/services/utility_helpers.h"

namespace {

struct Entry {
    int id;
    int item;
    int count;
};

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::vector<Entry> readEntries() {
    std::vector<Entry> entries;
    std::string stored = store().getString(RewardJournal::kEntriesKey, "");
    for (const std::string& piece : splitString(stored, ";", true)) {
        std::vector<std::string> fields = splitString(piece, "*", false);
        Entry e{};
        if (fields.size() != 3 || !parseInt(fields[0], e.id) || !parseInt(fields[1], e.item) ||
            !parseInt(fields[2], e.count) || e.id < 1 || e.item < 0 || e.count < 0) {
            TC_WARN("reward journal: dropped the unreadable entry \"%s\"", piece.c_str());
            continue;
        }
        entries.push_back(e);
    }
    return entries;
}

void writeEntries(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& e : entries) {
        if (!text.empty()) text += ';';
        text += std::to_string(e.id) + '*' + std::to_string(e.item) + '*' + std::to_string(e.count);
    }
    store().setString(RewardJournal::kEntriesKey, text);
}

std::vector<Entry>::iterator findEntry(std::vector<Entry>& entries, int id) {
    return std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
}

}  // namespace

int RewardJournal::claim(GameItem item, int count) {
    if (count < 0) {
        TC_WARN("reward journal: claim of %d of item %d taken as 0", count, static_cast<int>(item));
        count = 0;
    }
    std::vector<Entry> entries = readEntries();
    int id = std::max(0, store().getInt(kSerialKey, 0));
    for (const Entry& e : entries) id = std::max(id, e.id);
    id = id == INT_MAX ? 1 : id + 1;
    store().setInt(kSerialKey, id);
    entries.push_back({id, static_cast<int>(item), count});
    writeEntries(entries);
    return id;
}

void RewardJournal::credit(int entry, int count) {
    std::vector<Entry> entries = readEntries();
    auto it = findEntry(entries, entry);
    if (it == entries.end()) return;
    int amount = std::clamp(count, 0, it->count);
    it->count -= amount;
    GameItem item = static_cast<GameItem>(it->item);
    // The entry is lowered before the item changes, so an observer of the change sees a settled amount.
    writeEntries(entries);
    ItemInventory::changeCount(item, amount);
}

void RewardJournal::settle(int entry) {
    std::vector<Entry> entries = readEntries();
    auto it = findEntry(entries, entry);
    if (it == entries.end()) return;
    Entry e = *it;
    entries.erase(it);
    writeEntries(entries);
    if (e.count > 0) ItemInventory::changeCount(static_cast<GameItem>(e.item), e.count);
}

bool RewardJournal::isPending(int entry) {
    std::vector<Entry> entries = readEntries();
    return findEntry(entries, entry) != entries.end();
}

int RewardJournal::pendingCount(int entry) {
    std::vector<Entry> entries = readEntries();
    auto it = findEntry(entries, entry);
    return it == entries.end() ? 0 : it->count;
}

int RewardJournal::pendingEntries() { return static_cast<int>(readEntries().size()); }

int RewardJournal::settleAtStartUp() {
    std::vector<Entry> entries = readEntries();
    store().setString(kEntriesKey, "");
    for (const Entry& e : entries) {
        if (e.count == 0) continue;
        TC_INFO("reward journal: credited %d of item %d left pending by the last run", e.count, e.item);
        ItemInventory::changeCount(static_cast<GameItem>(e.item), e.count);
    }
    return static_cast<int>(entries.size());
}

bool PendingRewardNode::init(GameItem item, int count) {
    if (!Node::init()) return false;
    entry_ = RewardJournal::claim(item, count);
    return true;
}

PendingRewardNode::~PendingRewardNode() { RewardJournal::settle(entry_); }
