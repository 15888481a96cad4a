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
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class FarmPassLayer : public EventPopup {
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
    static constexpr int kLayoutId = 1502;
    // The rows of the reward list are named by this name id's text followed by 1..20.
    static constexpr int kRowPrefixId = 345;
    static constexpr float kClaimXWithVip = 362;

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
    // The level shown on step i's row: the level that ends the step in the current block of 200.
    static int rowLevel(int step);

    // --- the screen
    static FarmPassLayer* create() { return engine::makeObject<FarmPassLayer>(); }
    bool init() override;
    const char* typeName() const override { return "FarmPassLayer"; }
    // Redraws all that follows the stored state.
    void refresh();
    bool isBuyLocked() const { return buyLocked_; }

    struct Row {
        engine::Node* node = nullptr;
        engine::Node* reachedMark = nullptr;
        engine::Button* freeCell = nullptr;
        engine::Node* freeTick = nullptr;
        engine::Node* claimGlow = nullptr;
        engine::Button* vipCell = nullptr;
        engine::Node* vipTick = nullptr;
        engine::Node* vipLock = nullptr;
        engine::Node* reachedFlag = nullptr;
        engine::Text* levelLabel = nullptr;
    };
    const Row& row(int step) const { return rows_[static_cast<std::size_t>(step)]; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* claimButton() const { return claimButton_; }
    engine::Button* offerButton() const { return offerButton_; }
    engine::Button* buyButton() const { return buyButton_; }
    engine::Button* vipButton() const { return vipButton_; }
    engine::Node* seasonPanel() const { return seasonPanel_; }
    engine::Node* seasonOverLabel() const { return seasonOverLabel_; }
    engine::Text* targetLabel() const { return targetLabel_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    engine::LoadingBar* progressBar() const { return progressBar_; }
    engine::ScrollView* rewardList() const { return list_; }
    engine::Node* stepMarker() const { return marker_; }

private:
    bool findNodes();
    void addDecorations();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    void claim();
    void sendPurchase();

    engine::Button* closeButton_ = nullptr;
    engine::Node* seasonPanel_ = nullptr;
    engine::Node* seasonOverLabel_ = nullptr;
    engine::Text* targetLabel_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    engine::LoadingBar* progressBar_ = nullptr;
    engine::Node* claimGroup_ = nullptr;
    engine::Button* claimButton_ = nullptr;
    engine::Button* offerButton_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Button* vipButton_ = nullptr;
    engine::Node* vipPanel_ = nullptr;
    engine::Text* vipLabel_ = nullptr;
    engine::Node* vipMark_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Node* tip_ = nullptr;
    std::array<Row, kSteps> rows_{};
};

// The pass's entries: its purchase delivery; its layer in the map's switch, its chain step and the
// multi-reward popup's redraw of an open pass.
void registerFarmPassDelivery();
void registerFarmPassMapEntries();
