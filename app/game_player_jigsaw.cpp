// The player's part in the jigsaw: it opens the board from its icon once a visit while it holds dice
// (or tickets that make dice), rolls until no die is left, takes each roll's reward and waits out the
// new piece and the milestone's rewards, closes the help page and the shop that opens after the last
// die, and takes a dice pack's thanks.
#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/inventory/reward_popup.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/jigsaw_icon.h"
#include "game/minigames/jigsaw_popups.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/minigames/jigsaw_shop.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/services/text_service.h"

namespace {

// A new board is watched for its opening first.
constexpr int kBoardOpeningFrames = 60;

// Taps a popup's button once it has opened; true while the popup is there.
template <class Popup>
bool closeWith(GamePlayer& player, Popup* popup, engine::Button* button) {
    if (!popup) return false;
    if (!popup->isAnimating()) player.tapNode(button);
    return true;
}

}  // namespace

bool GamePlayer::onJigsaw(engine::Scene& map) {
    using J = LayerJigsawBoard;
    if (levelStartShown(map)) return false;
    if (auto* done = map.getChildByName<LayerJigsawComplete>(kJigsawCompleteName)) {
        closeWith(*this, done, done->button());
        wait(40);
        return true;
    }
    auto* board = map.getChildByName<LayerJigsawBoard>(getNameTableString(kJigsawBoardNameId));
    if (auto* reward = map.getChildByName<LayerJigsawReward>(kJigsawRewardName)) {
        if (!reward->isAnimating() && board && board->lastRoll().face != jigsawRollSeen_) {
            const JigsawRoll& roll = board->lastRoll();
            jigsawRollSeen_ = roll.face;
            if (roll.piece >= 0)
                TC_INFO("player: rolls a piece of the jigsaw: piece %d, %d of %d owned", roll.piece, J::ownedPieceCount(),
                        J::kPieceCount);
            else
                TC_INFO("player: rolls face %d of the jigsaw's die: %d of item %d", roll.face, roll.amount, static_cast<int>(roll.item));
        }
        closeWith(*this, reward, reward->button());
        wait(40);
        return true;
    }
    if (auto* convert = map.getChildByName<LayerJigsawConvert>(kJigsawConvertName)) {
        if (!convert->isAnimating()) TC_INFO("player: takes the finished jigsaw's 2000 coins");
        closeWith(*this, convert, convert->button());
        wait(40);
        return true;
    }
    if (auto* help = map.getChildByName<LayerJigsawHelp>(kJigsawHelpName)) {
        closeWith(*this, help, help->button());
        wait(40);
        return true;
    }
    if (auto* shop = map.getChildByName<LayerJigsawShop>(getNameTableString(kJigsawShopNameId))) {
        if (!shop->isAnimating()) TC_INFO("player: closes the jigsaw's dice shop with %d dice", J::diceCount());
        closeWith(*this, shop, shop->closeButton());
        wait(40);
        return true;
    }
    for (engine::Node* child : map.getChildren())
        if (dynamic_cast<RewardPopup*>(child)) return true;
    if (board) {
        jigsawSeen_ = true;
        if (board != jigsawBoard_.get()) {
            jigsawBoard_ = board;
            jigsawRollSeen_ = -1;
            wait(kBoardOpeningFrames);
            return true;
        }
        if (board->isClosing() || board->isRolling() || board->isShowingPiece()) return true;
        if (J::diceCount() > 0 && isUsable(board->rollButton())) {
            jigsawRollSeen_ = -1;
            if (tapNode(board->rollButton())) TC_INFO("player: rolls the jigsaw's die, %d left", J::diceCount());
        } else if (tapNode(board->closeButton())) {
            TC_INFO("player: closes the jigsaw with %d of %d pieces", J::ownedPieceCount(), J::kPieceCount);
        }
        wait(40);
        return true;
    }
    // The board is opened from the icon once a visit while dice wait.
    if (jigsawSeen_ || J::secondsLeft() <= 0 || JigsawIcon::badgeCount() <= 0 || !iconsReachable(map)) return false;
    jigsawSeen_ = true;
    auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(getNameTableString(JigsawIcon::kNodeNameId)));
    const int dice = J::diceCount();
    const int tickets = J::ticketCount();
    if (!icon || !isShown(icon->iconNode()) || !tapNode(icon->button())) return false;
    TC_INFO("player: opens the jigsaw with %d dice and %d tickets", dice, tickets);
    wait(kBoardOpeningFrames);
    return true;
}
