#pragma once
// The season pass: a track of 20 steps of ten levels each that follows the player's level, with a free
// reward on some steps and a paid (VIP) reward on every step. The VIP of a season is bought through
// store slot 29. A season covers 200 levels; once they are all finished the map offers a last claim,
// and the next close of the pass starts the next season.
//
// The state model is the class's statics (stored settings, derived counts); the layer is the pass's
// screen, opened by the map's layer switch.
#include <array>
#include <string>

#include "engine/node.h"

class FarmPassLayer : public engine::Layer {
public:
    static constexpr const char* kSeasonKey = "flower_show_index";
    static constexpr const char* kCollectKey = "flower_collect_index";
    static constexpr const char* kVipCollectKey = "flower_vcollect_index";
    static constexpr const char* kVipKeyPrefix = "flower_vip";
    static constexpr const char* kResetKey = "flower_reset";
    static constexpr int kStoreSlot = 29;
    static constexpr int kSteps = 20;
    static constexpr int kLevelsPerStep = 10;
    static constexpr int kLevelsPerSeason = 200;
    // The pass is open above this level.
    static constexpr int kLastClosedLevel = 35;
    // Node names (name ids) on the map scene: the pass itself and its VIP offer.
    static constexpr int kNameId = 1565;
    static constexpr int kVipOfferNameId = 2794;

    // The rewards of each step, item ids; -1: the step has none on that track. One unit each.
    static const std::array<int, kSteps> noramlRewards;
    static const std::array<int, kSteps> vipRewards;

    // --- the stored state, each read in its range (a damaged value is logged and clamped)
    // The current season, 0 or more.
    static int season();
    // Free steps claimed: 0..20.
    static int collectIndex();
    // VIP steps claimed: -1..20 (-1 and 0 both mean none).
    static int vipCollectIndex();
    static bool resetPending();
    // "flower_vip" followed by the season.
    static std::string vipKey(int season);
    static bool isVip();
    // Stores 1 under the current season's VIP key.
    static void setVip();

    // --- derived from the current level L and the season s
    // Levels of the season already finished: L - 200 s - 1.
    static int progress();
    // Steps reached, 0..20.
    static int reachedSteps();
    static bool seasonComplete();
    // Rewards waiting: free ones, and VIP ones while the VIP is owned.
    static int claimableCount();
    static bool hasUnclaimedReward(bool anyVip);
    // The season is complete: the map's chain offers the last claim.
    static bool shouldShowClaim();
    static bool shouldShow();
    // The progress within the current block of ten levels, 0..10, as the icon and the pass show it.
    static int blockProgress();
    // Starts the next season when an advance is armed and nothing reached is left unclaimed; true when
    // it advanced.
    static bool advanceSeasonIfDue();
};

// The pass's entries: its purchase delivery, its layer in the map's switch, its chain step and icon.
void registerFarmPassDelivery();
