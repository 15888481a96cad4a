// The player's part in the events' own screens: it takes the free wonder deals, picks an item for every
// slot of the flower bundles, opens the treasure express from its icon when a spin waits and spins it,
// looks at the dream dash's boards when the chain shows them, and plays both dice boards while it has
// dice: rolls, builds what its cash pays, takes every reward and collects the board prizes. When it
// means to buy on a screen it buys a paid deal, a bundle, a full train or a dice offer.
#include <string>

#include "app/game_player.h"
#include "app/player_views.h"
#include "game/dice_events/dice_board_gift_box.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dice_board_three_item_reward.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_board_complete.h"
#include "game/dice_events/dream_dash_free_dice_gift.h"
#include "game/dice_events/dream_dash_stage_reward.h"
#include "game/dice_events/dream_dash_help_layer.h"
#include "game/dice_events/dream_dash_level_layer.h"
#include "game/dice_events/dream_dash_sale_layer.h"
#include "game/dice_events/dream_dash_sale_reward_layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/map/map_event_icon.h"
#include "game/services/text_service.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/flower_sale_popups.h"
#include "game/shop/layer_sale_treasure_express_complete.h"
#include "game/shop/layer_wonder_deals_complete.h"
#include "game/shop/shop_map_icons.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/wonder_deals_item.h"
#include "game/shop/wonder_deals_layer.h"

namespace {

// Free deals taken on one opening of the deals at most; the chain never ends.
constexpr int kDealsPerVisit = 6;


}  // namespace

// Tries the handlers from left to right and stops at the first that returns true, so their order
// is their priority when several could act. A handler returns true while its screen is up, even if
// it tapped nothing, which keeps the handlers after it from acting underneath.
bool GamePlayer::onShopEvents(engine::Scene& map) {
    return onWonderDeals(map) || onFlowerSale(map) || onTreasureExpress(map) || onDreamDash(map) || onDiceBoard(map) ||
           onJourney(map) || onTournament(map) || onShellEvent(map) || onTicketGames(map) ||
           onJigsaw(map) || onJackpotIcon(map);
}

// Looks for the thanks popup first, then the deals screen itself. One call makes at most one tap
// and sets a pause, so a chain of deals is worked off over many calls, with the state kept in
// dealsTaken_ and vipAsked_.
bool GamePlayer::onWonderDeals(engine::Scene& map) {
    if (auto* thanks = dynamic_cast<LayerWonderDealsComplete*>(map.getChildByName(LayerWonderDealsComplete::kNodeName))) {
        if (!thanks->isClosing() && tapNode(thanks->okButton())) TC_INFO("player: closes the wonder deal's thanks");
        wait(40);
        return true;
    }
    auto* deals = dynamic_cast<WonderDealsLayer*>(map.getChildByName(getNameTableString(WonderDealsLayer::kNameId)));
    if (!deals) return false;
    // Returning true without a pause claims the turn while the screen takes no deals, so the same
    // question is asked again at the next call.
    if (!deals->takesDeals()) return true;
    // A different layer than the one held starts a new count of free deals. The held reference
    // keeps the old layer's address from being reused, so comparing pointers is enough to tell two
    // openings apart.
    if (deals != dealsScreen_.get()) {
        dealsScreen_ = deals;
        dealsTaken_ = 0;
    }
    // Has to run before wantsVip_ and vipAsked_ are read below, since it decides afresh for a new
    // screen whether the player buys there.
    seeTrackScreen(deals);
    const int deal = WonderDealsLayer::dealIndex();
    WonderDealsItem* current = deals->cell(0);
    engine::Button* take = current ? current->button() : nullptr;
    // take is null when there is no first cell, and current is dereferenced only after isUsable
    // has passed take, so the order of these two tests matters.
    if (isUsable(take) && !current->isBuyLocked()) {
        // The count goes up before the tap, so a tap that nobody takes uses up a try as well. With
        // dealsTaken_ at 5 one more free deal is tapped; at 6 this test fails, the paid branch
        // does not fit a price of 0, and the screen is closed.
        if (WonderDealsLayer::priceCents(deal) == 0 && dealsTaken_ < kDealsPerVisit) {
            ++dealsTaken_;
            if (tapNode(take)) TC_INFO("player: takes the free wonder deal %d", deal);
            wait(150);
            return true;
        }
        // Setting vipAsked_ before the tap limits the player to one purchase try on this screen,
        // whatever comes of it. On the next call a paid deal then falls through to the close
        // button.
        if (WonderDealsLayer::priceCents(deal) > 0 && wantsVip_ && !vipAsked_) {
            vipAsked_ = true;
            if (tapNode(take)) {
                ++salesBought_;
                TC_INFO("player: buys the wonder deal %d for %s", deal, WonderDealsLayer::priceText(deal).c_str());
            }
            wait(90);
            return true;
        }
    }
    if (tapNode(deals->closeButton())) TC_INFO("player: closes the wonder deals at deal %d", deal);
    wait(30);
    return true;
}

