#pragma once
// The timed gift of the dream dash's board (the landing on item 28): the next of the board's fifteen
// gift items, shown by the reward popup that flies it to its counter.
#include "engine/node.h"
#include "game/dice_events/dream_dash_board_rewards.h"

class ItemRewardPopup;
class PendingRewardNode;

namespace dream_dash {

// Draws the gift and claims it now under owner: gold stars are added at once (no claim), anything else
// is claimed in the journal.
struct TimedGift {
    DreamDashReward reward;
    PendingRewardNode* claim = nullptr;
};
TimedGift claimTimedGift(engine::Node* owner);
// The reward popup on parent that flies the claimed gift (the claim moves into it); null when it
// cannot be made, and the claim is then credited at once.
ItemRewardPopup* openTimedGift(engine::Node* parent, const TimedGift& gift);

}  // namespace dream_dash
