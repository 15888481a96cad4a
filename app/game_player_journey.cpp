// The player's part in the journey: it opens the board from its icon when dice wait, rolls while it has
// dice, raises the building under the token in the building layer, opens the chests the track gives,
// claims a finished task, claims the end prize and starts the track over. When it means to buy, it buys
// an offer of the boost shop that its last die opens.
#include <random>
#include <string>

#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/journey/asia_journey_icon.h"
#include "game/journey/journey_board_layer.h"
#include "game/journey/journey_build_layer.h"
#include "game/journey/journey_help_pages.h"
#include "game/journey/journey_rewards.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_shop_complete.h"
#include "game/journey/journey_shops.h"
#include "game/journey/journey_state.h"
#include "game/journey/journey_task_screens.h"
#include "game/journey/layer_asia_journey_restart.h"
#include "game/map/map_event_icon.h"
#include "game/services/text_service.h"

namespace {

// Task claims tried on one visit of the map: a claim that does not take is not tried for ever.
constexpr int kTaskClaimsPerVisit = 8;


std::string nameOf(int id) { return getNameTableString(id); }

bool taskDone() { return JourneyState::taskProgress() >= JourneyState::taskTarget() && JourneyState::taskSecondsLeft() > 0; }

}  // namespace

bool GamePlayer::onJourneyPopups(engine::Scene& map) {
    // The thanks of a purchase and the dice that follow it.
    for (const char* name : {LayerAsiaJourneyShopExtraCoinsComplete::kNodeName, LayerAsiaJourneyShopSuperDiceComplete::kNodeName}) {
        if (auto* done = map.getChildByName<JourneyBoostComplete>(name)) {
            if (!done->isClosing() && tapNode(done->closeButton()))
                TC_INFO("player: closes the journey's boost thanks; %d dice now", JourneyState::dice());
            wait(40);
            return true;
        }
    }
    if (auto* dice = map.getChildByName<LayerAsiaJourneyShopCompleteDice>(LayerAsiaJourneyShopCompleteDice::kNodeName)) {
        if (!dice->isClosing()) tapNode(dice->okButton());
        wait(40);
        return true;
    }
    if (auto* restart = map.getChildByName<LayerAsiaJourneyRestart>(LayerAsiaJourneyRestart::kNodeName)) {
        if (!restart->isClosing() && tapNode(restart->restartButton()))
            TC_INFO("player: starts the journey's track over from cell %d", JourneyState::tokenCell());
        wait(60);
        return true;
    }
    if (auto* prize = map.getChildByName<JourneyRewardLayer>(nameOf(kJourneyRewardLayerNameId))) {
        if (!prize->isClaimed() && isUsable(prize->claimButton())) {
            const int coins = JourneyRewardLayer::prizeCoins();
            if (tapNode(prize->claimButton()))
                TC_INFO("player: claims the journey's end prize of %d coins; the track starts over at cell %d", coins,
                        JourneyState::tokenCell());
        }
        wait(40);
        return true;
    }
    if (auto* chest = map.getChildByName<LayerAsiaJourneyChestOpen>(kJourneyChestOpenName)) {
        if (chest != journeyChest_.get()) {
            journeyChest_ = chest;
            TC_INFO("player: opens a journey chest at cell %d: prize %d", JourneyState::tokenCell(), chest->prize());
        }
        if (!chest->isHandedOut() && isUsable(chest->button())) tapNode(chest->button());
        wait(30);
        return true;
    }
    if (auto* expired = map.getChildByName<LayerAsiaJourneyTaskExpired>(LayerAsiaJourneyTaskExpired::kNodeName)) {
        if (!expired->isClosing()) tapNode(expired->okButton());
        wait(30);
        return true;
    }
    if (auto* task = map.getChildByName<LayerAsiaJourneyTask>(LayerAsiaJourneyTask::kNodeName)) {
        if (task->isClosing() || task->isClaiming()) return true;
        if (taskDone() && isUsable(task->actionButton()) && journeyClaims_ < kTaskClaimsPerVisit) {
            ++journeyClaims_;
            // The claim rolls the next task in its press: what was claimed is read first.
            const int finished = JourneyState::finishedTasks();
            const int type = JourneyState::taskType();
            const int target = JourneyState::taskTarget();
            if (tapNode(task->actionButton()))
                TC_INFO("player: claims journey task %d (type %d, %d done); %d dice now", finished + 1, type, target,
                        JourneyState::dice());
            wait(60);
            return true;
        }
        tapNode(task->closeButton());
        wait(30);
        return true;
    }
    for (JourneyBoostShop* shop : {static_cast<JourneyBoostShop*>(map.getChildByName<JourneyExtraCoinsShop>(nameOf(JourneyExtraCoinsShop::kNameId))),
                                   static_cast<JourneyBoostShop*>(map.getChildByName<LayerAsiaJourneyShopSuperDice>(kJourneySuperDiceShopName))}) {
        if (!shop) continue;
        if (shop->isClosing()) return true;
        seeTrackScreen(shop);
        if (wantsVip_ && !vipAsked_ && !shop->isPurchasing()) {
            const int offer = std::uniform_int_distribution<int>(0, JourneyBoostShop::kOfferCount - 1)(random_);
            if (isUsable(shop->buyButton(offer))) {
                vipAsked_ = true;
                if (tapNode(shop->buyButton(offer))) {
                    ++salesBought_;
                    TC_INFO("player: buys journey %s offer %d", shop->typeName(), offer + 1);
                }
                wait(90);
                return true;
            }
        }
        if (shop->isPurchasing()) return true;
        if (tapNode(shop->closeButton())) TC_INFO("player: closes the journey's %s", shop->typeName());
        wait(30);
        return true;
    }
    for (const char* name : {LayerAsiaJourneyHelp::kNodeName, LayerAsiaJourneyBuildHelp::kNodeName}) {
        if (auto* help = map.getChildByName<JourneyHelpPage>(name)) {
            if (!help->isClosing()) tapNode(help->closeButton());
            wait(30);
            return true;
        }
    }
    return false;
}

