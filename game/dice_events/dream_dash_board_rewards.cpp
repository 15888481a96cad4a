/*
 * Draws what the board gives away, keeps an unclaimed stage reward in the settings store, and
 * turns a drawn reward into a credit. A stage reward runs through earnStageReward, which writes
 * three item and count pairs and then the stage number; pendingStageRewards reads them back with
 * checks, and clearPendingStage ends the wait by zeroing the stage number alone. Gold stars go
 * straight to the current board's count, while other items become a PendingRewardNode.
 */
#include "game/dice_events/dream_dash_board_rewards.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"

int DreamDashBoardRewards::timedGiftIndex = 0;

namespace {

using R = DreamDashBoardRewards;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Gives 0 to mod - 1, so rnd(6) + 10 is 10 to 15; mod must not be 0.
int rnd(int mod) { return engine::Random::cRand() % mod; }

// A range test, so the unlimited items must stay consecutive in GameItem.
bool isTimeItem(GameItem item) { return item >= kItemUnlimitedLightning && item <= kItemUnlimitedPreLevel6; }

}  // namespace

R::StageRewards DreamDashBoardRewards::drawStageRewards() {
    StageRewards r;
    r[0] = {kItemThousandsDisplay, kStageGoldStars};
    r[1] = {kItemDreamDashDice, rnd(2) + 1};
    const GameItem item = giftItems[rnd(kStageItemCount)];
    int count = 0;
    if (isTimeItem(item)) count = rnd(6) + 10;
    else if (item == kItemCoins) count = 2000;
    else count = rnd(2) + 1;
    r[2] = {item, count};
    return r;
}

R::StageRewards DreamDashBoardRewards::earnStageReward(int stage) {
    // A waiting reward is returned as stored, so a repeated call cannot redraw it.
    if (pendingStage() > 0) return pendingStageRewards();
    const StageRewards r = drawStageRewards();
    for (int i = 0; i < kStageRewardCount; ++i) {
        store().setInt(TextFormatter::numbered(kPendingItemPrefix, i + 1), r[static_cast<std::size_t>(i)].item);
        store().setInt(TextFormatter::numbered(kPendingCountPrefix, i + 1), r[static_cast<std::size_t>(i)].count);
    }
    // Written after the items and counts, because a stage above 0 is what marks them as ready to
    // read.
    store().setInt(kPendingStageKey, std::clamp(stage, 1, DreamDashBoard::kMaxStages));
    return r;
}

int DreamDashBoardRewards::pendingStage() {
    return store().getIntInRange(kPendingStageKey, 0, 0, DreamDashBoard::kMaxStages);
}

R::StageRewards DreamDashBoardRewards::pendingStageRewards() {
    StageRewards r;
    for (int i = 0; i < kStageRewardCount; ++i) {
        const int item = store().getIntInRange(TextFormatter::numbered(kPendingItemPrefix, i + 1), 0, 0, RewardJournal::kLastItem);
        DreamDashReward& out = r[static_cast<std::size_t>(i)];
        if (!isGiftItem(item)) {
            TC_WARN("dream dash: a waiting stage reward holds item %d; it reads as item 0", item);
            out.item = kItemShuffle;
        } else {
            out.item = static_cast<GameItem>(item);
        }
        // Keeps the upper bound at 1 or more, so the range from 0 stays valid whatever the
        // journal's limit for the item is.
        const int most = std::max(1, RewardJournal::maxPerEntry(out.item));
        out.count = store().getIntInRange(TextFormatter::numbered(kPendingCountPrefix, i + 1), 1, 0, most);
    }
    // The first two are fixed in kind; only their amounts were drawn.
    r[0] = {kItemThousandsDisplay, kStageGoldStars};
    r[1].item = kItemDreamDashDice;
    r[1].count = std::clamp(r[1].count, 1, 2);
    return r;
}

void DreamDashBoardRewards::clearPendingStage() { store().setInt(kPendingStageKey, 0); }

DreamDashReward DreamDashBoardRewards::drawMysteryGift() {
    const GameItem item = giftItems[rnd(kGiftItemCount)];
    int count = 0;
    // Coins and gold stars come to 2000 to 4500 in steps of 100: rnd(26) of 7 gives 2700.
    if (isTimeItem(item)) count = rnd(6) + 10;
    else if (item == kItemCoins || item == kItemThousandsDisplay) count = rnd(26) * 100 + 2000;
    else count = rnd(2) + 1;
    return {item, count};
}

DreamDashReward DreamDashBoardRewards::drawTimedGift() {
    const GameItem item = giftItems[timedGiftIndex % kGiftItemCount];
    // Wraps after the last item: index 14 is followed by 0.
    timedGiftIndex = (timedGiftIndex + 1) % kGiftItemCount;
    int count = 1;
    if (isTimeItem(item)) count = rnd(6) + 10;
    else if (item == kItemCoins || item == kItemThousandsDisplay) count = rnd(26) * 100 + 1000;
    return {item, count};
}

void DreamDashBoardRewards::addGoldStars(int count) {
    const int board = DreamDashBoard::currentBoard();
    // Summed in 64 bits and capped at INT_MAX, so a large count cannot wrap to a negative one; a
    // negative count adds nothing.
    const int64_t sum = static_cast<int64_t>(DreamDashBoard::goldStars(board)) + std::max(0, count);
    store().setInt(TextFormatter::numbered(DreamDashBoard::kGoldStarsPrefix, board), static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
}

void DreamDashBoardRewards::pulseBoardGoldStars(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (auto* board = dynamic_cast<DreamDashBoard*>(n)) {
            board->setShownGoldStars(DreamDashBoard::goldStars(DreamDashBoard::currentBoard()));
            board->pulseGoldStars();
            return;
        }
    }
}

bool DreamDashBoardRewards::isGiftItem(int item) {
    return std::find(std::begin(giftItems), std::end(giftItems), item) != std::end(giftItems);
}

// Returns null for gold stars, which are already added by then, so a caller must accept null.
// Other items get a journal node that lives under owner; with no owner the node is settled at
// once.
PendingRewardNode* DreamDashBoardRewards::claim(engine::Node* owner, const DreamDashReward& reward) {
    if (reward.item == kItemThousandsDisplay) {
        addGoldStars(reward.count);
        return nullptr;
    }
    PendingRewardNode* node = PendingRewardNode::create(reward.item, reward.count);
    if (node && owner) owner->addChild(node);
    else if (node) node->settle();
    return node;
}
