// The player's part in the villa: whenever its stars pay for the next piece it builds it, through the
// first-build guide, the next-furniture popup or the room's marker and panel, waits the build out and
// logs the villa filling; now and then it taps the pet.
#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/building/layer_build_not_enough.h"
#include "game/building/layer_villa_build_select.h"
#include "game/building/layer_villa_guide.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_screens.h"
#include "game/map/main_map_scene.h"

namespace {

// Taps on the marker and the panel tried in one visit of the map before the player gives up.
constexpr int kVillaTriesPerVisit = 6;
constexpr int kPetPercent = 15;

}  // namespace

// The guide is followed to its build, and the popup's piece bought whenever the stars pay.
bool GamePlayer::onVillaPopups(engine::Scene& map) {
    if (auto* guide = dynamic_cast<LayerVillaGuide*>(map.getChildByName(kVillaGuideName)); guide && !guide->isClosing()) {
        if (static_cast<MainMapScene&>(map).isTouchable()) {
            if (guide->step() == 1)
                tapNode(guide->markerTarget());
            else if (SceneVilla::getStarCount() >= SceneVilla::buildCost() && tapNode(guide->buildTarget()))
                TC_INFO("player: builds the first piece through the guide");
            else
                tapNode(guide->skipButton());
        }
        wait(30);
        return true;
    }
    if (auto* select = dynamic_cast<LayerVillaBuildSelect*>(map.getChildByName(kVillaBuildSelectName));
        select && !select->isClosing()) {
        if (select->itemGroup()->isVisible() && SceneVilla::getStarCount() >= SceneVilla::buildCost() &&
            tapNode(select->buildButton()))
            TC_INFO("player: builds piece %d of villa %d from the popup", select->stepsDone() + 1, select->villa());
        else
            tapNode(select->closeButton());
        wait(30);
        return true;
    }
    if (auto* notEnough = dynamic_cast<LayerBuildNotEnough*>(map.getChildByName(kBuildNotEnoughName)); notEnough && !notEnough->isClosing()) {
        tapNode(notEnough->closeButton());
        wait(30);
        return true;
    }
    return false;
}

bool GamePlayer::villaBuildDue() const {
    const SceneVilla* room = SceneVilla::instance;
    return room && !room->isComplete() && villaTries_ < kVillaTriesPerVisit &&
           SceneVilla::getStarCount() >= SceneVilla::buildCost();
}

bool GamePlayer::onVilla(engine::Scene& map) {
    SceneVilla* room = SceneVilla::instance;
    if (!room) return false;
    // A build runs: its stars fly and the room glides on; it is logged once when it ends.
    if (room->isBuilding()) {
        villaBuildRunning_ = true;
        return true;
    }
    if (villaBuildRunning_) {
        villaBuildRunning_ = false;
        TC_INFO("player: villa %d now has %d of %d pieces, %d stars left", room->villa(), room->stepsDone(),
                room->stepCount(), SceneVilla::getStarCount());
    }
    auto& mainMap = static_cast<MainMapScene&>(map);
    if (!mainMap.isTouchable() || levelStartShown(map)) return false;
    if (!villaPetTapped_) {
        villaPetTapped_ = true;
        if (chance(kPetPercent) && isShown(room->petButton()) && tapNode(room->petButton())) {
            TC_INFO("player: taps the villa's pet");
            wait(30);
            return true;
        }
    }
    if (!villaBuildDue()) return false;
    ++villaTries_;
    if (!room->isPanelArmed()) {
        if (tapNode(room->markerButton())) TC_INFO("player: opens the villa's build panel");
    } else if (tapNode(room->buildButton())) {
        TC_INFO("player: builds piece %d of villa %d for %d stars", room->stepsDone() + 1, room->villa(),
                SceneVilla::buildCost());
    }
    wait(30);
    return true;
}
