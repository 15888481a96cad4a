#include "game/merge/layer_merge_build.h"

#include "engine/settings_store.h"

// Placeholders until the build track's rules are built.
const std::array<int, LayerMergeBuild::kBuildCount> LayerMergeBuild::counts{13, 15, 20, 23, 29};
const std::array<int, LayerMergeBuild::kBuildCount> LayerMergeBuild::rewardCoins{10000, 20000, 35000, 70000, 1000000};
const std::array<std::array<std::pair<int, int>, LayerMergeBuild::kSlots>, LayerMergeBuild::kBuildCount>
    LayerMergeBuild::buildItems{};
int LayerMergeBuild::currentBuild() {
    return engine::SettingsStore::instance().getIntInRange(kIndexKey, 0, 0, kBuildCount);
}
int LayerMergeBuild::currentBuildSize() { return counts[0]; }
int LayerMergeBuild::selectedBuild() { return 0; }
void LayerMergeBuild::setSelectedBuild(int b) { selectIndex = b; }
void LayerMergeBuild::loadFinished(int) {}
void LayerMergeBuild::saveFinished() {}
int LayerMergeBuild::finishedCount(int) { return 0; }
int LayerMergeBuild::currentFinishedCount() { return 0; }
bool LayerMergeBuild::isPartFinished(int, int) { return false; }
int LayerMergeBuild::unlockedChainCount() {
    switch (currentBuild()) {
        case 1: return 10;
        case 2: return 12;
        case 3: return 14;
        default: return 8;  // builds 0 and 4, and past the last
    }
}
bool LayerMergeBuild::isOpenBuildItem(int, int) { return false; }
bool LayerMergeBuild::hasReadyItems() { return false; }
void LayerMergeBuild::resetProgress() {}
bool LayerMergeBuild::placePart(int) { return false; }