// Works from the top popup down: thanks, then the choice popup, then the sale. Picking is a loop
// over calls: the sale's select button is tapped in one call, a choice is made in the popup in a
// later one, and the next empty slot follows.
bool GamePlayer::onFlowerSale(engine::Scene& map) {
    if (auto* thanks = dynamic_cast<LayerFlowerSaleComplete*>(map.getChildByName(LayerFlowerSaleComplete::kNodeName))) {
        if (!thanks->isClosing() && tapNode(thanks->closeButton())) TC_INFO("player: closes the flower sale's thanks");
        wait(40);
        return true;
    }
    if (auto* select = dynamic_cast<LayerFlowerSaleSelect*>(map.getChildByName(LayerFlowerSaleSelect::kNodeName))) {
        if (select->isClosing()) return true;
        // Bundle index 2 offers four choices and the others three. The distribution includes both
        // ends, hence cells - 1: four cells give a draw from 0 to 3.
        const int cells = LayerFlowerSaleSelect::index == 2 ? 4 : 3;
        const int c = std::uniform_int_distribution<int>(0, cells - 1)(random_);
        if (tapNode(select->choiceButton(c)))
            TC_INFO("player: picks choice %d for slot %d of flower bundle %d", c, LayerFlowerSaleSelect::subIndex,
                    LayerFlowerSaleSelect::index);
        wait(60);
        return true;
    }
    auto* sale = dynamic_cast<FlowerSaleLayer*>(map.getChildByName(getNameTableString(FlowerSaleLayer::kNameId)));
    if (!sale) return false;
    if (sale->isClosing()) return true;
    seeTrackScreen(sale);
    // Every slot picked first, as the sale asks.
    for (int n = 0; n < FlowerSaleLayer::kBundleCount; ++n)
        for (int k = 0; k < FlowerSaleLayer::kItemSlots; ++k) {
            // A choice of 0 or more means the slot is already picked. The first open slot with a
            // usable button is tapped and the call ends there; slots whose button is missing or
            // not usable are passed over, so they cannot hold up the rest.
            engine::Button* select = sale->selectButton(n, k);
            if (!select || FlowerSaleLayer::choice(n, k) >= 0 || !isUsable(select)) continue;
            tapNode(select);
            wait(40);
            return true;
        }
    if (wantsVip_ && !vipAsked_) {
        // Goes from the last bundle to the first and buys the first one that is complete, usable
        // and not locked. vipAsked_ is set only once such a bundle is found, and the return after
        // it keeps the purchase to a single bundle.
        for (int n = FlowerSaleLayer::kBundleCount - 1; n >= 0; --n) {
            engine::Button* buy = sale->buyButton(n);
            if (!FlowerSaleLayer::isComplete(n) || !isUsable(buy) || sale->isBuyLocked(n)) continue;
            vipAsked_ = true;
            if (tapNode(buy)) {
                ++salesBought_;
                TC_INFO("player: buys flower bundle %d (bought %d of 2 before)", n, FlowerSaleLayer::boughtCount(n));
            }
            wait(90);
            return true;
        }
    }
    if (tapNode(sale->closeButton())) TC_INFO("player: closes the flower sale");
    wait(30);
    return true;
}

