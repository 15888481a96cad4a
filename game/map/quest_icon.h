#pragma once
// The level quest: a timed task of the main map from level 20 on, to clear a number of tiles of one
// kind group. The rules (the stored quest, its kinds, the next target, the pending count of tiles
// matched in levels) are static and work without a scene; the icon shows the quest on the map, counts
// the pending tiles into it after a level and hands a completed quest's reward to the reward popup.
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

namespace engine {
class LoadingBar;
class Sprite;
class Text;
}  // namespace engine

class FlyingRewardPopup;

class QuestIcon : public engine::Node {
public:
    static constexpr int kFirstLevel = 20;
    static constexpr int kKindsPerGroup = 9;
    static constexpr int kGroupCount = 4;
    // The pending count's range: a level adds at most one per tile, the count-up leaves a small deficit.
    static constexpr int kMinPending = -1024;
    static constexpr int kMaxPending = 1 << 20;

    static constexpr const char* kTypeKey = "quest_type";
    static constexpr const char* kPendingKey = "quest_pending_count";
    static constexpr const char* kCurrentKey = "quest_current_count";
    static constexpr const char* kFinishKey = "quest_finish_count";
    static constexpr const char* kNextFinishKey = "quest_next_finish_count";
    static constexpr const char* kEndTimeKey = "quest_end_time";
    static constexpr const char* kRewardItemKey = "quest_reward_item";
    static constexpr const char* kRewardCountKey = "quest_reward_item_count";

    // A quest lasts a day and up to four hours more; an end further away than two days is a clock set
    // back.
    static constexpr int kQuestSeconds = 86400;
    static constexpr int kLongestLeft = 172800;
    // Above every target the draws give (600), so a larger stored count can only be damage.
    static constexpr int kMaxFinishCount = 100000;

    // Name ids of the icon's layout and its nodes.
    static constexpr int kLayoutId = 169;
    static constexpr int kWidgetNameId = 994;
    static constexpr int kButtonId = 10;
    static constexpr int kPanelId = 171;
    static constexpr int kRewardHolderId = 130;
    static constexpr int kTimeBoxId = 168;
    static constexpr int kGainLabelId = 174;
    static constexpr int kImageGroupId = 175;
    static constexpr int kImage1Id = 176;
    static constexpr int kImage2Id = 178;
    static constexpr int kProgressGroupId = 183;
    static constexpr int kProgressBarId = 134;
    static constexpr int kArrivalEffectId = 186;
    static constexpr int kBurstEffectId = 188;
    static constexpr int kRewardPopupNameId = 190;
    static constexpr int kFirstTitleTextId = 119;
    static constexpr const char* kRewardIconName = "item";

    // The sprites that fly into the icon when it arrives with a pending count.
    static constexpr int kArrivalSprites = 15;

    struct Reward {
        int item;
        int amount;
    };
    static constexpr int kRewardRows = 14;
    static constexpr Reward kRewards[kRewardRows] = {
        {9, 10},   {7, 15},  {2, 1}, {14, 2000}, {18, 15},   {42, 3},    {8, 10},
        {14, 4000}, {18, 15}, {5, 2}, {1, 1},     {14, 6000}, {14, 4000}, {0, 1},
    };

    static QuestIcon* create() { return engine::makeObject<QuestIcon>(); }
    ~QuestIcon() override;
    const char* typeName() const override { return "QuestIcon"; }

    // Tiles of the quest's kind group matched and not yet counted into the quest; may be negative
    // (the count-up takes one step past what was announced, and the next level makes up for it).
    // Change it only through addPending/setPending, which store it in the same frame, so that a won
    // level's count survives until the map has counted it.
    //
    // The saved board keeps tempCount as it stands when the board is saved (negative included); a
    // resumed board hands its count back with setPending, never addPending, since the stored count
    // already holds it.
    static inline int tempCount = 0;
    // A quest completion is due to be shown on the map; the play button and the auto-popups wait.
    static inline bool willReward = false;

