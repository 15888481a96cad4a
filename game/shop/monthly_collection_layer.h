#pragma once
// The monthly collection: a track of 30 steps that runs for one calendar month. From level 67 on every
// won level counts; each ten reach one more step, whose free reward and VIP reward are claimed one by
// one. The month's VIP is bought through store slot 19. A new month starts the track again and takes
// the four percentage bonuses it hands out (items 33..36) back to 0.
//
// The state model is the class's statics; the layer is the collection's screen, opened by the map's
// layer switch.
#include <array>
#include <string>
#include <vector>

#include "engine/node.h"

class MonthlyCollectionLayer : public engine::Layer {
public:
    static constexpr const char* kFinishedLevelKey = "monthly_finished_level";
    static constexpr const char* kMonthKey = "monthly_index";
    // The year of the stored month, so that a month of another year is a new month.
    static constexpr const char* kYearKey = "monthly_year";
    static constexpr const char* kVipKey = "monthly_vip";
    static constexpr const char* kCollectedKey = "monthly_collected";
    static constexpr const char* kCollectedVipKey = "monthly_collected_vip";
    // The event is open above level 66.
    static constexpr int kFirstLevel = 67;
    static constexpr int kSteps = 30;
    static constexpr int kStoreSlot = 19;
    // Node names (name ids) on the map scene: the collection and its VIP offer.
    static constexpr int kNameId = 2795;
    static constexpr int kVipOfferNameId = 2796;

    // The rewards of each step: item ids and counts of the free and the VIP track.
    static const std::array<int, kSteps> noramlRewards;
    static const std::array<int, kSteps> normalCounts;
    static const std::array<int, kSteps> vipRewards;
    static const std::array<int, kSteps> vipCounts;

    // The loaded flags of the two tracks, kSteps each once loaded.
    static inline std::vector<bool> collected;
    static inline std::vector<bool> collectedVip;
    // Reads both stored texts into kSteps flags each: a field is set when it is a number other than 0;
    // a field that is not a number reads clear and fields past kSteps are dropped (each logged once per
    // stored text).
    static void loadCollected();
    // Writes both flag lists back, kSteps fields of "1" or "0" joined by "*".
    static void saveCollected();
    // Forgets the loaded flags and the texts already warned about (a fresh process).
    static void clearLoaded();

    static bool shouldShow();
    // The month check, then one more finished level while the current level is kFirstLevel or higher;
    // called once per won level, before the level is moved on.
    static void countFinishedLevel();
    // The stored count F, never negative.
    static int finishedLevels();
    // Steps reached: F / 10 (30 or more: all).
    static int reachedSteps();
    // The stored month (1..12), stored as the current month (with its year) first when it is not set.
    static int monthIndex();
    // Whether the stored month is another month than now (or the same month of another year).
    static bool isNewMonth();
    // The year of the stored month; a month stored without its year (an older build) belongs to this
    // year, which is stored then.
    static int storedYear();
    // From level kFirstLevel on: runs reset when the stored month is not the current one (or is of
    // another year); true when it did. Below that level nothing is read or stored.
    static bool checkMonth();
    // A new month: no VIP, nothing collected, F 0, the month unset, items 33..36 at 0.
    static void reset();
    static bool isVip();
    // "monthly_vip" = 1.
    static void setVip();
    // Rewards waiting: reached steps not collected, and the VIP ones while the VIP is owned.
    static int claimableCount();
    // Whether the step's reward of that track can be taken now: the step is reached and not collected,
    // and for the VIP track the VIP is owned. Loads the flags.
    static bool canClaim(int step, bool vip);
    // Takes the step's reward when canClaim: sets its flag and stores both lists. The caller hands the
    // reward to the player in the same frame.
    static bool takeStep(int step, bool vip);

    const char* typeName() const override { return "MonthlyCollectionLayer"; }
};

// The collection's entries: its purchase delivery, its layer in the map's switch and its icon.
void registerMonthlyCollectionDelivery();
