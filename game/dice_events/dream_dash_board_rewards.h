#pragma once
// What the dream dash's board hands out besides its money: the stage reward's three rewards, the
// mystery gift and the timed gift. Gold stars (item 22) are never credited by a flight; they are added
// to the board's own count here, in the frame of the claim.
#include <array>

#include "engine/node.h"
#include "game/services/game_item.h"

class PendingRewardNode;

struct DreamDashReward {
    GameItem item = kItemShuffle;
    int count = 0;
};

class DreamDashBoardRewards {
public:
    static constexpr int kStageGoldStars = 1500;
    static constexpr int kGiftItemCount = 15;
    static constexpr GameItem giftItems[kGiftItemCount] = {
        kItemShuffle, kItemRocket, kItemHint, kItemLightning, kItemPreLevel4,
        kItemPreLevel5, kItemPreLevel6, kItemUnlimitedLightning, kItemUnlimitedPreLevel4, kItemUnlimitedPreLevel5,
        kItemUnlimitedPreLevel6, kItemCoins, kItemJackpotFreeDrops, kItemThousandsDisplay, kItemDreamDashDice};
    // The stage reward's third reward comes from the first 13 of the list (no gold stars, no dice).
    static constexpr int kStageItemCount = 13;
    static constexpr int kStageRewardCount = 3;
    using StageRewards = std::array<DreamDashReward, kStageRewardCount>;

    // The stage reached and not yet claimed (0: none) and its rewards, kept in the store so that a
    // stage reward open when the app stops is shown again, not lost.
    static constexpr const char* kPendingStageKey = "dream_stage_reward";
    static constexpr const char* kPendingItemPrefix = "dream_stage_reward_item_";
    static constexpr const char* kPendingCountPrefix = "dream_stage_reward_count_";

    // 1500 gold stars, 1 or 2 dice and one random item.
    static StageRewards drawStageRewards();
    // Draws the rewards of stage 1 or 2 and stores them as waiting; a stage already waiting keeps its
    // rewards. The rewards that wait.
    static StageRewards earnStageReward(int stage);
    static int pendingStage();
    static StageRewards pendingStageRewards();
    static void clearPendingStage();

    // The mystery gift: one of the fifteen items, drawn at random.
    static DreamDashReward drawMysteryGift();
    // The timed gift: the next of the fifteen items in order, from 0 in each run of the app.
    static DreamDashReward drawTimedGift();
    static int timedGiftIndex;

    // Adds gold stars to the current board's count (stored at once).
    static void addGoldStars(int count);
    // The board that holds node (node itself or one of its parents) shows its stored gold stars with a
    // pulse; nothing when node is not on a board.
    static void pulseBoardGoldStars(engine::Node* node);
    // Whether the item is one a reward of the board can hold.
    static bool isGiftItem(int item);
    // A claim in the journal for a reward that flies later; gold stars are added now and need none.
    static PendingRewardNode* claim(engine::Node* owner, const DreamDashReward& reward);
};
