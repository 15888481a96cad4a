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
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

namespace engine {
class ScrollView;
class SkeletonAnimation;
}  // namespace engine

class MonthlyCollectionLayer : public EventPopup {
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
    // another year) and keeps the current month with its year; true when it did. Below that level
    // nothing is read or stored.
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

    // --- the screen
    static constexpr int kLayoutId = 1866;
    static constexpr int kRowLayoutId = 1889;
    static constexpr int kLevelsPerStep = 10;
    // From this F on every step is reached and the track shows its completion.
    static constexpr int kAllReachedLevels = kSteps * kLevelsPerStep;
    static constexpr int kRowX = 236;
    static constexpr int kFirstRowY = 3828;
    static constexpr int kRowSpacing = 129;
    static constexpr int kListHeight = 3870;
    // The skeleton that marks a VIP reward waiting, and its node's name on the cell.
    static constexpr const char* kLightSkeleton = "los_land/los_browser/edging_light_yellow/edging_light_yellow";
    static constexpr const char* kLightAtlas = "los_land/los_browser/edging_light_yellow/edging_light_yellow.atlas";
    static constexpr const char* kLightName = "light";
    static constexpr float kGuideDelay = 1.0f / 3.0f;

    enum ButtonTag { kCloseTag = 0, kOfferTag = 2, kBuyTag = 3, kBuyTag2 = 4, kVipClaimTag = 10, kFreeClaimTag = 50 };

    struct Row {
        engine::Node* node = nullptr;
        engine::Node* panel = nullptr;
        engine::Widget* freeCell = nullptr;
        engine::Widget* vipCell = nullptr;
        engine::Node* freeTick = nullptr;
        engine::Button* freeButton = nullptr;
        engine::Node* vipTick = nullptr;
        engine::Button* vipButton = nullptr;
        engine::Node* reachedFlag = nullptr;
        engine::Text* numberLabel = nullptr;
    };

    static MonthlyCollectionLayer* create() { return engine::makeObject<MonthlyCollectionLayer>(); }
    bool init() override;
    const char* typeName() const override { return "MonthlyCollectionLayer"; }

    // Redraws the rows and the VIP button from the stored state.
    void refresh();
    // The month's VIP has been delivered: the buy button may act again (it is hidden now) and the rows
    // show the VIP claims.
    void onVipDelivered();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The VIP offer on the layer's parent; the open one when there is one already.
    engine::Node* openVipOffer();

    engine::Node* progressPanel() const { return progressPanel_; }
    engine::Text* doneLabel() const { return doneLabel_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* vipBuyButton() const { return vipBuyButton_; }
    engine::ScrollView* stepList() const { return list_; }
    engine::Node* tip() const { return tip_; }
    const Row& row(int step) const { return rows_[static_cast<std::size_t>(step)]; }
    // The VIP cell's light, or null.
    engine::SkeletonAnimation* light(int step) const;
    engine::Text* progressLabel(int nameId) const;

private:
    bool buildRows();
    void claim(int step, bool vip);

    engine::Node* progressPanel_ = nullptr;
    engine::Text* doneLabel_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* vipBuyButton_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Node* tip_ = nullptr;
    std::array<Row, kSteps> rows_{};
};

// The collection's entries: its purchase delivery (slot 19) and its layer in the map's switch.
void registerMonthlyCollectionDelivery();
void registerMonthlyCollectionLayer();
