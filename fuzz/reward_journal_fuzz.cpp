// Feeds a damaged journal to start-up, then one claim and its credit. Input: a first line of claim
// bytes (item, then a little-endian count), then lines "suffix=value": each becomes the stored entry
// kEntryPrefix + suffix, and a line that starts with "!" is an older build's one-text journal. Whatever
// is stored, no entry may credit more than the bound of its item, and no key is built from a foreign
// item id.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/settings_store.h"
#include "game/app/game_statics.h"
#include "game/inventory/item_inventory.h"
#include "game/services/reward_journal.h"

namespace {

constexpr std::size_t kMaxLines = 8;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::vector<std::string_view> lines(std::string_view input) {
    std::vector<std::string_view> out;
    while (out.size() < kMaxLines) {
        std::size_t end = input.find('\n');
        out.push_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return out;
}

std::vector<int64_t> counts() {
    std::vector<int64_t> out;
    for (int id = 0; id <= RewardJournal::kLastItem; ++id) out.push_back(ItemInventory::count(static_cast<GameItem>(id)));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::resetEngine();
    resetGameStatics();
    store().useMemory();

    std::vector<std::string_view> input = lines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string_view claimBytes = input.front();
    // How many entries could be credited: every stored line, every piece of an older journal, the claim.
    int64_t entries = 1;
    for (std::size_t i = 1; i < input.size(); ++i) {
        std::string_view line = input[i];
        if (!line.empty() && line.front() == '!') {
            std::string old(line.substr(1));
            store().setString(RewardJournal::kEntriesKey, old);
            entries += 1 + static_cast<int64_t>(std::count(old.begin(), old.end(), ';'));
            continue;
        }
        std::size_t eq = line.find('=');
        std::string key = RewardJournal::kEntryPrefix + std::string(line.substr(0, eq));
        std::string value(eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1));
        // A value that is all digits is stored as a number, as a damaged row of the other type would be.
        if (!value.empty() && value.size() < 10 && value.find_first_not_of("0123456789") == std::string::npos)
            store().setInt(key, std::stoi(value));
        else
            store().setString(key, value);
        ++entries;
    }

    const std::vector<int64_t> before = counts();
    RewardJournal::settleAtStartUp();
    int item = claimBytes.empty() ? 0 : static_cast<int8_t>(claimBytes[0]);
    int32_t count = 0;
    if (claimBytes.size() >= 5) std::memcpy(&count, claimBytes.data() + 1, sizeof count);
    int entry = RewardJournal::claim(static_cast<GameItem>(item), count);
    RewardJournal::credit(entry, count);
    RewardJournal::settle(entry);
    const std::vector<int64_t> after = counts();

    for (int id = 0; id <= RewardJournal::kLastItem; ++id) {
        int64_t gained = after[static_cast<std::size_t>(id)] - before[static_cast<std::size_t>(id)];
        if (gained > entries * RewardJournal::maxPerEntry(id)) __builtin_trap();
    }
    for (const std::string& key : store().keysWithPrefix("booster_count")) {
        std::string_view id = std::string_view(key).substr(std::strlen("booster_count"));
        if (id.empty() || id.size() > 2 || id.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(id)) > RewardJournal::kLastItem)
            __builtin_trap();
    }
    // Start-up and the settle leave nothing behind.
    if (store().has(RewardJournal::kEntriesKey) || !store().keysWithPrefix(RewardJournal::kEntryPrefix).empty())
        __builtin_trap();
    return 0;
}