// Covers both ways in: with the sale closed it may open it from the map icon, and with the sale
// open it spins, buys, refreshes or closes, in that order of preference.
bool GamePlayer::onTreasureExpress(engine::Scene& map) {
    using E = TreasureExpressLayer;
    if (auto* sold = dynamic_cast<LayerSaleTreasureExpressComplete*>(map.getChildByName(LayerSaleTreasureExpressComplete::kNodeName))) {
        if (!sold->isClosing() && tapNode(sold->closeButton())) TC_INFO("player: closes the treasure express's thanks");
        wait(40);
        return true;
    }
    auto* sale = dynamic_cast<E*>(map.getChildByName(getNameTableString(E::kNameId)));
    if (!sale) {
        // The icon is worth a tap only while the sale still runs, the tickets pay for a spin and
        // the train has a free slot. Otherwise false lets the later handlers have their turn.
        if (expressSeen_ || E::secondsLeft() <= 0 || E::ticket() < E::kTicketsPerSpin || E::ItemCount() >= E::kCargoSlots)
            return false;
        // Checked before expressSeen_ is set, so a covered map does not use up the one opening of
        // this visit.
        if (!iconsReachable(map)) return false;
        // Set before the icon is looked up: if the icon is absent, hidden or does not take the
        // tap, the player does not try again at every call.
        expressSeen_ = true;
        auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(treasureExpressIconStyle().nodeName));
        if (!icon || !icon->iconNode() || !icon->iconNode()->isVisible() || !tapNode(icon->button())) return false;
        TC_INFO("player: opens the treasure express with %d tickets", E::ticket());
        wait(40);
        return true;
    }
    // While the train spins or departs its counts and buttons are in motion, so the turn is
    // claimed and nothing is tapped.
    if (sale->isClosing() || sale->isSpinning() || sale->isDeparting()) return true;
    seeTrackScreen(sale);
    const bool full = E::ItemCount() >= E::kCargoSlots;
    if (!full && E::ticket() >= E::kTicketsPerSpin && isUsable(sale->spinButton())) {
        if (tapNode(sale->spinButton())) TC_INFO("player: spins the treasure express, %d tickets left", E::ticket());
        wait(60);
        return true;
    }
    // Stands before the free refresh, which would empty the very train the player means to buy.
    // Once vipAsked_ is set the refresh gets its chance on a later call.
    if (full && !sale->isBuyLocked() && wantsVip_ && !vipAsked_ && isUsable(sale->buyButton())) {
        vipAsked_ = true;
        // Read before the tap, so that the number and price in the log are those of the round on
        // offer when the button was pressed.
        const int round = E::roundNumber();
        if (tapNode(sale->buyButton())) {
            ++salesBought_;
            TC_INFO("player: buys the full train of round %d for %s", round, E::priceForRound(round));
        }
        wait(90);
        return true;
    }
    // A free refresh empties the train for more spins.
    if (full && !sale->isBuyLocked() && E::freeRefreshes() > 0 && E::ticket() >= E::kTicketsPerSpin &&
        isUsable(sale->refreshButton())) {
        if (tapNode(sale->refreshButton())) TC_INFO("player: empties the train with the free refresh");
        wait(30);
        return true;
    }
    if (tapNode(sale->closeButton())) TC_INFO("player: closes the treasure express");
    wait(30);
    return true;
}