bool GamePlayer::onJourney(engine::Scene& map) {
    // A level start over the journey's screens (the no-dice panel's play button) is seen to first.
    if (levelStartShown(map)) return false;
    if (onJourneyPopups(map)) return true;
    if (auto* build = map.getChildByName<JourneyBuildLayer>(nameOf(kJourneyBuildLayerNameId))) {
        if (build->isClosing() || build->isRolling() || JourneyState::isRunning) return true;
        const int b = JourneyBuildLayer::buildingIndex;
        if (JourneyState::buildingLevel(b) < JourneyState::kBuildingTopLevel && JourneyState::dice() > 0 &&
            isUsable(build->rollButton())) {
            const int level = JourneyState::buildingLevel(b);
            if (tapNode(build->rollButton()))
                TC_INFO("player: raises journey building %d from level %d to %d (%d dice left)", b + 1, level,
                        JourneyState::buildingLevel(b), JourneyState::dice());
            wait(30);
            return true;
        }
        if (JourneyState::dice() == 0 && !mapErrands(&map) && isUsable(build->playButton())) {
            if (tapNode(build->playButton()))
                TC_INFO("player: goes from journey building %d at level %d to a level", b + 1, JourneyState::buildingLevel(b));
            wait(40);
            return true;
        }
        if (tapNode(build->closeButton())) TC_INFO("player: closes journey building %d at level %d", b + 1, JourneyState::buildingLevel(b));
        wait(30);
        return true;
    }
    auto* board = map.getChildByName<JourneyBoardLayer>(nameOf(JourneyBoardView::kNameId));
    if (!board) {
        // The board is opened from its icon once a visit while a die waits for a roll.
        if (journeySeen_ || !iconsReachable(map) || JourneyState::secondsLeft() <= 0 || AsiaJourneyIcon::diceToRoll() == 0)
            return false;
        journeySeen_ = true;
        auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(AsiaJourneyIcon::kControllerName));
        if (!icon || !isShown(icon->iconNode()) || !tapNode(icon->button())) return false;
        TC_INFO("player: opens the journey at cell %d with %d dice and %d pieces", JourneyState::tokenCell(),
                JourneyState::dice(), JourneyState::pieces());
        wait(60);
        return true;
    }
    if (board->isClosing() || board->isRolling() || JourneyState::isRunning) return true;
    seeTrackScreen(board);
    if (taskDone() && journeyClaims_ < kTaskClaimsPerVisit) {
        auto* taskIcon = board->getChildByName<AsiaJourneyTaskIcon>(AsiaJourneyTaskIcon::kNodeName);
        if (taskIcon && isUsable(taskIcon->button()) && tapNode(taskIcon->button())) {
            wait(40);
            return true;
        }
    }
    // The building under the token is raised before the track goes on (the panel's button shows then).
    const int type = board->cellType(JourneyState::tokenCell());
    const bool building = type >= 3 && type <= 9 && JourneyState::buildingLevel(type - 3) < JourneyState::kBuildingTopLevel;
    if (building && JourneyState::dice() > 0 && isUsable(board->buildButton())) {
        if (tapNode(board->buildButton()))
            TC_INFO("player: goes to build journey building %d at cell %d", JourneyBuildLayer::buildingIndex + 1,
                    JourneyState::tokenCell());
        wait(40);
        return true;
    }
    if (JourneyState::dice() > 0 && isUsable(board->rollButton())) {
        const int dice = JourneyState::dice();
        const int from = JourneyState::tokenCell();
        if (tapNode(board->rollButton())) {
            if (from >= JourneyState::kLastCell)
                TC_INFO("player: rolls the journey (%d dice held) into the final building: level %d", dice,
                        JourneyState::buildingLevel(JourneyState::kFinalBuilding));
            else
                TC_INFO("player: rolls the journey (%d dice held): face %d, from cell %d to cell %d, %d journey coins", dice,
                        JourneyState::lastFace(), from, JourneyState::tokenCell(), JourneyState::journeyCoins());
        }
        wait(30);
        return true;
    }
    // Without dice the no-dice panel's play button starts a level, which wins pieces; now and then, and
    // while errands wait on the map (the level start would be closed for them), the board is closed.
    if (JourneyState::dice() == 0 && !mapErrands(&map) && chance(50) && isUsable(board->playButton())) {
        if (tapNode(board->playButton())) TC_INFO("player: goes from the journey to a level at cell %d", JourneyState::tokenCell());
        wait(40);
        return true;
    }
    if (tapNode(board->closeButton()))
        TC_INFO("player: closes the journey at cell %d with %d dice", JourneyState::tokenCell(), JourneyState::dice());
    wait(30);
    return true;
}
