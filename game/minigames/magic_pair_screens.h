#pragma once
// How the two ticket games' screens open one another. Every opener adds its screen to parent under the
// screen's node name, unless one of that name is open there, and answers the screen on parent (the new
// one or the one already open), or null when it could not be made.
namespace engine {
class Node;
}  // namespace engine

// Names of the screens on their parent: the start layers by name id, the rest by these names (the run
// game's shop and help go under the magic pair's names).
inline constexpr int kMagicPairStartNameId = 1821;
inline constexpr int kMonkeyRunStartNameId = 2514;
inline constexpr int kMagicPairBoardNameId = 1778;
inline constexpr const char* kMagicPairWinName = "LayerMagicPairWin";
inline constexpr const char* kMagicPairQuitName = "LayerMagicPairQuit";
inline constexpr const char* kMagicPairRestartName = "LayerMagicPairRestart";
inline constexpr const char* kMagicPairHelpName = "LayerMagicPairHelp";
inline constexpr const char* kMagicPairShopName = "LayerMagicPairShop";

// The start layers (layer_magic_pair_start.cpp, layer_monkey_run_start.cpp): from the chain, the icons,
// the board's win and the quit popup. A start layer made while a won level waits runs its finish.
engine::Node* openMagicPairStart(engine::Node* parent);
engine::Node* openMonkeyRunStart(engine::Node* parent);
// Redraws the magic pair's start layer on parent, if one is open there (the restart popup's buttons).
void refreshMagicPairStart(engine::Node* parent);

// The card board of the stored level (layer_magic_pair_board.cpp), from the start layer's play.
engine::Node* openMagicPairBoard(engine::Node* parent);

// The popups (layer_magic_pair_popups.cpp).
engine::Node* openMagicPairWin(engine::Node* parent);
engine::Node* openMagicPairQuit(engine::Node* parent);
engine::Node* openMagicPairRestart(engine::Node* parent);
engine::Node* openMagicPairHelp(engine::Node* parent);
engine::Node* openMagicPairShop(engine::Node* parent);
engine::Node* openMonkeyRunHelp(engine::Node* parent);
engine::Node* openMonkeyRunShop(engine::Node* parent);
