// The player's part in the jackpot drop: it enters the scene from the map's icon once a visit while it
// holds a free drop, presses the bonus bar when it is due, drops until no free drop is left, logs what
// each drop gave, and closes the scene.
#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/layer_jackpot_icon.h"
#include "game/minigames/scene_jackpot_drop.h"

namespace {

// The screen opens over about two seconds.
constexpr int kOpeningFrames = 140;
// Up to four seconds pass before a drop.
constexpr unsigned kMostAimFrames = 240;

const char* prizeOf(int slot) {
    switch (slot) {
        case 0: return "a lightning booster";
        case 1: return "two hours of unlimited lives";
        case 2:
        case 6: return "2800 coins";
        case 3:
        case 5: return "a booster";
        case SceneJackpotDrop::kShaftSlot: return "a rocket, down the shaft";
        case 7: return "half an hour of unlimited lives";
        case 8: return "a hint";
        case SceneJackpotDrop::kFreeDropSlot: return "a free drop";
        default: return "nothing";
    }
}

}  // namespace

bool GamePlayer::onJackpotIcon(engine::Scene& map) {
    using J = SceneJackpotDrop;
    if (jackpotSeen_ || J::secondsLeft() <= 0 || J::freeDrops() <= 0 || levelStartShown(map) || !iconsReachable(map))
        return false;
    jackpotSeen_ = true;
    auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(LayerJackpotIcon::kNodeName));
    if (!icon || !isShown(icon->iconNode()) || !tapNode(icon->button())) return false;
    TC_INFO("player: enters the jackpot with %d free drops", J::freeDrops());
    return true;
}

void GamePlayer::onJackpot(SceneJackpotDrop& jackpot) {
    using J = SceneJackpotDrop;
    if (&jackpot != jackpotScene_.get()) {
        jackpotScene_ = &jackpot;
        jackpotResults_ = 0;
        jackpotRefunds_ = 0;
        wait(kOpeningFrames);
        return;
    }
    if (jackpot.isClosing()) return;
    // Each drop's end is logged once: a prize (counted by the results taken) or a drop paid back.
    if (jackpot.resultTaken() && !jackpotResultLogged_) {
        jackpotResultLogged_ = true;
        ++jackpotResults_;
        TC_INFO("player: the jackpot gives %s (slot %d)", prizeOf(jackpot.lastSlot()), jackpot.lastSlot());
    }
    if (jackpot.refunds() != jackpotRefunds_) {
        jackpotRefunds_ = jackpot.refunds();
        TC_INFO("player: the jackpot pays a drop back");
    }
    if (jackpot.isBusy() || jackpot.isResultShown()) return;
    if (J::bonusDue() && isUsable(jackpot.bonusButton())) {
        const int filled = J::bonusIndex() + 1;
        jackpotResultLogged_ = false;
        if (tapNode(jackpot.bonusButton())) TC_INFO("player: presses the jackpot's bonus bar (%d of 4)", filled);
        wait(30);
        return;
    }
    if (J::freeDrops() > 0 && isUsable(jackpot.freeButton())) {
        // A player drops whenever: the turning parts stand somewhere else each time.
        if (!jackpotAiming_) {
            jackpotAiming_ = true;
            wait(static_cast<int>(random_() % kMostAimFrames));
            return;
        }
        jackpotAiming_ = false;
        jackpotResultLogged_ = false;
        if (tapNode(jackpot.freeButton())) TC_INFO("player: drops a jackpot ball, %d free drops left", J::freeDrops() - 1);
        wait(30);
        return;
    }
    if (isUsable(jackpot.closeButton()) && tapNode(jackpot.closeButton()))
        TC_INFO("player: closes the jackpot after %d prizes, %d coins held", jackpotResults_, CoinWallet::balance());
    wait(30);
}
