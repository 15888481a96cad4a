#pragma once
// The timed gift of the dream dash's board (the landing on item 28): the next of the board's fifteen
// gift items, shown by the reward popup that flies it to its counter.
#include "engine/node.h"
#include "game/dice_events/dream_dash_board_rewards.h"

class ItemRewardPopup;

namespace dream_dash {

// Draws the gift and claims it now: gold stars are added at once, anything else is claimed by the
// reward popup made on parent (null when it cannot be made; the gift is then credited at once).
ItemRewardPopup* openTimedGift(engine::Node* parent, DreamDashReward* drawn = nullptr);

}  // namespace dream_dash
