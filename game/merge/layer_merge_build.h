#pragma once
// The merge event's build track: five builds, each a picture of parts paid with board items. The rules
// live as statics; the build screen comes with its own issue of work.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"

class LayerMergeBuild : public engine::Layer {
public:
    static constexpr int kBuildCount = 5;
    static constexpr int kSlots = 29;
    static constexpr const char* kIndexKey = "merge_build_index";
    static constexpr const char* kFinishedKeyPrefix = "merge_build_finished";
    static constexpr const char* kAllKey = "merge_build_all";
    static constexpr const char* kItemFinishNotification = "merge_build_item_finish";

    static const std::array<int, kBuildCount> counts;
    static const std::array<int, kBuildCount> rewardCoins;
    static const std::array<std::array<std::pair<int, int>, kSlots>, kBuildCount> buildItems;

    // The flags of the build last loaded (loadedBuild).
    static inline std::vector<bool> finished;
    static inline int loadedBuild = -1;
    static inline int selectIndex = 0;

    static int currentBuild();
    static int currentBuildSize();
    static int selectedBuild();
    static void setSelectedBuild(int b);
    static void loadFinished(int b);
    static void saveFinished();
    static int finishedCount(int b);
    static int currentFinishedCount();
    static bool isPartFinished(int b, int part);
    static int unlockedChainCount();
    static bool isOpenBuildItem(int type, int level);
    static bool hasReadyItems();
    static void resetProgress();
    // Forgets the held flags and the shown build (a fresh start of the game's statics).
    static void resetStatics();
    // Places part j of the current build: takes its item from the board or the storage and sets its flag.
    static bool placePart(int part);
};
