/*
 * Keeps the progress of a series of builds whose parts are each paid for with a merge item of a
 * given type and level. The current build's index and every build's placed flags live in the
 * settings store, while memory holds one build's flags at a time, shared by the functions here and
 * replaced whenever another build is asked about. Placing a part takes the item from the board or
 * else the storage, marks and saves the flag, then posts a notification. Moving on to the next
 * build is a separate call, advanceAfterReward.
 */
#include "game/merge/layer_merge_build.h"

#include <algorithm>
#include <initializer_list>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_storage.h"
#include "game/services/stored_int_list.h"
#include "game/services/stored_settings.h"

namespace {

using Part = std::pair<int, int>;
using Build = std::array<Part, LayerMergeBuild::kSlots>;

// The unused slots stay (0, 0).
constexpr Build makeBuild(std::initializer_list<Part> parts) {
    Build build{};
    std::size_t i = 0;
    for (const Part& p : parts) build[i++] = p;
    return build;
}

}  // namespace

// Each count equals the number of parts listed for that build in buildItems and must change with
// it: the search and the tally stop there, so in build 0 the slots from 13 on are ignored.
const std::array<int, LayerMergeBuild::kBuildCount> LayerMergeBuild::counts{13, 15, 20, 23, 29};
const std::array<int, LayerMergeBuild::kBuildCount> LayerMergeBuild::rewardCoins{10000, 20000, 35000, 70000,
                                                                                 1000000};
// A part's position here is also the index of its saved flag, so reordering a list would hand
// existing progress to other parts. No pair occurs twice within a build.
const std::array<std::array<std::pair<int, int>, LayerMergeBuild::kSlots>, LayerMergeBuild::kBuildCount>
    LayerMergeBuild::buildItems{
        makeBuild({{1, 5}, {1, 7}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {4, 6}, {4, 7}, {4, 8}, {5, 5}, {5, 6},
                   {5, 8}, {5, 9}}),
        makeBuild({{6, 5}, {5, 11}, {6, 8}, {6, 10}, {2, 5}, {2, 7}, {2, 8}, {3, 7}, {3, 9}, {3, 10}, {5, 9},
                   {4, 6}, {4, 10}, {1, 6}, {1, 7}}),
        makeBuild({{6, 9}, {10, 8}, {6, 5}, {3, 7}, {6, 7}, {6, 11}, {2, 6}, {2, 8}, {3, 5}, {10, 6}, {10, 9},
                   {10, 13}, {5, 5}, {5, 7}, {4, 5}, {4, 8}, {1, 6}, {9, 7}, {9, 10}, {9, 9}}),
        makeBuild({{6, 7}, {4, 5}, {6, 9}, {12, 10}, {5, 6}, {6, 12}, {2, 8}, {10, 10}, {3, 5}, {2, 6}, {3, 8},
                   {10, 5}, {10, 6}, {10, 7}, {5, 9}, {12, 8}, {12, 14}, {4, 9}, {1, 7}, {9, 8}, {9, 11},
                   {11, 7}, {11, 9}}),
        makeBuild({{13, 9}, {13, 12}, {14, 8}, {14, 12}, {14, 13}, {6, 7}, {3, 5}, {14, 14}, {14, 16}, {6, 6},
                   {2, 7}, {3, 8}, {10, 8}, {5, 10}, {5, 11}, {12, 7}, {12, 9}, {12, 11}, {13, 8}, {4, 5},
                   {4, 9}, {4, 10}, {1, 6}, {9, 11}, {9, 9}, {11, 6}, {13, 10}, {13, 13}, {13, 15}}),
    };

namespace {

bool isBuild(int b) { return b >= 0 && b < LayerMergeBuild::kBuildCount; }

// The flags of build b, loaded when another build's (or none) are held.
void ensureLoaded(int b) {
    // Asking about another build replaces the held flags, so callers must use them before anything
    // else can load a different one.
    if (LayerMergeBuild::loadedBuild != b || LayerMergeBuild::finished.size() < LayerMergeBuild::kSlots)
        LayerMergeBuild::loadFinished(b);
}

// The first part of the current build that (type, level) pays and that is not placed yet, or -1.
int openPartOf(int type, int level) {
    // No list asks for a level under 5, so lower items are turned away before the settings are
    // read.
    if (level < 5) return -1;
    const int b = LayerMergeBuild::currentBuild();
    if (!isBuild(b)) return -1;
    ensureLoaded(b);
    for (int j = 0; j < LayerMergeBuild::counts[b]; ++j) {
        if (LayerMergeBuild::buildItems[b][j] == std::pair{type, level} && !LayerMergeBuild::finished[j]) return j;
    }
    return -1;
}

}  // namespace

int LayerMergeBuild::currentBuild() {
    return engine::SettingsStore::instance().getIntInRange(kIndexKey, 0, 0, kBuildCount);
}

