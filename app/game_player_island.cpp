// The player's part in the island build mode: whenever its stars pay for an item it opens the build
// mode from the map's build button, buys the first offer, picks a style and confirms it, and collects
// the island's reward; then it goes back to the map.
#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/building/layer_build_reward.h"
#include "game/building/layer_build_select.h"
#include "game/building/node_build_button.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/map/main_map_scene.h"

namespace {

// Taps towards the island tried in one visit of the map before the player gives up.
constexpr int kIslandTriesPerVisit = 12;

}  // namespace

bool GamePlayer::islandBuildDue() const {
    const MainMapScene* map = MainMapScene::instance;
    return map && map->buildIsland() && islandTries_ < kIslandTriesPerVisit && SceneBuildIsland::canBuildItem() > 0;
}

bool GamePlayer::onIsland(engine::Scene& scene) {
    auto& map = static_cast<MainMapScene&>(scene);
    SceneBuildIsland* view = map.buildIsland();
    if (!view) return false;
    if (auto* reward = dynamic_cast<LayerBuildReward*>(map.getChildByName(SceneBuildIsland::kRewardName))) {
        if (!reward->isClosing() && isUsable(reward->collectButton()) && tapNode(reward->collectButton()))
            TC_INFO("player: collects island %d's reward", view->island());
        wait(30);
        return true;
    }
    if (auto* select = dynamic_cast<LayerBuildSelect*>(map.getChildByName(SceneBuildIsland::kSelectName))) {
        if (select->isClosing()) return true;
        engine::Button* buy = select->buyButton(0);
        if (!select->offers().empty() && isUsable(buy) && SceneBuildIsland::canBuildItem() > 0 && tapNode(buy)) {
            TC_INFO("player: buys item %d of island %d", select->offers().front(), view->island());
        } else {
            tapNode(select->closeButton());
        }
        wait(40);
        return true;
    }
    if (view->isCompleting()) return true;
    // An item handed over waits for its style: one is picked, then confirmed.
    if (view->awaitsConfirm()) {
        if (!islandStylePicked_) {
            islandStylePicked_ = true;
            const int style = static_cast<int>(random_() % SceneBuildIsland::kStyles);
            tapNode(view->styleButton(style));
        } else if (tapNode(view->confirmButton(0))) {
            islandStylePicked_ = false;
            TC_INFO("player: confirms style %d of item %d; island %d has %d of %d items", view->chosenStyle(),
                    view->selectedItem(), view->island(), SceneBuildIsland::getIslandFinishedCount(view->island()),
                    SceneBuildIsland::itemCouns[view->island()]);
        }
        wait(60);
        return true;
    }
    if (!map.isTouchable() || levelStartShown(map)) return false;
    if (view->isBankShown()) {
        ++islandTries_;
        if (islandBuildDue()) {
            tapNode(view->buildButton());
        } else {
            tapNode(view->backButton());
        }
        wait(40);
        return true;
    }
    if (!islandBuildDue()) return false;
    ++islandTries_;
    if (NodeBuildButton* button = map.buildButton(); button && tapNode(button->button()))
        TC_INFO("player: opens island %d's build mode with %d stars", view->island(), SceneVilla::getStarCount());
    wait(40);
    return true;
}
