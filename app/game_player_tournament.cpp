// The player's part in the star tournament and the shell event: it closes the tournament's start
// popup (or follows its play to the ranking), opens the ranking from the icon once a tournament and
// closes it; it opens the shell event from its icon while ten tickets wait, starts a climb when it can,
// opens shells, takes a free treat for the ghost and gives a paid one up, and collects from floor 3 up.
#include <random>
#include <string>

#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_shell_icon.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_tournament_start.h"
#include "game/minigames/tournament_icon.h"
#include "game/services/text_service.h"

namespace {

// A climb is collected from this floor up (numbered from 0).
constexpr int kShellCollectFloor = 3;
constexpr int kShellCollectPercent = 30;
// The layer's opening: 0.2 s, then 75 frames before the play button is in.
constexpr int kShellOpeningFrames = 100;

}  // namespace

bool GamePlayer::onTournament(engine::Scene& map) {
    if (levelStartShown(map)) return false;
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

bool GamePlayer::onShellEvent(engine::Scene& map) {
    using S = LayerShellEvent;
    if (levelStartShown(map)) return false;
    auto* shell = map.getChildByName<S>(getNameTableString(S::kNodeNameId));
    if (!shell) {
        // The layer is opened from its icon once a visit while ten tickets wait.
        if (shellSeen_ || S::secondsLeft() <= 0 || S::ticketCount() < S::kTicketsForClimb || !iconsReachable(map))
            return false;
        shellSeen_ = true;
        auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(LayerShellIcon::kNodeName));
        if (!icon || !isShown(icon->iconNode()) || !tapNode(icon->button())) return false;
        TC_INFO("player: opens the shell event with %d tickets", S::ticketCount());
        wait(60);
        return true;
    }
    if (shell->isClosing() || shell->isRevealing() || shell->isAnimating()) return true;
    shellSeen_ = true;
    // A new layer is watched until its opening has brought the play button in.
    if (shell != shellScreen_.get()) {
        shellScreen_ = shell;
        wait(kShellOpeningFrames);
        return true;
    }
    const int floor = S::floor();
    // The dialogs: the collect is taken, a give-up confirmed, the quit dialog passed on to the collect.
    if (engine::Button* collect = shell->dialogButton(S::kCollectTag); isUsable(collect)) {
        if (tapNode(collect)) TC_INFO("player: collects the shell climb's bank on floor %d", floor + 1);
        wait(90);
        return true;
    }
    if (engine::Button* giveUp = shell->dialogButton(S::kGiveUpTag); isUsable(giveUp)) {
        const int price = S::treatPrice();
        if (tapNode(giveUp)) TC_INFO("player: gives the shell climb up on floor %d rather than pay %d coins", floor + 1, price);
        wait(60);
        return true;
    }
    if (engine::Button* quit = shell->dialogButton(S::kQuitTag); isUsable(quit)) {
        tapNode(quit);
        wait(40);
        return true;
    }
    if (shell->ghostPanelShown()) {
        // A free treat is taken; a paid one is given up.
        if (S::treatPrice() == 0 && isUsable(shell->treatButton())) {
            if (tapNode(shell->treatButton())) TC_INFO("player: takes the free treat for the ghost on floor %d", floor + 1);
        } else {
            tapNode(shell->giveUpButton());
        }
        wait(40);
        return true;
    }
    if (floor >= 0) {
        // From floor 3 up the bank is collected now and then; higher floors risk the ghost.
        const bool collect = S::topReached() || (floor >= kShellCollectFloor && S::canCollect() && chance(kShellCollectPercent));
        if (collect && isUsable(shell->playButton())) {
            tapNode(shell->playButton());
            wait(40);
            return true;
        }
        const int pick = std::uniform_int_distribution<int>(0, S::kShellCount - 1)(random_);
        if (isUsable(shell->shellButton(pick))) {
            if (tapNode(shell->shellButton(pick))) TC_INFO("player: opens shell %d on floor %d", pick + 1, floor + 1);
            wait(40);
            return true;
        }
    } else if (!shellStartTried_ && isUsable(shell->playButton()) &&
               (S::ticketCount() >= S::kTicketsForClimb || CoinWallet::balance() >= S::startCost())) {
        shellStartTried_ = true;
        const int tickets = S::ticketCount();
        if (tapNode(shell->playButton()))
            TC_INFO("player: starts a shell climb with %d tickets%s", tickets, S::floor() >= 0 ? "" : " (it did not start)");
        wait(40);
        return true;
    }
    if (tapNode(shell->closeButton())) TC_INFO("player: closes the shell event on floor %d", floor + 1);
    wait(40);
    return true;
}
