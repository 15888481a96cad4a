// The player's part in the two ticket games. It opens the magic pair from its icon once a visit while
// its tickets pay for a level, plays while they do, and closes the start layer once they are short. On
// the board it turns cards by taps, remembering every face it has seen: a known pair is taken at once,
// and an unknown card is turned next. Out of moves it buys three more when its coins allow, else gives
// the level up. It waits out the win, the finish and the rewards; it closes the shops and help pages,
// and takes the restart after the last level. The run game's start layer is played while its tickets
// pay and closed after.
#include <random>
#include <string>
#include <vector>

#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/reward_popup.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/layer_magic_pair_board.h"
#include "game/minigames/layer_magic_pair_popups.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/minigames/minigame_map_icons.h"
#include "game/services/text_service.h"

namespace {

// A new screen is watched for its opening first.
constexpr int kOpeningFrames = 60;
// Between two card taps, so each turn is seen.
constexpr int kCardTapFrames = 8;
// The chance that a face turned up is remembered.
constexpr int kRememberPercent = 50;

bool playPaid() {
    using S = LayerMagicPairStart;
    return S::paidLevel() == S::level() || S::hasTicketsForLevel();
}

}  // namespace

bool GamePlayer::onTicketGames(engine::Scene& map) {
    if (levelStartShown(map)) return false;
    // The popups over the board or a start layer come first.
    if (auto* quit = map.getChildByName<LayerMagicPairQuit>(kMagicPairQuitName)) {
        if (quit->isAnimating()) return true;
        if (tapNode(pairGivesUp_ ? quit->quitButton() : quit->cancelButton()) && pairGivesUp_)
            TC_INFO("player: gives magic pair level %d up", LayerMagicPairStart::level());
        pairGivesUp_ = false;
        wait(40);
        return true;
    }
    if (auto* restart = map.getChildByName<LayerMagicPairRestart>(kMagicPairRestartName)) {
        if (restart->isAnimating()) return true;
        if (tapNode(restart->confirmButton())) TC_INFO("player: starts the magic pair's path again");
        wait(40);
        return true;
    }
    if (auto* shop = map.getChildByName<TicketPackShop>(kMagicPairShopName)) {
        if (shop->isAnimating()) return true;
        tapNode(shop->closeButton());
        wait(40);
        return true;
    }
    if (auto* help = map.getChildByName<LayerMagicPairHelp>(kMagicPairHelpName)) {
        if (help->isAnimating()) return true;
        tapNode(help->closeButton());
        wait(40);
        return true;
    }
    if (map.getChildByName(kMagicPairWinName)) return true;
    for (engine::Node* child : map.getChildren())
        if (dynamic_cast<RewardPopup*>(child)) return true;
    if (auto* board = map.getChildByName<LayerMagicPairBoard>(getNameTableString(kMagicPairBoardNameId)))
        return playMagicPair(*board);
    if (auto* start = map.getChildByName<LayerMagicPairStart>(getNameTableString(kMagicPairStartNameId))) {
        pairSeen_ = true;
        if (start != pairStart_.get()) {
            pairStart_ = start;
            if (const int won = start->finishedLevel(); won > 0) {
                std::string rewards;
                for (const LayerMagicPairStart::StoredReward& r : start->finishRewards()) {
                    rewards += rewards.empty() ? ": " : ", ";
                    rewards += std::to_string(r.reward.count);
                    rewards += " of item ";
                    rewards += std::to_string(static_cast<int>(r.reward.item));
                }
                TC_INFO("player: watches the finish of magic pair level %d%s", won, rewards.c_str());
            }
            wait(kOpeningFrames);
            return true;
        }
        if (start->isClosing() || start->isOpening() || start->isFinishing()) return true;
        using S = LayerMagicPairStart;
        if (playPaid()) {
            const int cost = S::paidLevel() == S::level() ? 0 : S::ticketsForLevel();
            const int held = S::tickets();
            if (isUsable(start->playButton()) && tapNode(start->playButton()))
                TC_INFO("player: plays magic pair level %d for %d of its %d tickets", S::level(), cost, held);
        } else if (tapNode(start->closeButton())) {
            TC_INFO("player: closes the magic pair with %d tickets, %d short of level %d", S::tickets(),
                    S::ticketsForLevel() - S::tickets(), S::level());
        }
        wait(40);
        return true;
    }
    if (auto* run = map.getChildByName<LayerMonkeyRunStart>(getNameTableString(kMonkeyRunStartNameId))) {
        if (run->isClosing() || run->isOpening()) return true;
        if (run != runStart_.get()) {
            runStart_ = run;
            wait(kOpeningFrames);
            return true;
        }
        using R = LayerMonkeyRunStart;
        if (R::hasTicketsForLevel() && isUsable(run->playButton())) {
            if (tapNode(run->playButton())) TC_INFO("player: plays the run game's level %d for %d tickets", R::level(), R::ticketsForLevel());
        } else {
            tapNode(run->closeButton());
        }
        wait(40);
        return true;
    }
    // The magic pair is opened from its icon once a visit while its tickets pay for a level.
    if (pairSeen_ || LayerMagicPairStart::secondsLeft() <= 0 || !playPaid() || !iconsReachable(map)) return false;
    pairSeen_ = true;
    auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(magicPairIconStyle().nodeName));
    if (!icon || !isShown(icon->iconNode()) || !tapNode(icon->button())) return false;
    TC_INFO("player: opens the magic pair with %d tickets", LayerMagicPairStart::tickets());
    wait(kOpeningFrames);
    return true;
}

