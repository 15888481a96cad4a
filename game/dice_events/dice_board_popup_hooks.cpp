/*
 * Fills the board's static hooks with functions that open its popups, so the board can start them
 * through those hooks. Each opener reports whether a popup is there, and the two reward openers
 * also route the popup's end back to the board's afterReward.
 */
#include "game/dice_events/dice_board_gift_box.h"
#include "game/dice_events/dice_board_help_layer.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dice_board_popup.h"
#include "game/dice_events/dice_board_three_item_reward.h"

namespace {

constexpr int kHelpZ = 1;

}  // namespace

void registerDiceBoardPopups() {
    // This assignment replaces the whole list before the box layouts are appended, so registering
    // again leaves no duplicate ids.
    DiceBoardLayer::popupLayoutIds = {DiceBoardHelpLayer::kLayoutId, DiceBoardGiftBox::kLayoutId,
                                      DiceBoardThreeItemReward::kLayoutId};
    for (int id : DiceBoardGiftBox::kBoxLayoutIds) DiceBoardLayer::popupLayoutIds.push_back(id);
    DiceBoardLayer::openHelp = [](DiceBoardLayer& board) { return DiceBoardHelpLayer::open(&board, kHelpZ) != nullptr; };
    DiceBoardLayer::openGiftBox = [](DiceBoardLayer& board) {
        DiceBoardGiftBox* gift = DiceBoardGiftBox::open(&board);
        if (!gift) return false;
        DiceBoardLayer* owner = &board;
        // The box lives under the board, so the board is there when the box hands back.
        gift->setAfterReward([owner] { owner->afterReward(); });
        return true;
    };
    DiceBoardLayer::openBuildReward = [](DiceBoardLayer& board, DiceBoardBuildReward& reward) {
        DiceBoardThreeItemReward::Prizes prizes;
        // The prizes were drawn and claimed earlier, so nothing is drawn here. The claims are
        // copied, and the board's reward keeps its own references until a popup is known to exist.
        prizes[0] = {kItemCoins, DiceBoardThreeItemReward::kCoins, reward.coins};
        prizes[1] = {static_cast<GameItem>(reward.booster), 1, reward.boosterClaim};
        prizes[2] = {kItemBoardDice, 1, reward.die};
        DiceBoardThreeItemReward* popup = DiceBoardThreeItemReward::open(&board, std::move(prizes));
        if (!popup) return false;
        // The claims now live with the popup.
        reward = DiceBoardBuildReward{};
        DiceBoardLayer* owner = &board;
        popup->setAfterReward([owner] { owner->afterReward(); });
        return true;
    };
}
