/*
 * Fills in one style record for the map's shared icon controller and adds the icon to the map's
 * icon list. When the map binds that row, the lambda passes the node to MapEventIcon::bind
 * together with the record, and the controller gets at the tournament only through the record's
 * callbacks into LayerTournament. No state is kept here: time and rank are asked for whenever a
 * callback runs.
 */
#include "game/minigames/tournament_icon.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/minigames/layer_tournament.h"

namespace {

// Row 30 is the player without stars, who has no rank to show.
bool ranked() { return LayerTournament::playerRank() < LayerTournament::kMemberCount; }

// Ranks count from 0, so the first row's badge reads 1; without the ranked condition a player
// without stars would read 31.
const MapEventIconStyle kTournamentIcon{
    .eventName = "tournament",
    .nodeName = TournamentIcon::kNodeName,
    .secondsLeft = &LayerTournament::secondsLeft,
    .timelineLayoutId = TournamentIcon::kLayoutId,
    .badgeCount = [] { return LayerTournament::playerRank() + 1; },
    .badgeWhile = &ranked,
    .open = [](engine::Node*) { MainMapScene::showLayer(kLayerTournament); },
    .tapSound = TournamentIcon::kTapSound,
    // The members' stars as of the map's build; the ranking recomputes its own.
    .onBind = [] {
        if (LayerTournament::secondsLeft() > 0) LayerTournament::loadMemberStars(false);
    },
    .notice = TournamentIcon::kNotice,
};

}  // namespace

const MapEventIconStyle& TournamentIcon::style() { return kTournamentIcon; }

void registerTournamentMapIcon() {
    addMapIcon({.row = TournamentIcon::kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = TournamentIcon::kNodeId,
                .columnOrder = TournamentIcon::kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, TournamentIcon::style());
                },
                .redraw = nullptr});
}