// Checks the purchase and help popups on the map first, then an open board with its own popups,
// and last the screen that lists the boards. That screen is therefore left alone as long as a
// board is open.
bool GamePlayer::onDreamDash(engine::Scene& map) {
    using D = DreamDashBoard;
    if (auto* reward = map.getChildByName<DreamDashSaleRewardLayer>(DreamDashSaleRewardLayer::kNodeName)) {
        if (!reward->isClosing() && tapNode(reward->closeButton()))
            TC_INFO("player: closes the dream dash's purchase; %d dice, %d pieces", D::diceCount(), D::pieceCount());
        wait(40);
        return true;
    }
    if (auto* help = map.getChildByName<DreamDashHelpLayer>(DreamDashHelpLayer::kNodeName)) {
        if (!help->isClosing()) tapNode(help->closeButton());
        wait(30);
        return true;
    }
    if (auto* board = map.getChildByName<DreamDashBoard>(getNameTableString(DreamDashBoard::kNameId))) {
        // The board's popups: a stage's reward, the free dice, the board complete (counted, then
        // collected).
        if (auto* stage = board->getChildByName<DreamDashStageReward>(DreamDashStageReward::kNodeName)) {
            if (!stage->isClosing() && tapNode(stage->claimButton()))
                TC_INFO("player: claims the reward of stage %d, %d money", D::stagesReached(), D::collectedMoney());
            wait(40);
            return true;
        }
        if (auto* gift = board->getChildByName<DreamDashFreeDiceGift>(DreamDashFreeDiceGift::kNodeName)) {
            if (!gift->isClosing() && tapNode(gift->claimButton()))
                TC_INFO("player: claims the free dice, %d dice now", D::diceCount());
            wait(40);
            return true;
        }
        if (auto* done = board->getChildByName<DreamDashBoardComplete>(DreamDashBoardComplete::kNodeName)) {
            // While the prize is still counting up nothing is tapped; the pause and the return
            // bring the player back here until the collect button is usable.
            if (!done->isClosing() && !done->isCounting() && isUsable(done->collectButton()) && tapNode(done->collectButton()))
                TC_INFO("player: collects the dream dash's board prize of %d coins", done->prize());
            wait(40);
            return true;
        }
        if (board->isClosing() || board->isBusy()) return true;
        if (D::diceCount() > 0 && isUsable(board->rollButton())) {
            // Copied before the tap, so the log gives the dice held before the roll. The roll's
            // result is read straight after the tap and so relies on the tap having settled it by
            // the time tapNode returns.
            const int dice = D::diceCount();
            if (tapNode(board->rollButton())) {
                const DreamDashBoard::Roll& roll = board->lastRoll();
                TC_INFO("player: rolls the dream dash (%d dice held): %d and %d, from cell %d to cell %d, %d money now", dice,
                        roll.die1, roll.die2, roll.startCell, roll.endCell, D::collectedMoney());
            }
            wait(30);
            return true;
        }
        // Reached when no dice are left or the roll button cannot be used. currentBoard counts
        // from 0, so board 0 is logged as board 1.
        if (tapNode(board->closeButton())) TC_INFO("player: closes the dream dash's board on board %d", D::currentBoard() + 1);
        wait(30);
        return true;
    }
    auto* level = dynamic_cast<DreamDashLevelLayer*>(map.getChildByName(getNameTableString(DreamDashLevelLayer::kNameId)));
    if (!level) return false;
    if (level->isClosing()) return true;
    if (auto* offers = level->getChildByName<DreamDashSaleLayer>(DreamDashSaleLayer::kNodeName)) {
        if (offers->isClosing() || offers->isPurchasing()) return true;
        // Drawn before the wish to buy is checked, so a number is taken from random_ even when the
        // offers are just closed. Moving the draw would change what a given seed plays afterwards.
        const int offer = std::uniform_int_distribution<int>(0, DreamDashSaleLayer::kOfferCount - 1)(random_);
        // If the drawn offer cannot be bought, no other is tried: the layer is closed, and
        // dreamOffersOpened_ keeps it from being opened again from the same boards screen.
        if (wantsVip_ && !vipAsked_ && isUsable(offers->buyButton(offer))) {
            vipAsked_ = true;
            if (tapNode(offers->buyButton(offer))) {
                ++salesBought_;
                TC_INFO("player: buys dream dash offer %d", offer + 1);
            }
            wait(90);
            return true;
        }
        if (tapNode(offers->closeButton())) TC_INFO("player: closes the dream dash's offers");
        wait(30);
        return true;
    }
    // The first call on a new boards screen only resets the state, decides on buying and pauses.
    // Tapping starts with the next call, when level equals the held screen.
    if (level != dreamScreen_.get()) {
        dreamScreen_ = level;
        dreamOffersOpened_ = false;
        seeTrackScreen(level);
        TC_INFO("player: looks at the dream dash's boards: board %d of cycle %d, %d dice, %d pieces", D::currentBoard() + 1,
                D::cycle(), D::diceCount(), D::pieceCount());
        // A player who means to buy goes to the offers once the layer is in, before the first
        // showing's guide comes up.
        wait(wantsVip_ ? 45 : 60);
        return true;
    }
    // Without dreamOffersOpened_, a player who closed the offers without buying would still want
    // to buy and would open them again, over and over.
    if (wantsVip_ && !vipAsked_ && !dreamOffersOpened_ && isUsable(level->offerButton())) {
        dreamOffersOpened_ = true;
        if (tapNode(level->offerButton())) TC_INFO("player: opens the dream dash's offers");
        wait(40);
        return true;
    }
    // The first showing's guide points at the current board, and only that board takes a tap then.
    if (isShown(level->guidePopup())) {
        // The faces are numbered from 1 while currentBoard counts from 0, so current board 2 is
        // face 3.
        if (tapNode(level->boardFace(D::currentBoard() + 1)))
            TC_INFO("player: follows the dream dash's guide to board %d", D::currentBoard() + 1);
        wait(40);
        return true;
    }
    // The collect button comes before the notice button, and one tap ends the call. The close
    // button below is thus reached only when neither is usable.
    for (engine::Button* button : {level->collectButton(), level->noticeButton()})
        if (isUsable(button)) {
            tapNode(button);
            wait(40);
            return true;
        }
    if (tapNode(level->closeButton())) TC_INFO("player: closes the dream dash's boards");
    wait(30);
    return true;
}

