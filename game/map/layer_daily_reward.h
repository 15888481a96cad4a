#pragma once
// The seven-day login calendar of the main map. A plant grows one stage for every day in a row on which
// the player claims; each claim grants coins and, from the fourth day on, boosters. A missed day (or the
// turn of the year) starts the calendar again at day 1, and so does the day after the seventh.
//
// The claim is decided by the press: the day, its rewards and the stored claim are written in the frame
// of the press, the rewards through the reward journal, so a calendar closed early or an app stopped
// before the rewards land still pays them once. The animations only show it.
#include <array>
#include <string>

#include "engine/effects.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"
#include "game/services/reward_journal.h"

class LayerDailyReward : public engine::Layer {
public:
    // Stored state: the day of the year (0..365) and the calendar day (0..6) of the last claim, and the
    // year of that claim, so that a claim of one year never counts in another. A claim stored before the
    // year was kept has no year and reads by the day alone.
    static constexpr const char* kDayKey = "daily_time_day";
    static constexpr const char* kIndexKey = "daily_time_index";
    static constexpr const char* kYearKey = "daily_time_year";
    static constexpr int kDays = 7;
    // The calendar opens only above this level.
    static constexpr int kMinLevel = 4;

    // Name ids of the layout and its nodes.
    static constexpr int kLayoutId = 952;
    static constexpr int kBackgroundId = 1;
    static constexpr int kContentId = 954;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kClaimButtonId = 965;
    static constexpr int kCellsId = 966;
    static constexpr int kCellPrefixId = 967;
    static constexpr int kTitleId = 953;
    static constexpr int kHeadingId = 955;
    static constexpr int kTipId = 956;
    static constexpr int kPlantHolderId = 957;
    static constexpr int kTodayMarkerId = 958;
    static constexpr int kClaimedLookId = 959;
    static constexpr int kDueLookId = 960;
    static constexpr int kPlainLookId = 961;
    static constexpr int kDayLabelId = 962;
    static constexpr int kCloseTag = 0;
    static constexpr int kClaimTag = 2;

    static constexpr const char* kPlantSkeleton = "los_land/los_dog/daily_flower.skel";
    static constexpr const char* kPlantAtlas = "los_land/los_dog/daily_flower.atlas";
    static constexpr const char* kRainSkeleton = "los_land/los_drop/rainning.skel";
    static constexpr const char* kRainAtlas = "los_land/los_drop/rainning.atlas";
    static constexpr const char* kRainName = "saRain";
    static constexpr float kTallContentRise = 160;

    // Seconds of the claim sequence.
    static constexpr float kRainSeconds = 2.2f;
    static constexpr float kGrowSeconds = 1.8333f;
    static constexpr float kCloseSeconds = 0.41666666f;
    static constexpr float kCloseButtonSeconds = 0.5f;

    // Set when a calendar is built: it opens once per run.
    static inline bool hasShow = false;
    // The y of the reward bands, chosen by the screen kind at the first reveal of the run (0: not yet).
    static inline float revealY = 0;
    // Set once a damaged stored day has been logged.
    static inline bool dayWarned = false;
    static void resetStatics() {
        hasShow = false;
        revealY = 0;
        dayWarned = false;
    }

    // The calendar day due today, or claimed today. A restart stores index 0 at once.
    static int currentDayIndex();
    // Today is the day of the last claim, or a day before it (a clock set back): no new day yet.
    static bool isClaimedToday();
    // The chain's test: not shown yet this run, today not claimed, and the player above level 4.
    static bool shouldShow();
    // Stores today's claim of currentDayIndex.
    static void saveClaim();
    // The rewards of calendar day d (0..6): 2000 + 500 d coins, and from the fourth day one booster (two
    // on the seventh).
    static int coinsOfDay(int d);
    static int boostersOfDay(int d);
    // The idle and grow animations of the plant.
    static std::string idleAnimation(int n);
    static std::string growAnimation(int d);

    static LayerDailyReward* create() { return engine::makeObject<LayerDailyReward>(); }
    bool init() override;
    const char* typeName() const override { return "LayerDailyReward"; }

    // Redraws the cells, the buttons, the plant and the title from the stored state.
    void refresh();
    // The closing animation, then "check_show_layer" and removal; once.
    void close();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    // What it shows.
    engine::Button* claimButton() const { return claimButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* title() const { return title_; }
    engine::Node* tip() const { return tip_; }
    engine::SkeletonAnimation* plant() const { return plant_.get(); }
    engine::Node* plantHolder() const { return plantHolder_; }
    engine::Node* cell(int i) const;
    engine::Timeline* timeline() const { return timeline_.get(); }
    bool isClosing() const { return closing_; }
    // The day claimed by this calendar's press, or -1.
    int claimedDay() const { return claimedDay_; }
    // The boosters drawn for the claim (items 3 or 4); the second only on the seventh day.
    GameItem booster(int i) const { return boosters_[static_cast<std::size_t>(i & 1)]; }
    // The bands of the reveal: coins, then the boosters; null before the reveal.
    engine::Node* band(int i) const;

private:
    struct Cell {
        engine::Node* node = nullptr;
        engine::Node* today = nullptr;
        engine::Node* claimed = nullptr;
        engine::Node* due = nullptr;
        engine::Node* plain = nullptr;
    };

    void claim();
    void showRewards();
    // Runs one band: where it jumps to, how long it stays hidden first, whether its sound comes before
    // it shows, what it flies, and whether the calendar closes after it.
    void runBand(int index, engine::Vec2 place, float hidden, bool early, bool last);
    void flyBand(int index);
    void closeBy(int from, int to, float seconds);

    engine::Node* root_ = nullptr;
    engine::Node* background_ = nullptr;
    engine::Node* content_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* claimButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Node* plantHolder_ = nullptr;
    engine::Ref<engine::SkeletonAnimation> plant_;
    std::array<Cell, kDays> cells_{};

    int claimedDay_ = -1;
    bool closing_ = false;
    std::array<GameItem, 2> boosters_{kItemLightning, kItemLightning};
    // The claims of the rewards, coins first; each leaves when its flight takes it.
    std::array<engine::Ref<PendingRewardNode>, 3> claims_{};
    std::array<engine::Node*, 3> bands_{};
};

// The calendar's step of the main map's auto-popup chain.
void registerDailyRewardChainStep();
