// The player's part in the star tournament and the shell event: it closes the tournament's start
// popup (or follows its play to the ranking), opens the ranking from the icon once a tournament and
// closes it.
#include <string>

#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_tournament_start.h"
#include "game/minigames/tournament_icon.h"
#include "game/services/text_service.h"

bool GamePlayer::onTournament(engine::Scene& map) {
    if (auto* start = map.getChildByName<LayerTournamentStart>(LayerTournamentStart::kNodeName)) {
        if (start->isAnimating()) return true;
        // Now and then the start popup's play is followed to the ranking.
        const bool play = chance(50);
        if (tapNode(play ? start->playButton() : start->closeButton()))
            TC_INFO("player: %s the tournament's start popup", play ? "follows the play of" : "closes");
        wait(40);
        return true;
    }
    if (auto* ranking = map.getChildByName<LayerTournament>(getNameTableString(LayerTournament::kNodeNameId))) {
        if (ranking->isAnimating()) return true;
        if (tapNode(ranking->closeButton()))
            TC_INFO("player: looks at the tournament: row %d with %d stars, %d s left", LayerTournament::playerRank() + 1,
                    LayerTournament::playerStars(), LayerTournament::secondsLeft());
        rankingSeenIndex_ = LayerTournament::index();
        wait(40);
        return true;
    }
    // The ranking is opened from the icon once a tournament.
    if (rankingSeenIndex_ == LayerTournament::index() || LayerTournament::secondsLeft() <= 0 || !iconsReachable(map))
        return false;
    rankingSeenIndex_ = LayerTournament::index();
    auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(TournamentIcon::kNodeName));
    if (!icon || !isShown(icon->iconNode()) || !tapNode(icon->button())) return false;
    TC_INFO("player: opens the tournament's ranking from its icon");
    wait(60);
    return true;
}