    // Adds n (2 per matched pair of the quest's kind group) and stores the result.
    static void addPending(int n);
    // Sets and stores the pending count (a resumed board, a lost level's 0, the map's count-up).
    static void setPending(int n);
    // Reads the stored pending count back into tempCount, clamped; for a fresh process.
    static void loadPending();

    // The quest runs from level 20 on.
    static bool isAvailable();
    // The stored kind group, 0..3, or -1 before the first quest; out-of-range values are clamped.
    static int questType();
    // Whether a tile kind counts for the running quest.
    static bool countsKind(int kind);
    static bool hasReward() { return willReward; }
    // Images 1 and 2 of the running quest's kind group; empty without one.
    static std::string questFrameName();
    static std::string questFrameName2();

    // --- the stored quest (each read clamped to its range)
    static int currentCount();
    static void setCurrentCount(int n);
    // 0 before the first quest.
    static int finishCount();
    static void setFinishCount(int n);
    static int endTime();
    // A negative stored item reads as 9, an amount below 1 as 10.
    static int rewardItem();
    static int rewardCount();
    // Seconds until the running quest ends (negative once it has).
    static int secondsLeft();

    // Starts the next quest: its end time and kind (kept while the running quest's time lasts, unless
    // finished is set: a completed quest is followed by a new kind and a fresh end time), its target,
    // its reward and a count of 0.
    static void startNewQuest(bool finished = false);
    // The next quest's target, drawn once and kept until a quest is started with it (consume).
    static int nextFinishCount(bool consume);
    // The reward row for a target and the time.
    static int rewardRow(int finish, int now);
    // Whether counting pending tiles from current of finish reaches the target; the count takes one
    // step past the pending count.
    static bool countUpReaches(int current, int finish, int pending);

    // Back to a fresh process: nothing pending, no reward due.
    static void resetStatics();

    // --- the icon on the map
    // Binds the icon to its node of the map and to the map that hosts the reward popup, shows the
    // quest and, with tiles pending, counts them in. False when the node lacks a child.
    bool attach(engine::Node* root, engine::Node* popupParent);
    // Redraws the icon; starts the next quest when the running one has run out.
    void refresh();
    // Opens the panel for 3 s.
    void showProgressUp();
    // One step of counting the pending tiles into the quest.
    void stepCountUp();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Node* root() const { return root_.get(); }
    engine::Button* button() const { return button_; }
    engine::Node* panel() const { return panel_; }
    engine::Node* rewardHolder() const { return holder_; }
    engine::Text* titleLabel() const { return title_; }
    engine::Text* timeLabel() const { return timeLabel_; }
    engine::Text* gainLabel() const { return gainLabel_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    engine::LoadingBar* progressBar() const { return bar_; }
    engine::Sprite* image(bool onPanel, int n) const;
    engine::Timeline* timeline() const { return timeline_.get(); }
    bool isPanelShown() const { return panelShown_; }
    bool isCounting() const { return counting_; }

private:
    bool findNodes();
    void startArrival();
    void onSpriteArrived(int i);
    void startNextQuest(bool finished);
    void drawProgress();
    void openPanel();
    void closePanel();
    // The popup that collects this count-up's rewards, made when the first one comes; null when it
    // cannot be made.
    FlyingRewardPopup* rewardPopup();
    // Journals the completed quest's reward and puts it in the popup (or credits it when there is none).
    void addRewardToPopup(int item, int amount);
    void completeByStepping(int item, int amount);
    void endCountUp();
    void countUpLater(float seconds);

    // The map's node; held, since the arrival sprites on it are removed when the icon goes.
    engine::Ref<engine::Node> root_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* popupParent_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* timeLabel_ = nullptr;
    engine::Text* gainLabel_ = nullptr;
    engine::Sprite* buttonImages_[2] = {};
    engine::Sprite* panelImages_[2] = {};
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    bool panelShown_ = false;
    bool counting_ = false;
    // This count-up has put its rewards on screen; the popup then clears willReward when it closes.
    bool rewardShown_ = false;
};
