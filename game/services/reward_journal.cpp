#include "game/services/reward_journal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/utility_helpers.h"

namespace {

struct Entry {
    int id;
    int item;
    int count;
};

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// A start-up that finds a damaged journal names the first few entries it drops and counts the rest.
constexpr int kDropLinesAtStartUp = 10;

bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// An unknown item has a bound of 0 and is refused even with nothing to credit.
bool inBounds(int item, int count) {
    const int bound = RewardJournal::maxPerEntry(item);
    return bound > 0 && count >= 0 && count <= bound;
}

// "item*count" within the bounds.
bool parseValue(std::string_view text, int& item, int& count) {
    std::size_t star = text.find('*');
    if (star == std::string_view::npos) return false;
    return parseInt(text.substr(0, star), item) && parseInt(text.substr(star + 1), count) &&
           inBounds(item, count);
}

// The id of an entry key, written as entryKey writes it (no sign, no leading zeros).
bool parseKeyId(const std::string& key, int& id) {
    std::string_view digits = std::string_view(key).substr(std::strlen(RewardJournal::kEntryPrefix));
    return parseInt(digits, id) && id >= 1 && std::to_string(id) == digits;
}

std::string valueText(int item, int count) { return std::to_string(item) + '*' + std::to_string(count); }

void warnDropped(const std::string& where, const std::string& stored) {
    TC_WARN("reward journal: dropped the unreadable or out-of-bounds entry %s \"%s\"",
            engine::printable(where).c_str(), engine::printable(stored).c_str());
}

// The entry under its own key; one that does not read is logged and removed, never credited.
bool readEntry(int id, Entry& e) {
    if (id < 1) return false;
    const std::string key = RewardJournal::entryKey(id);
    if (!store().has(key)) return false;
    const std::string stored = store().getString(key, "");
    e.id = id;
    if (parseValue(stored, e.item, e.count)) return true;
    warnDropped(key, stored);
    store().remove(key);
    return false;
}

int nextId(int id) { return id >= INT_MAX ? 1 : std::max(0, id) + 1; }

// One past the serial; when that is taken (the serial was lost or damaged) one past the highest
// stored id, and after a wrap the first free one.
int freeId() {
    int id = nextId(store().getInt(RewardJournal::kSerialKey, 0));
    if (!store().has(RewardJournal::entryKey(id))) return id;
    int highest = 0;
    for (const std::string& key : store().keysWithPrefix(RewardJournal::kEntryPrefix)) {
        int stored = 0;
        if (parseKeyId(key, stored)) highest = std::max(highest, stored);
    }
    id = nextId(highest);
    // Only after a wrap to 1; ends within as many steps as there are entries.
    while (store().has(RewardJournal::entryKey(id))) id = nextId(id);
    return id;
}

// Without the inventory's credit (not yet handed in) an entry is kept, never dropped.
bool canCredit() {
    if (RewardJournal::creditItem) return true;
    TC_ERROR("reward journal: no credit of items is handed in; the entries stay pending");
    return false;
}

}  // namespace

int RewardJournal::maxPerEntry(int item) {
    if (item < 0 || item > kLastItem) return 0;
    return item == kItemCoins ? kMaxCoinsPerEntry : kMaxItemsPerEntry;
}

std::string RewardJournal::entryKey(int entry) { return kEntryPrefix + std::to_string(entry); }

int RewardJournal::claim(GameItem item, int count) {
    const int bound = maxPerEntry(item);
    if (bound == 0) {
        TC_WARN("reward journal: claim of %d of the unknown item %d not written", count, static_cast<int>(item));
        return 0;
    }
    if (count < 0) {
        TC_WARN("reward journal: claim of %d of item %d taken as 0", count, static_cast<int>(item));
        count = 0;
    } else if (count > bound) {
        TC_WARN("reward journal: claim of %d of item %d lowered to %d", count, static_cast<int>(item), bound);
        count = bound;
    }
    const int id = freeId();
    store().setInt(kSerialKey, id);
    store().setString(entryKey(id), valueText(item, count));
    return id;
}