int LayerMergeBuild::currentBuildSize() {
    const int b = currentBuild();
    return isBuild(b) ? counts[b] : kSlots;
}

int LayerMergeBuild::selectedBuild() {
    // The setter stores any number as it is; it is brought into range on reading and written back,
    // so -2 becomes 0.
    selectIndex = std::clamp(selectIndex, 0, kBuildCount - 1);
    return selectIndex;
}

void LayerMergeBuild::setSelectedBuild(int b) { selectIndex = b; }

void LayerMergeBuild::loadFinished(int b) {
    finished.clear();
    loadedBuild = b;
    const std::vector<int> flags = loadStoredIntList(numberedKey(kFinishedKeyPrefix, b), kSlots);
    finished.reserve(kSlots);
    // Only a stored 1 counts as placed; any other number reads as not placed.
    for (int flag : flags) finished.push_back(flag == 1);
}

void LayerMergeBuild::saveFinished() {
    // Under the build whose flags are held: they are the current build's whenever a part is placed.
    if (loadedBuild < 0) return;
    std::vector<int> flags;
    flags.reserve(finished.size());
    for (bool f : finished) flags.push_back(f ? 1 : 0);
    saveStoredIntList(numberedKey(kFinishedKeyPrefix, loadedBuild), flags);
}

int LayerMergeBuild::finishedCount(int b) {
    if (!isBuild(b)) return 0;
    ensureLoaded(b);
    // The held list also covers the unused slots, so the tally ends at the build's own count.
    return static_cast<int>(std::count(finished.begin(), finished.begin() + counts[b], true));
}

int LayerMergeBuild::currentFinishedCount() { return finishedCount(currentBuild()); }

bool LayerMergeBuild::isPartFinished(int b, int part) {
    if (!isBuild(b) || part < 0 || part >= kSlots) return false;
    ensureLoaded(b);
    return finished[part];
}

int LayerMergeBuild::unlockedChainCount() {
    switch (currentBuild()) {
        case 1: return 10;
        case 2: return 12;
        case 3: return 14;
        default: return 8;  // builds 0 and 4, and past the last
    }
}

bool LayerMergeBuild::isOpenBuildItem(int type, int level) { return openPartOf(type, level) >= 0; }

bool LayerMergeBuild::hasReadyItems() {
    return selectedBuild() == currentBuild() && !ItemMergeBuildIcon::finishedItems.empty();
}

void LayerMergeBuild::resetProgress() {
    auto& store = engine::SettingsStore::instance();
    store.setInt(kAllKey, 0);
    store.setInt(kIndexKey, 0);
    for (int b = 0; b < kBuildCount; ++b) store.setString(numberedKey(kFinishedKeyPrefix, b), "");
    // The held flags belong to the old window.
    finished.clear();
    // Matches no build, so the next lookup reads the store again, and saveFinished writes nothing
    // until then.
    loadedBuild = -1;
}

void LayerMergeBuild::resetStatics() {
    // Only memory is reset here; the stored progress stays and is read again on the next lookup.
    finished.clear();
    loadedBuild = -1;
    selectIndex = 0;
}

bool LayerMergeBuild::placePart(int part) {
    const int b = currentBuild();
    if (!isBuild(b) || part < 0 || part >= counts[b]) return false;
    ensureLoaded(b);
    // Stops before the payment, so asking again for a placed part costs no item.
    if (finished[part]) return false;
    // Part 1 of build 0, for example, asks for type 1 at level 7. The storage is tried only when
    // there is no live board or the board's removal returns false.
    const auto [type, level] = buildItems[b][part];
    // A part is paid with an item: with none on the board or in the storage nothing is placed.
    const bool taken = (LayerMergeBoard::instance && LayerMergeBoard::instance->removeItem(type, level)) ||
                       LayerMergeStorage::removeItem(type, level);
    if (!taken) {
        TC_WARN("merge build %d: part %d needs item %d level %d, which is not held; not placed", b, part, type,
                level);
        return false;
    }
    ItemMergeBuildIcon::removeReadyItem(type, level);
    // The removals above run other classes' code, which could have loaded another build's flags;
    // without this check the mark could land in, and be saved under, the wrong build.
    ensureLoaded(b);
    finished[part] = true;
    saveFinished();
    // Posted after the save, so observers already find the part placed.
    engine::NotificationCenter::instance().post(kItemFinishNotification);
    return true;
}

bool LayerMergeBuild::advanceAfterReward() {
    const int current = currentBuild();
    // From 3 the index becomes 4 and the result is true; at 4 the index stays put and the result
    // is false.
    if (current <= 3) {
        engine::SettingsStore::instance().setInt(kIndexKey, current + 1);
        return true;
    }
    // The last build pays once: from its claim on, the screen opens no reward again.
    engine::SettingsStore::instance().setInt(kAllKey, 1);
    return false;
}
