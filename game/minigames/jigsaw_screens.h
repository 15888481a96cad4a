#pragma once
// How the jigsaw's screens reach one another: the board and its popups open through these openers
// (each adds its screen to parent under its name unless one of that name is open there, and answers
// the screen on parent or null), and the popups ask the open board, through JigsawBoardView, for the
// roll its press settled.
#include "game/services/game_item.h"

namespace engine {
class Node;
}  // namespace engine

class PendingRewardNode;

// Names of the screens on the map: the board and the shop by name id, the popups by these names.
inline constexpr int kJigsawBoardNameId = 2020;
inline constexpr int kJigsawShopNameId = 2021;
inline constexpr const char* kJigsawRewardName = "LayerJigsawReward";
inline constexpr const char* kJigsawConvertName = "LayerJigsawConvert";
inline constexpr const char* kJigsawHelpName = "LayerJigsawHelp";
inline constexpr const char* kJigsawCompleteName = "LayerJigsawComplete";

// A roll as its press stored it: the face, what it pays (2000 coins for the coin face and for a piece
// face once the picture is complete, 1 of a booster, 1 of item 38 for a new piece), the piece it made
// owned (-1 none) and whether it brings the convert popup (a piece face on a complete picture, once).
struct JigsawRoll {
    int face = -1;
    GameItem item = kItemCoins;
    int amount = 0;
    int piece = -1;
    bool convert = false;
};

// What the popups need of the open board.
class JigsawBoardView {
public:
    virtual ~JigsawBoardView() = default;
    // The roll of this board's last press; face -1 before the first.
    virtual const JigsawRoll& lastRoll() const = 0;
    // The journal's claim of the last roll's coins or booster, which the popup that flies them takes
    // over; null for a new piece or once taken.
    virtual PendingRewardNode* takeRewardClaim() = 0;
    // Shows the last roll's new piece coming in, then the popup of the milestone it reached (5, 11 or
    // 16 pieces), whose items the press claimed.
    virtual void showNewPiece() = 0;
    // Redraws dice, tickets and pieces from the stored state.
    virtual void refresh() = 0;
};

// The board open on parent, or null.
JigsawBoardView* findJigsawBoard(engine::Node* parent);

// The board (layer_jigsaw_board_screen.cpp): from the icon and the map's layer switch.
engine::Node* openJigsawBoard(engine::Node* parent);

// The popups (jigsaw_popups.cpp): the roll's reward or convert, the help page, the shop.
engine::Node* openJigsawReward(engine::Node* parent);
engine::Node* openJigsawConvert(engine::Node* parent);
engine::Node* openJigsawHelp(engine::Node* parent);
engine::Node* openJigsawShop(engine::Node* parent);
