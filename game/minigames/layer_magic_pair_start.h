#pragma once
// The magic pair card game's start layer and its rules: the clock, which the tile puzzle asks before it
// puts magic-pair tickets on tiles, the tickets, which the ticket packs add to, the level path's cost,
// the paid play, the won level with its rewards, the auto-popup gate and the reset of a new window. The
// screen is the ticket games' start layer; a layer made while a won level waits runs its finish.
#include <array>
#include <cstdint>
#include <vector>

#include "game/minigames/ticket_game_start_layer.h"
#include "game/services/game_item.h"
#include "game/services/reward_journal.h"

class LayerMagicPairStart : public TicketGameStartLayer {
public:
    static constexpr const char* kEndTimeKey = "magicpair_run_endtime";
    static constexpr int kWindowSeconds = 172800;
    static constexpr const char* kTicketKey = "magicpair_run_ticket";
    static constexpr int kStartTickets = 30;
    static constexpr const char* kShownKey = "magicpair_run_showtime";
    static constexpr int kShowIntervalSeconds = 900;
    static constexpr const char* kLevelKey = "magicpair_level";
    static constexpr const char* kLevelFinishKey = "magicpair_level_finish";
    // The level whose tickets were taken and whose board has not been won or quit yet (0: none).
    static constexpr const char* kPaidLevelKey = "magicpair_paid_level";
    static constexpr int kLevelCount = 8;
    // Tickets a play of level 1..8 costs; every level above 8 costs the last.
    static constexpr int levelCosts[kLevelCount] = {30, 32, 34, 36, 36, 38, 38, 38};

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The tickets held; a negative stored count reads 0.
    static int tickets();
    static int ticketCount() { return tickets(); }
    // Adds n to the tickets held (a negative stored count counting as 0), never below 0.
    static void addTickets(int n);
    // The stored level, 1..8.
    static int level();
    // The cost of a level (the run game shares the table); below 1 counts as level 1.
    static int costOfLevel(int level);
    static int ticketsForLevel() { return costOfLevel(level()); }
    static bool hasTicketsForLevel() { return tickets() >= ticketsForLevel(); }
    // The plays that tickets pay for from level on, walking the cost table round from level 8 to 1
    // (a level above 8 walks from level 1), what is left and the cost of the first level it does not pay.
    struct Plays {
        int plays = 0;
        int remainder = 0;
        int nextCost = 0;
    };
    static Plays playsAffordable(int tickets, int level);
    static Plays playsAffordable() { return playsAffordable(tickets(), level()); }

    // Play: takes the stored level's tickets and stores that level as paid, in one frame. A level that
    // is paid already plays free (a board lost to a kill); false, taking nothing, when tickets are short.
    static bool payForPlay();
    // The paid level, 0 when none.
    static int paidLevel();
    // A board quit: its level must be paid again.
    static void clearPaidLevel();
    // The last pair of a board matched: stores the outcome in this frame (the finish waiting, the next
    // level, 1 after the last, the paid play used up, and after levels 2, 4, 6 and 8 their rewards
    // claimed in the reward journal). The start layer's finish sequence only shows it.
    static void storeLevelWon();
    // The rewards of a finished level 2, 4, 6 or 8 (none for another level); the items drawn here.
    struct LevelReward {
        GameItem item = kItemCoins;
        int count = 0;
        bool operator==(const LevelReward&) const = default;
    };
    static std::vector<LevelReward> drawLevelRewards(int level);
    // The rewards claimed for the waiting finish, with their journal entries (an entry credited since,
    // at a start after a kill, holds nothing more).
    struct StoredReward {
        LevelReward reward;
        int entry = 0;
    };
    static std::vector<StoredReward> storedRewards();
    static constexpr const char* kRewardEntryPrefix = "magicpair_reward_entry";
    static constexpr const char* kRewardItemPrefix = "magicpair_reward_item";
    static constexpr const char* kRewardCountPrefix = "magicpair_reward_count";
    static constexpr int kMaxStoredRewards = 3;
    // The level whose finish sequence waits, 0 when none.
    static int wonLevel();
    // The auto-popup gate: just opened, or open with the tickets for the level, and last shown over
    // 900 s ago.
    static bool shouldAutoShow();
    static void markShown();
    // A new window: level 1, no finish waiting; the tickets carry over.
    static void resetProgress();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

    // ===== the screen =====
    static constexpr int kLayoutId = 1795;
    static constexpr int kChainStep = 19;
    // The bar's target when level 2, 4, 6 or 8 is finished.
    static constexpr std::array<int, 4> rewardTargets{22, 48, 73, 100};
    // The finish from the layer's making: the level node lights, the bar moves, the reward opens, the
    // restart popup or the bar's last move follows.
    static constexpr float kFinishLightDelay = 1.0f / 3.0f;
    static constexpr float kFinishStepDelay = 2.0f / 3.0f;
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kRewardDelay = 0.5f;
    static constexpr float kRewardShowSeconds = 5.35f;

    static LayerMagicPairStart* create() { return engine::makeObject<LayerMagicPairStart>(); }
    bool init() override;
    void refresh() override;
    const char* typeName() const override { return "LayerMagicPairStart"; }
    // From the layer's making while a won level waited until the play button is enabled again.
    bool isFinishing() const { return finishing_; }
    // The level whose finish this layer shows, 0 when none.
    int finishedLevel() const { return finished_; }
    // The rewards that finish shows (claimed with the last match).
    const std::vector<StoredReward>& finishRewards() const { return rewards_; }

protected:
    int heldTickets() const override { return tickets(); }
    int currentLevel() const override { return finishing_ ? finished_ : level(); }
    int secondsLeftNow() const override { return secondsLeft(); }
    bool payPlay() override { return payForPlay(); }
    bool levelPaid() const override { return !finishing_ && paidLevel() == level(); }
    void openShop() override;
    void openHelp() override;
    bool handOver(engine::Node* parent) override;
    bool busy() const override { return opening_ || finishing_; }

private:
    void runFinish(int won);
    void finishStep(int won);
    void openRewards(int won);
    void endFinish();

    bool finishing_ = false;
    int finished_ = 0;
    std::vector<StoredReward> rewards_;
    // The rewards' journal entries, held by the layer until its popup takes them (credited if the
    // layer goes first).
    std::vector<engine::Ref<PendingRewardNode>> claims_;
};

// Chain step 19: the start layer, marked shown first.
void registerMagicPairChainStep();
