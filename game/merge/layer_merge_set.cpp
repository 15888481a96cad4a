#include "game/merge/layer_merge_set.h"

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_build.h"
#include "game/services/stored_int_list.h"

namespace {

constexpr int kChains = 15;
constexpr int kLevelsPerChain = 17;

// The flag's place in its list, or -1 outside the book.
int flagIndex(int chain, int level) {
    const int index = chain * kLevelsPerChain + level;
    return index >= 0 && index < LayerMergeSet::kFlagCount ? index : -1;
}

// A list is read on first use; only a piece that reads 1 is a set flag.
std::vector<bool>& loaded(std::vector<bool>& flags, const char* key) {
    if (flags.size() < static_cast<std::size_t>(LayerMergeSet::kFlagCount)) {
        const std::vector<int> values = loadStoredIntList(key, LayerMergeSet::kFlagCount);
        flags.assign(values.size(), false);
        for (std::size_t i = 0; i < values.size(); ++i) flags[i] = values[i] == 1;
    }
    return flags;
}

void save(const std::vector<bool>& flags, const char* key) {
    std::vector<int> values(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) values[i] = flags[i] ? 1 : 0;
    saveStoredIntList(key, values);
}

}  // namespace

bool LayerMergeSet::isUnlocked(int chain, int level) {
    const int i = flagIndex(chain, level);
    return i >= 0 && loaded(unlocks, kUnlockKey)[static_cast<std::size_t>(i)];
}

void LayerMergeSet::setUnlocked(int chain, int level, bool on) {
    const int i = flagIndex(chain, level);
    if (i < 0) return;
    std::vector<bool>& flags = loaded(unlocks, kUnlockKey);
    if (flags[static_cast<std::size_t>(i)] == on) return;
    flags[static_cast<std::size_t>(i)] = on;
    save(flags, kUnlockKey);
    engine::NotificationCenter::instance().post(kChangedNotification);
}

bool LayerMergeSet::isClaimed(int chain, int level) {
    const int i = flagIndex(chain, level);
    return i >= 0 && loaded(claims, kClaimKey)[static_cast<std::size_t>(i)];
}

void LayerMergeSet::setClaimed(int chain, int level, bool on) {
    const int i = flagIndex(chain, level);
    if (i < 0) return;
    std::vector<bool>& flags = loaded(claims, kClaimKey);
    flags[static_cast<std::size_t>(i)] = on;
    save(flags, kClaimKey);
}

// Levels 3 and 5 to 16: the rows of the reward table (no chain reaches a level 17).
bool LayerMergeSet::hasReward(int level) { return level == 3 || (level >= 5 && level <= 16); }

int LayerMergeSet::rewardCoins(int level) {
    static constexpr int kCoins[] = {1800, 2500, 5000, 8000, 12000, 22000, 45000, 80000, 150000, 280000, 600000};
    if (level == 3) return 500;
    if (level >= 6 && level <= 16) return kCoins[level - 6];
    return 0;
}

int LayerMergeSet::unclaimedCount() {
    int n = 0;
    for (int chain = 1; chain <= kChains; ++chain) {
        for (int level = 1; level <= ItemMergeCell::maxLevels[static_cast<std::size_t>(chain)]; ++level)
            n += hasReward(level) && isUnlocked(chain, level) && !isClaimed(chain, level);
    }
    return n;
}

void LayerMergeSet::reset() {
    auto& store = engine::SettingsStore::instance();
    store.setString(kUnlockKey, "");
    store.setString(kClaimKey, "");
    // Read afresh: the held lists belong to the old window.
    unlocks.clear();
    claims.clear();
}

void LayerMergeSet::resetStatics() {
    unlocks.clear();
    claims.clear();
}

int LayerMergeSet::viewHeight() {
    static constexpr int kHeights[] = {3699, 4694, 5687, 6806};
    const int build = LayerMergeBuild::currentBuild();
    return kHeights[build < 3 ? build : 3];
}

// Placeholders until the book's popup is built.
LayerMergeSet* LayerMergeSet::openOn(engine::Node*) { return nullptr; }
bool LayerMergeSet::init() { return engine::Layer::init(); }
void LayerMergeSet::refresh() {}
ItemSetIcon* ItemSetIcon::attach(engine::Node*, engine::Node*) { return nullptr; }
void ItemSetIcon::refresh() {}
