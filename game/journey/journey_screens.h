#pragma once
// How the journey's screens open one another. Each opener adds its screen at z 0 under the screen's
// name on parent, unless one of that name is open there, and answers whether something is on screen.
#include "engine/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PendingRewardNode;

// Names (name ids) of the screens on their parent.
inline constexpr int kJourneyBuildLayerNameId = 1183;
inline constexpr int kJourneyRewardLayerNameId = 1184;
inline constexpr int kJourneyExtraCoinsShopNameId = 2812;
inline constexpr const char* kJourneySuperDiceShopName = "LayerAsiaJourneyShopSuperDice";
inline constexpr const char* kJourneyChestOpenName = "LayerAsiaJourneyChestOpen";
inline constexpr const char* kJourneyTextTable = "exciting_asia_journey.csv";

// The board (journey_board_layer.cpp): from the icon's tap and the map's layer switch.
bool openJourneyBoard(engine::Node* parent);
// A coin pop at a node of the board or the building layer: shows the amount and flies the coins that
// claim holds (journaled, and counted for the task, when the roll was pressed). A null claim only shows.
void popJourneyCoins(engine::Node* at, int amount, PendingRewardNode* claim);

// The building layer for building 0..6 (journey_build_layer.cpp).
bool openJourneyBuildLayer(engine::Node* parent, int building);
// The building layer's chest node: the reward window's countdown and its three rewards.
void bindJourneyChestNode(engine::Node* iconNode, engine::Node* host);

// The boosts (journey_shops.cpp): the shop a roll without dice opens, the extra coins' when the board on
// parent shows that icon, else the super die's; and the board's two boost icons.
bool openJourneyBoostShop(engine::Node* parent);
void bindJourneyBoostIcons(engine::Node* extraCoinsIcon, engine::Node* superDiceIcon, engine::Node* host);

// The task icon (journey_task_screens.cpp). The board shows the icon's bubble 1174, the building
// layer its bubble 1438.
void bindJourneyTaskIcon(engine::Node* iconNode, engine::Node* host, bool onBoard);

// The chest a chest cell opens and the end-of-track prize (journey_rewards.cpp).
bool openJourneyChestOpen(engine::Node* parent);
bool openJourneyReward(engine::Node* parent);

// The die's and the buildings' pictures, shared by the board and the building layer. alternate: the
// building layer's set (and the board's while the token is on the last cell). A face or building
// without a picture leaves the sprite as it is.
void showJourneyDieFace(engine::Sprite* sprite, bool alternate);
void showJourneyBuildingPicture(engine::Sprite* sprite, int building);