void RewardJournal::credit(int entry, int count) {
    if (!canCredit()) return;
    Entry e{};
    if (!readEntry(entry, e)) return;
    const int amount = std::clamp(count, 0, e.count);
    // The entry is lowered before the item changes, so an observer of the change sees a settled amount.
    if (amount > 0) store().setString(entryKey(entry), valueText(e.item, e.count - amount));
    creditItem(static_cast<GameItem>(e.item), amount);
}

void RewardJournal::settle(int entry) {
    if (!canCredit()) return;
    Entry e{};
    if (!readEntry(entry, e)) return;
    store().remove(entryKey(entry));
    if (e.count > 0) creditItem(static_cast<GameItem>(e.item), e.count);
}

void RewardJournal::discard(int entry) {
    if (entry > 0) store().remove(entryKey(entry));
}

bool RewardJournal::isPending(int entry) {
    Entry e{};
    return readEntry(entry, e);
}

int RewardJournal::pendingCount(int entry) {
    Entry e{};
    return readEntry(entry, e) ? e.count : 0;
}

int RewardJournal::pendingEntries() {
    int n = 0;
    for (const std::string& key : store().keysWithPrefix(kEntryPrefix)) {
        int id = 0;
        Entry e{};
        if (!parseKeyId(key, id)) {
            warnDropped(key, store().getString(key, ""));
            store().remove(key);
        } else if (readEntry(id, e)) {
            ++n;
        }
    }
    return n;
}

int RewardJournal::settleAtStartUp() {
    if (!canCredit()) return 0;
    int found = 0;
    int dropped = 0;
    // What every entry of an item holds, credited in one change per item.
    std::vector<int64_t> owed(kLastItem + 1, 0);
    auto take = [&](const Entry& e) {
        ++found;
        owed[static_cast<std::size_t>(e.item)] += e.count;
    };
    auto drop = [&dropped](const std::string& where, const std::string& stored) {
        if (dropped++ < kDropLinesAtStartUp) warnDropped(where, stored);
    };

    // An older build's journal: every entry in one text.
    if (store().has(kEntriesKey)) {
        const std::string stored = store().getString(kEntriesKey, "");
        for (const std::string& piece : splitString(stored, ";", true)) {
            std::size_t star = piece.find('*');
            Entry e{};
            if (star == std::string::npos || !parseInt(std::string_view(piece).substr(0, star), e.id) || e.id < 1 ||
                !parseValue(std::string_view(piece).substr(star + 1), e.item, e.count)) {
                drop(std::string("in ") + kEntriesKey, piece);
                continue;
            }
            take(e);
        }
        store().remove(kEntriesKey);
    }

    for (const auto& [key, value] : store().takeWithPrefix(kEntryPrefix)) {
        const std::string* stored = std::get_if<std::string>(&value);
        Entry e{};
        if (stored && parseKeyId(key, e.id) && parseValue(*stored, e.item, e.count))
            take(e);
        else
            drop(key, stored ? *stored : "(not text)");
    }

    for (int item = 0; item <= kLastItem; ++item) {
        // A change takes an int; a sum past it is credited in parts (every balance saturates anyway).
        for (int64_t left = owed[static_cast<std::size_t>(item)]; left > 0;) {
            const int part = static_cast<int>(std::min<int64_t>(left, INT_MAX));
            creditItem(static_cast<GameItem>(item), part);
            left -= part;
        }
    }
    if (found > 0)
        TC_INFO("reward journal: credited %d entries left pending by the last run (%lld coins among them)", found,
                static_cast<long long>(owed[kItemCoins]));
    if (dropped > kDropLinesAtStartUp)
        TC_WARN("reward journal: %d more unreadable or out-of-bounds entries dropped", dropped - kDropLinesAtStartUp);
    return found;
}

bool PendingRewardNode::init(GameItem item, int count) {
    if (!Node::init()) return false;
    entry_ = RewardJournal::claim(item, count);
    return true;
}

bool PendingRewardNode::init(int entry) {
    if (!Node::init()) return false;
    entry_ = entry;
    return true;
}

PendingRewardNode::~PendingRewardNode() { RewardJournal::settle(entry_); }