bool GamePlayer::playMagicPair(LayerMagicPairBoard& board) {
    if (&board != pairBoard_.get()) {
        pairBoard_ = &board;
        pairFaces_.clear();
        pairWon_ = false;
        wait(kOpeningFrames);
        return true;
    }
    // A face seen is kept in mind now and then only, so a level can run out of moves.
    for (const auto& card : board.cards())
        if (card->isRevealed() && !pairFaces_.count(card.get()))
            pairFaces_[card.get()] = chance(kRememberPercent) ? card->face() : -1;
    if (board.isWon()) {
        if (!pairWon_) TC_INFO("player: wins magic pair level %d (moves left: %d)", LayerMagicPairStart::wonLevel(), board.moves());
        pairWon_ = true;
        return true;
    }
    if (board.isAnimating()) return true;
    if (board.isMoveOutShown()) {
        if (CoinWallet::balance() >= LayerMagicPairBoard::kMoreMovesPrice && isUsable(board.moreMovesButton())) {
            if (tapNode(board.moreMovesButton()))
                TC_INFO("player: buys %d more moves for %d coins", LayerMagicPairBoard::kMoreMoves, LayerMagicPairBoard::kMoreMovesPrice);
        } else if (isUsable(board.giveUpButton())) {
            pairGivesUp_ = true;
            tapNode(board.giveUpButton());
        }
        wait(40);
        return true;
    }
    if (board.isLocked()) return true;
    ItemMagicPairCard* first = board.firstCard();
    std::vector<ItemMagicPairCard*> unknown;
    std::vector<ItemMagicPairCard*> down;
    for (const auto& card : board.cards()) {
        if (card->isRevealed() || card.get() == first) continue;
        down.push_back(card.get());
        if (!pairFaces_.count(card.get()) || pairFaces_[card.get()] < 0) unknown.push_back(card.get());
    }
    if (down.empty()) return true;
    auto knownFace = [&](const ItemMagicPairCard* card) {
        auto it = pairFaces_.find(card);
        return it == pairFaces_.end() ? -1 : it->second;
    };
    ItemMagicPairCard* pick = nullptr;
    if (first) {
        for (ItemMagicPairCard* card : down)
            if (knownFace(card) == first->face()) pick = card;
    } else {
        for (std::size_t i = 0; i < down.size() && !pick; ++i)
            for (std::size_t j = i + 1; j < down.size() && !pick; ++j)
                if (knownFace(down[i]) >= 0 && knownFace(down[i]) == knownFace(down[j])) pick = down[i];
        // On the last move with no known pair, a hint shows one while a booster is owned.
        if (!pick && board.moves() == 1 && LayerMagicPairBoard::boosterCount() > 0 && isUsable(board.boosterButton())) {
            if (tapNode(board.boosterButton())) TC_INFO("player: uses a magic pair hint");
            wait(40);
            return true;
        }
    }
    const std::vector<ItemMagicPairCard*>& from = unknown.empty() ? down : unknown;
    if (!pick) pick = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
    tapNode(pick->button());
    wait(kCardTapFrames);
    return true;
}