// The popups here are children of the board, not of the map, so they are searched for on the
// board. Once they are gone the player prefers the prize, then a building, then a roll, and closes
// the board when none of these can be done.
bool GamePlayer::onDiceBoard(engine::Scene& map) {
    using B = DiceBoardLayer;
    auto* board = map.getChildByName<B>(B::kNodeName);
    if (!board) return false;
    // The board's own message (it starts again), the gift box (three boxes opened at most, then its
    // collect) and the building's reward (its collect).
    if (onMessage(board)) {
        wait(30);
        return true;
    }
    if (auto* gift = board->getChildByName<DiceBoardGiftBox>(DiceBoardGiftBox::kNodeName)) {
        if (gift->isClosing()) return true;
        // Opens one box a call, in index order. Once openedCount reaches kMostOpened the loop does
        // not run, and the collect button is tapped instead; the same happens when no unopened box
        // has a usable button.
        for (int i = 0; i < DiceBoardGiftBox::kBoxCount && gift->openedCount() < DiceBoardGiftBox::kMostOpened; ++i) {
            const DiceBoardGiftBox::Box& box = gift->box(i);
            if (box.opened || !isUsable(box.button)) continue;
            if (tapNode(box.button)) TC_INFO("player: opens gift box %d of the dice board", i + 1);
            wait(30);
            return true;
        }
        if (tapNode(gift->collectButton())) TC_INFO("player: collects the dice board's gift boxes");
        wait(40);
        return true;
    }
    if (auto* reward = board->getChildByName<DiceBoardThreeItemReward>(DiceBoardThreeItemReward::kNodeName)) {
        if (!reward->isClosing() && tapNode(reward->collectButton())) TC_INFO("player: collects the building's reward");
        wait(40);
        return true;
    }
    // Nothing is pressed while the piece walks, a building goes up or a reward is open, and the
    // turn is still claimed.
    if (board->isClosing() || board->isWalking() || board->isBuilding() || board->isRewardOpen()) return true;
    if (isUsable(board->collectButton())) {
        if (tapNode(board->collectButton())) TC_INFO("player: collects the dice board's prize of %d buildings", B::buildingsDone());
        wait(60);
        return true;
    }
    // The next building's panel shows all along; it takes a press once the cash pays for it.
    const int cost = B::nextBuildCost();
    // The test for a cost above 0 is needed because a cost of 0 would be met by an empty purse. At
    // a cost of 500, a cash count of 500 builds and 499 goes on to the roll.
    if (cost > 0 && B::cashCount() >= cost && isUsable(board->buildButton())) {
        if (tapNode(board->buildButton()))
            TC_INFO("player: builds building %d of the dice board for %d cash", B::buildingsDone() + 1, cost);
        wait(60);
        return true;
    }
    // Comes after building, so cash that already pays for the next building is spent before more
    // dice are used.
    if (B::diceCount() > 0 && isUsable(board->rollButton())) {
        const int dice = B::diceCount();
        if (tapNode(board->rollButton())) {
            const DiceBoardRoll& roll = board->lastRoll();
            TC_INFO("player: rolls the dice board (%d dice held): %d and %d, from cell %d to cell %d%s", dice, roll.faceA,
                    roll.faceB, roll.from, roll.landing, roll.plane ? " by plane" : "");
        }
        wait(30);
        return true;
    }
    // Falls through to here when there is no prize to collect, no building the cash pays for and
    // no roll to make, or when the buttons for them are not usable.
    if (tapNode(board->closeButton()))
        TC_INFO("player: closes the dice board with %d cash and %d buildings", B::cashCount(), B::buildingsDone());
    wait(30);
    return true;
}
