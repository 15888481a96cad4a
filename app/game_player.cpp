/*
 * Plays the game by itself, pressing on its real screens what a person would press next. step()
 * notices a new scene, waits out its pause counter, clears popups and guides, and then hands over
 * to the handler for the play scene, the map or the jackpot. Handlers are asked in order of
 * priority, and one that returns true has used up the step, even if it just waited for an
 * animation. Wishes such as buying or quitting are drawn when a scene, popup or screen is first
 * seen, while flags and try counters keep an errand from being repeated without end.
 */
#include "app/game_player.h"
#include "app/player_views.h"

#include <algorithm>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/merge/scene_merge.h"
#include "game/building/scene_villa.h"
#include "game/inventory/item_booster_button.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_chest_open.h"
#include "game/inventory/layer_lives_refill.h"
#include "game/inventory/level_chest_icon.h"
#include "game/inventory/star_chest_icon.h"
#include "game/map/coin_store_popup.h"
#include "game/map/flying_reward_popup.h"
#include "game/map/layer_confire_quit_level.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/layer_double_reward_video.h"
#include "game/map/layer_free_coins.h"
#include "game/map/layer_free_coins_reward.h"
#include "game/map/layer_inbox.h"
#include "game/map/layer_watch_video_x2_complete.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/node_free_coins_icon.h"
#include "game/map/play_scene.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/minigames/layer_wish_wheel_complete.h"
#include "game/minigames/layer_wish_wheel_ticket_offer.h"
#include "game/minigames/minigame_map_icons.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/layer_quit_level.h"
#include "game/puzzle/layer_rate_prompt.h"
#include "game/services/message_popup_layer.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/settings_popup.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_buy_layer.h"
#include "game/shop/farm_pass_complete_layer.h"
#include "game/shop/farm_pass_icon.h"
#include "game/shop/farm_pass_layer.h"
#include "game/shop/layer_claim_farm_pass.h"
#include "game/shop/monthly_collection_icon.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/monthly_vip_complete_layer.h"
#include "game/shop/monthly_vip_offer_layer.h"
#include "game/shop/layer_purchase_complete.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/multi_reward_popup.h"
#include "game/shop/layer_sale_treasure_wheel_complete.h"
#include "game/shop/sale_offer_popup.h"
#include "game/shop/treasure_wheel_icon.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/treasure_wheel_offer_layer.h"
#include "game/shop/treasure_wheel_sale_layer.h"
#include "game/shop/piggy_bank_layer.h"

namespace {

// Taps on the wish wheel's icon a map visit at most (a popup may lie over it).
constexpr int kWheelTries = 3;
// Taps on each reward track's icon a map visit at most.
constexpr int kTrackTries = 2;
// Claims tried on one opening of a track's screen at most (the monthly track has 60 rewards).
constexpr int kScreenClaims = 64;

// Name ids of what the player presses.
constexpr int kPlayButtonId = 1794;
// Serves as more than a lookup: while a child of this name is on the map, the handlers leave the
// map's icons alone, because the popup lies over them.
constexpr int kLevelStartNameId = 3005;
constexpr int kNextButtonId = 1594;
constexpr int kCoinCounterButtonId = 95;
// Holds just the first part of a pack's name. onPopups adds a number from 1 to 6, so the third
// pack is looked up as this text followed by "3".
constexpr int kPackPrefixId = 792;
constexpr int kBuyButtonId = 276;
constexpr int kStoreCloseGroupId = 2392;
constexpr int kCloseButtonId = 5;
constexpr int kConfirmButtonId = 7;
// Searched for in both scenes. In a level it starts giving up, and on the map it is the way to the
// mail.
constexpr int kLevelBarSettingsId = 105;
// A level is given up after this many matches.
constexpr int kQuitAfterTaps = 6;
// Asked for after each tap that reaches the director, taken or not, so that the screen has a few
// steps to react before it is read again.
constexpr int kPauseFrames = 6;
// The won coins fly for about six seconds after the screen opens.
constexpr int kCalmNextFrames = 60 * 7;
// 200 steps, a little over three seconds at 60 a second, so a hasty player presses while the coins
// are still flying. The calm count of 420 steps lies past the end of the flight.
constexpr int kHastyNextFrames = 60 * 3 + 20;

std::string nameOf(int id) { return getNameTableString(id); }

// A full chest on the map, which a person would open before the next level.
ChestIcon* fullChest(engine::Node* map) {
    // The counts are static, so they say whether a chest is full and the child just gives the icon
    // to tap. Children are checked in their order: with both chests full, the one found first is
    // returned and the other is left for a later call.
    for (engine::Node* child : map->getChildren()) {
        if (auto* level = dynamic_cast<LevelChestIcon*>(child); level && LevelChestIcon::count() >= LevelChestIcon::levelNeeded)
            return level;
        if (auto* star = dynamic_cast<StarChestIcon*>(child); star && StarChestIcon::count() >= StarChestIcon::starNeeded)
            return star;
    }
    return nullptr;
}

// A node that is not a widget passes, since it has no touch switch to ask. Only a widget with its
// touches turned off is refused here.
bool takesTouches(engine::Node* node) {
    auto* widget = dynamic_cast<engine::Widget*>(node);
    return !widget || widget->isTouchEnabled();
}

}  // namespace

// All draws come from this one generator, so with the same seed they depend on the order in which
// they are made. A new draw put between two others shifts the ones after it.
GamePlayer::GamePlayer(Options options) : options_(options), random_(options.seed) {}

// Draws from 0 to 99, so 25 is met by the values 0 to 24 and 100 is met by each value. At zero or
// below the test stops first and no number is taken from the generator.
bool GamePlayer::chance(int percent) {
    return percent > 0 && std::uniform_int_distribution<int>(0, 99)(random_) < percent;
}

// Searches depth first and returns the first match. The root must be visible but its own name is
// not compared, and a hidden child is skipped with all that hangs below it. A null root gives
// null, which lets calls be nested: if the outer group is missing, the inner lookup simply fails
// too.
engine::Node* GamePlayer::findVisible(engine::Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getName() == name) return child;
        if (engine::Node* found = findVisible(child, name)) return found;
    }
    return nullptr;
}

// False without any pause means there was nothing to press: no node, no parent, or touches turned
// off. Otherwise the result is the director's answer to a tap at that point on the screen, so a
// layer lying over the node can receive the tap in its place.
bool GamePlayer::tapNode(engine::Node* node) {
    if (!node || !node->getParent() || !takesTouches(node)) return false;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    // The position marks the anchor point, so the way from there to the middle is worked out
    // first. A node of 100 by 40 with its anchor at (0, 0) gives (50, 20), and at scale 2 that
    // becomes (100, 40). An anchor of (0.5, 0.5) gives no shift. The sum is in the parent's space,
    // hence the parent's conversion to world space below.
    const engine::Vec2 centre(size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y));
    const engine::Vec2 local = node->getPosition() + engine::Vec2(centre.x * node->getScaleX(), centre.y * node->getScaleY());
    const bool taken = engine::Director::instance().tap(node->getParent()->convertToWorldSpace(local));
    if (taken) ++taps_;
    wait(kPauseFrames);
    return taken;
}

void GamePlayer::step() {
    auto& director = engine::Director::instance();
    engine::Scene* scene = director.getRunningScene();
    // Nothing is touched during a change of scene, not even lastScene_ or the pause counter. The
    // new scene is therefore first seen, and its state set up, once it is running alone.
    if (!scene || director.isInTransition() || director.getNextScene()) return;
    // This comes before the pause check, so a new scene is noted on its first settled step even if
    // a wait from the old one is still running.
    if (scene != lastScene_) {
        lastScene_ = scene;
        winFrames_ = 0;
        if (dynamic_cast<MainMapScene*>(scene)) {
            // The wishes are drawn anew and the limits start from zero on each arrival at the map.
            // An errand allowed once or twice a visit is thus open again after the next level.
            ++mapVisits_;
            wantsFreeCoins_ = chance(options_.freeCoinsPercent);
            freeCoinsWatched_ = false;
            wantsMail_ = chance(options_.mailPercent);
            mailRead_ = false;
            wheelSeen_ = false;
            wheelTries_ = 0;
            passTries_ = 0;
            monthlyTries_ = 0;
            wheelSpinSeen_ = false;
            expressSeen_ = false;
            journeySeen_ = false;
            shellSeen_ = false;
            shellStartTried_ = false;
            pairSeen_ = false;
            jigsawSeen_ = false;
            jackpotSeen_ = false;
            mergeSeen_ = false;
            villaTries_ = 0;
            villaPetTapped_ = false;
            islandTries_ = 0;
            journeyClaims_ = 0;
        }
        // Reset for any new scene, because the level start popup is handled both over the map and
        // over the play layer. Each scene then makes its own booster and video draws.
        startDecided_ = false;
        if (dynamic_cast<PlayScene*>(scene)) {
            ++levelsPlayed_;
            bought_ = false;
            // With buyEveryLevel at 3, a pack is wanted in levels 3, 6, 9 and so on of this run.
            // The test for more than zero turns buying off and also keeps the remainder from
            // dividing by zero.
            wantsPack_ = options_.buyEveryLevel > 0 && levelsPlayed_ % options_.buyEveryLevel == 0;
            wantsQuit_ = chance(options_.quitPercent);
            quitAsked_ = false;
            // Kept as a base: onPlay subtracts it to get the taps made in this level alone.
            tapsAtStart_ = tiles_.taps();
        }
    }
    // Each step spends one count and does nothing else, so a count of 30 skips the next 30 steps.
    // Popups and guides wait as well, which gives a pressed screen time to open or close.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // The popups over the scene (a store, a message) lie above any guide and are seen to first; then a
    // guide takes every tap until its own tap zone is tapped.
    if (onPopups(*scene)) return;
    if (tiles_.followGuide()) {
        // Logged once for a run of guide steps. The flag falls again on the first step that finds
        // no guide, so the next guide gets its own line.
        if (!guideFollowed_) TC_INFO("player: follows the guide");
        guideFollowed_ = true;
        return;
    }
    guideFollowed_ = false;
    // The jackpot is looked for inside the scene, not by the scene's own type, and so it comes
    // last. In a scene that matches none of the three, the step ends without a tap.
    if (auto* play = dynamic_cast<PlayScene*>(scene)) onPlay(*play);
    else if (auto* map = dynamic_cast<MainMapScene*>(scene)) onMap(*map);
    else if (SceneJackpotDrop* jackpot = SceneJackpotDrop::findIn(scene)) onJackpot(*jackpot);
}

// Returns true for a message that is already closing, too. The step is then used up without a tap,
// and nothing behind the message is pressed before it has gone. The other popup handlers follow
// the same rule.
bool GamePlayer::onMessage(engine::Node* host) {
    for (engine::Node* child : host->getChildren()) {
        if (auto* message = dynamic_cast<MessagePopupLayer*>(child)) {
            if (!message->isClosing()) tapNode(findVisible(message, nameOf(kConfirmButtonId)));
            return true;
        }
    }
    return false;
}

// Popups over either scene: a delivered purchase's message, the lives refill, and the coin store.
bool GamePlayer::onPopups(engine::Scene& scene) {
    // A message comes over the scene, or over the play layer (the lives refilled from a retry).
    std::vector<engine::Node*> hosts = {&scene};
    // The play layer may not exist yet, and then the scene is the only host searched.
    if (auto* play = dynamic_cast<PlayScene*>(&scene); play && play->game()) hosts.push_back(play->game());
    for (engine::Node* host : hosts)
        if (onMessage(host)) return true;
    if (onRefill(&scene)) return true;
    // The wish wheel's bundle is shown after its delivery, then the keep-spinning note.
    if (auto* done = dynamic_cast<LayerWishWheelComplete*>(scene.getChildByName(LayerWishWheelComplete::kNodeName))) {
        if (!done->isClosing() && tapNode(done->button())) TC_INFO("player: takes the wish wheel's bundle");
        wait(30);
        return true;
    }
    if (auto* note = dynamic_cast<LayerWishWheelTicketOffer*>(scene.getChildByName(LayerWishWheelTicketOffer::kNodeName))) {
        if (!note->isClosing()) tapNode(note->closeButton());
        wait(30);
        return true;
    }
    // The quest's reward: collected with its button once it shows.
    for (engine::Node* child : scene.getChildren()) {
        if (auto* reward = dynamic_cast<FlyingRewardPopup*>(child)) {
            if (!reward->isClosing() && tapNode(reward->closeButton())) TC_INFO("player: collects the quest's reward");
            wait(30);
            return true;
        }
    }
    engine::Node* store = scene.getChildByName(nameOf(CoinStorePopup::kNodeNameId));
    if (!store) return false;
    // One pack a level at most: bought_ is set only when the tap on the buy button was taken. If
    // it was refused, the store stays open and a later step draws a pack again, perhaps a
    // different one. Once bought_ is set, the store falls through to the closing below.
    if (wantsPack_ && !bought_) {
        const int pack = std::uniform_int_distribution<int>(1, 6)(random_);
        std::string packName = nameOf(kPackPrefixId);
        packName += std::to_string(pack);
        if (tapNode(findVisible(findVisible(store, packName), nameOf(kBuyButtonId)))) {
            bought_ = true;
            ++packsBought_;
            TC_INFO("player: buys coin pack %d", pack);
            // The phone's side completes it; the delivery comes within a second.
            wait(90);
        }
        return true;
    }
    // The button is looked for inside its own group because findVisible returns the first node of
    // that name, which in the whole store could be another one.
    tapNode(findVisible(findVisible(store, nameOf(kStoreCloseGroupId)), nameOf(kCloseButtonId)));
    wait(30);
    return true;
}

void GamePlayer::onPlay(engine::Scene& play) {
    // The cast is unchecked, which holds because step() calls this only after its dynamic_cast has
    // found a PlayScene.
    LayerMahjongGame* game = static_cast<PlayScene&>(play).game();
    if (!game) return;
    // Popups over the play layer come before the win screen and the tiles. While one of them is
    // there, the board gets no tap.
    if (onRefill(game) || onQuitting(game) || onLevelStart(game)) return;
    if (engine::Node* win = game->getChildByName(nameOf(LayerMahjongGame::kLevelWinNameId))) {
        // Zero marks the first step on the win screen, so the pace is drawn once and then kept.
        // With the hasty pace, 199 steps return below and the 200th presses the button. The count
        // is not set back after the press, so a press that did not take is repeated after the
        // pause.
        if (winFrames_ == 0) {
            const bool hasty = std::uniform_int_distribution<int>(0, 99)(random_) < options_.hastyNextPercent;
            nextAfterFrames_ = hasty ? kHastyNextFrames : kCalmNextFrames;
        }
        if (++winFrames_ < nextAfterFrames_) return;
        tapNode(findVisible(win, nameOf(kNextButtonId)));
        wait(30);
        return;
    }
    // Now and then the level is given up from the level bar's settings button.
    if (wantsQuit_ && !quitAsked_ && tiles_.taps() - tapsAtStart_ >= kQuitAfterTaps && game->isBoardDealt() &&
        !game->isInputBlocked() && !game->getChildByName(nameOf(LayerMahjongGame::kLevelWinNameId))) {
        // Due once the tile count has grown by six since the level began, say from 40 to 46.
        // quitAsked_ is set only by a tap that was taken, so a missed one is tried again. The
        // popup this opens is answered by onQuitting in later steps.
        if (tapNode(findVisible(&play, nameOf(kLevelBarSettingsId)))) {
            quitAsked_ = true;
            TC_INFO("player: gives level %d up", game->level());
        }
        wait(30);
        return;
    }
    // A pack is bought from the level bar's coin counter once the board is dealt.
    if (wantsPack_ && !bought_ && game->isBoardDealt() && !game->isInputBlocked()) {
        // This press just asks for the store; onPopups does the buying in a later step and sets
        // bought_ there. Until then this branch stays open, so a press that brought no store is
        // made again.
        tapNode(findVisible(&play, nameOf(kCoinCounterButtonId)));
        wait(30);
        return;
    }
    tiles_.step(*game);
}

void GamePlayer::onMap(engine::Scene& map) {
    // The merge board covers the map while it is open.
    if (map.getChildByName(SceneMerge::kNodeName)) {
        onMerge(map);
        return;
    }
    // The order is the priority. What already stands over the map is answered first, then the
    // events and errands get their turn, and the play button is pressed only when none of them
    // used the step. A handler moved further down would let a level start before its work is done.
    if (onMapPopups(map)) return;
    if (onRewardTracks(map)) return;
    if (onSales(map)) return;
    if (onShopEvents(map)) return;
    if (onMergeIcon(map)) return;
    if (onVilla(map)) return;
    if (onIsland(map)) return;
    // An open chest: the first press opens it, the second takes its rewards.
    if (auto* chest = dynamic_cast<LayerChestOpen*>(map.getChildByName(LayerChestOpen::kNodeName))) {
        // isTaken() is read a second time after the tap, which is how the log tells the press that
        // opens the chest from the one that takes its rewards.
        if (!chest->isTaken() && tapNode(chest->button()))
            TC_INFO("player: %s the chest", chest->isTaken() ? "takes the rewards of" : "opens");
        wait(40);
        return;
    }
    // Must come before onLevelStart. It leaves the icons alone while the level start popup is
    // shown; onLevelStart then closes that popup if an errand waits, and a later step comes back
    // here with the map free.
    if (onFreeCoinsAndMail(map)) return;
    if (onLevelStart(&map)) return;
    if (ChestIcon* chest = fullChest(&map)) {
        if (tapNode(chest->chestButton())) TC_INFO("player: taps the full %s", chest->typeName());
        wait(30);
        return;
    }
    // The wish wheel is opened from its icon once a visit when a spin is to hand.
    if (!wheelSeen_ && wheelTries_ < kWheelTries && static_cast<MainMapScene&>(map).isTouchable() &&
        LayerWishWheel::ticketCount() >= LayerWishWheel::kSpinCost) {
        // A try is spent only if the icon is visible, and it is spent whether or not the tap is
        // taken. wheelSeen_ is set later, when onMapPopups finds the wheel open, so a tap
        // swallowed by a popup can be repeated until the tries run out.
        auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(wishWheelIconStyle().nodeName));
        if (icon && icon->iconNode() && icon->iconNode()->isVisible()) {
            ++wheelTries_;
            tapNode(icon->button());
            wait(40);
            return;
        }
    }
    // The blocker swallows the press until the won stars have landed; the player just tries again.
    tapNode(findVisible(&map, nameOf(kPlayButtonId)));
    wait(30);
}

// While this is true, onLevelStart closes its popup instead of starting the level. Each term has
// to turn false in time, by a wish being dropped, a flag set or a counter reaching its limit. A
// term that stayed true would have the popup opened and closed over and over.
bool GamePlayer::mapErrands(engine::Node* map) const {
    return fullChest(map) || (wantsFreeCoins_ && !freeCoinsWatched_) || (wantsMail_ && !mailRead_) || tracksWaiting() ||
           villaBuildDue() || islandBuildDue();
}

bool GamePlayer::onLevelStart(engine::Node* host) {
    auto* popup = dynamic_cast<LayerLevelStart*>(host->getChildByName(nameOf(kLevelStartNameId)));
    if (!popup) return false;
    // The popup is busy with its own animation, so the step is used up without a tap.
    if (popup->isStarting() || popup->isClosing() || popup->isRouletteRunning()) return true;
    // A person reads a new popup for a moment first (its booster guide comes after a third of a second).
    if (popup != levelStartSeen_.get()) {
        // Remembering the popup gives each new one a single reading pause; the following steps
        // find the same popup and go on.
        levelStartSeen_ = popup;
        wait(30);
        return true;
    }
    // A full chest on the map is opened first, and the free coins and the mail are seen to: the popup
    // is closed, and the level started again later.
    if (dynamic_cast<MainMapScene*>(host) && mapErrands(host)) {
        tapNode(popup->closeButton());
        wait(40);
        return true;
    }
    // Drawn once a scene and stored the other way round: a flag that starts true means the choice
    // is already settled. With boosterPercent at 30, boosterChosen_ starts true about 70 times in
    // 100 and the booster block is passed over. Popups closed for an errand do not get this far,
    // so they use up no draw.
    if (!startDecided_) {
        startDecided_ = true;
        boosterChosen_ = !chance(options_.boosterPercent);
        videoAsked_ = !chance(options_.videoPercent);
    }
    // An owned booster, chosen as a person would by its button.
    if (!boosterChosen_) {
        // Set before the search, so there is one attempt, whatever it finds. The loop takes the
        // first booster that is unlocked, owned and not yet selected, and ends the step after its
        // tap. If none fits, the same step goes on to the video.
        boosterChosen_ = true;
        for (int item = LayerLevelStart::kFirstBooster; item < LayerLevelStart::kFirstBooster + LayerLevelStart::kBoosterCount;
             ++item) {
            ItemBoosterButton* button = popup->boosterButton(item);
            const GameItem booster = static_cast<GameItem>(item);
            if (!button || !ItemInventory::isUnlocked(booster) || ItemInventory::count(booster) < 1 ||
                LayerLevelStart::isSelected(item))
                continue;
            if (tapNode(button->touchArea())) TC_INFO("player: chooses booster %d for level %d", item, popup->level());
            return true;
        }
    }
    // The video roulette, when a video is offered.
    if (!videoAsked_) {
        // Settled before the offer is looked at. If there is no video, or its button does not take
        // the tap, the next lines or the next step go on to the play button and the level is not
        // held up.
        videoAsked_ = true;
        engine::Node* video = popup->videoButton();
        if (video && RewardedVideoBridge::isReady && isShown(video)) {
            if (tapNode(video)) TC_INFO("player: spins the video roulette for level %d", popup->level());
            wait(150);
            return true;
        }
    }
    tapNode(findVisible(popup, nameOf(kPlayButtonId)));
    wait(30);
    return true;
}

bool GamePlayer::onQuitting(engine::Node* host) {
    if (auto* lost = dynamic_cast<LayerLevelLose*>(host->getChildByName(LayerLevelLose::kNodeName))) {
        // Half the time the lost level is tried again at once.
        tapNode(chance(50) ? lost->retryButton() : lost->homeButton());
        // Counted for a lost level too, whether it is tried again or left, so the number covers
        // more than the levels given up on purpose.
        ++levelsQuit_;
        wait(60);
        return true;
    }
    if (auto* confirm = dynamic_cast<LayerConfireQuitLevel*>(host->getChildByName(LayerConfireQuitLevel::kNodeName))) {
        tapNode(confirm->quitButton());
        wait(30);
        return true;
    }
    if (auto* quit = dynamic_cast<LayerQuitLevel*>(host->getChildByName(LayerQuitLevel::kNodeName))) {
        tapNode(quit->quitButton());
        ++levelsQuit_;
        wait(60);
        return true;
    }
    // Tested last, so that a question standing at the same time is answered before the settings
    // popup.
    if (auto* settings = dynamic_cast<SettingsPopup*>(host->getChildByName(SettingsPopup::kNodeName))) {
        if (!settings->isClosing()) tapNode(settings->button(SettingsPopup::kQuitTag));
        wait(30);
        return true;
    }
    return false;
}

// Out of lives: the refill popup refills them (with a refill item or coins).
bool GamePlayer::onRefill(engine::Node* host) {
    auto* refill = dynamic_cast<LayerLivesRefill*>(host->getChildByName(LayerLivesRefill::kNodeName));
    if (!refill) return false;
    if (!refill->isClosing()) tapNode(refill->refillButton());
    return true;
}

// The daily calendar and the video coin bonus, which the map's chain opens.
bool GamePlayer::onMapPopups(engine::Scene& map) {
    for (engine::Node* child : map.getChildren()) {
        auto* calendar = dynamic_cast<LayerDailyReward*>(child);
        if (!calendar) continue;
        // Claimed, it shows the rewards and closes by itself.
        if (calendar->claimedDay() < 0 && !calendar->isClosing()) {
            // A claimed day below zero means that nothing has been claimed yet. The log reads the
            // day after the tap and counts from one, so day 0 is written as day 1. If the claim
            // button is hidden or refuses the tap, the calendar is closed instead.
            if (isShown(calendar->claimButton()) && tapNode(calendar->claimButton()))
                TC_INFO("player: claims day %d of the daily reward", calendar->claimedDay() + 1);
            else if (isShown(calendar->closeButton()))
                tapNode(calendar->closeButton());
        }
        wait(30);
        return true;
    }
    // The wish wheel: spun while the tickets pay for a spin, then closed.
    if (auto* wheel = dynamic_cast<LayerWishWheel*>(map.getChildByName(nameOf(LayerWishWheel::kNodeNameId)))) {
        if (wheel->isClosing() || wheel->isSpinning()) return true;
        // Logged on the first sight of the wheel in a visit. The flag set below also stops onMap
        // from opening the wheel from its icon again before the next visit.
        if (!wheelSeen_) TC_INFO("player: opens the wish wheel");
        wheelSeen_ = true;
        // Each spin takes its own step: the next ones wait while the wheel turns and then come
        // back to this test. Once the tickets no longer cover the cost, or the button is not
        // ready, the wheel is closed.
        if (LayerWishWheel::ticketCount() >= LayerWishWheel::kSpinCost && isShown(wheel->spinButton()) &&
            wheel->spinButton()->isEnabled()) {
            if (tapNode(wheel->spinButton())) TC_INFO("player: spins the wish wheel");
            wait(60);
            return true;
        }
        if (wheel->closeButton() && wheel->closeButton()->isEnabled()) tapNode(wheel->closeButton());
        wait(40);
        return true;
    }
    // The piggy bank and the rate prompt are looked at and closed ("later" for the prompt).
    if (auto* bank = dynamic_cast<PiggyBankLayer*>(map.getChildByName(nameOf(PiggyBankLayer::kNameId)))) {
        if (!bank->isClosing() && tapNode(bank->closeButton())) TC_INFO("player: closes the piggy bank");
        wait(30);
        return true;
    }
    if (onVillaPopups(map)) return true;
    if (auto* prompt = dynamic_cast<LayerRatePrompt*>(map.getChildByName(LayerRatePrompt::kNodeName))) {
        if (!prompt->isClosing() && tapNode(prompt->laterButton())) TC_INFO("player: rates the game later");
        wait(30);
        return true;
    }
    if (auto* thanks = dynamic_cast<LayerWatchVideoX2Complete*>(map.getChildByName(LayerWatchVideoX2Complete::kNodeName))) {
        if (!thanks->isClosing() && tapNode(thanks->collectButton())) TC_INFO("player: collects the video coin bonus");
        wait(30);
        return true;
    }
    auto* offer = dynamic_cast<LayerDoubleRewardVideo*>(map.getChildByName(nameOf(LayerDoubleRewardVideo::kNameId)));
    if (!offer) return false;
    if (offer->isClosing()) return true;
    // The offer is remembered so that the draw is made once for it. If the draw fails, no video is
    // ready or the tap is refused, the offer is closed below, and later steps with the same offer
    // go straight to closing.
    if (offer != videoOffer_) {
        videoOffer_ = offer;
        if (RewardedVideoBridge::isReady && chance(options_.videoPercent) && tapNode(offer->watchButton())) {
            TC_INFO("player: watches the video of the coin bonus");
            wait(150);
            return true;
        }
    }
    tapNode(offer->closeButton());
    wait(30);
    return true;
}

bool GamePlayer::onFreeCoinsAndMail(engine::Scene& map) {
    // The reward of a watched video flies by itself.
    if (map.getChildByName(LayerFreeCoinsReward::kNodeName)) return true;
    if (auto* coins = dynamic_cast<LayerFreeCoins*>(map.getChildByName(nameOf(LayerFreeCoins::kNodeNameId)))) {
        if (coins->isClosing()) return true;
        // One video a visit: the flag is set when the tap is taken, and the next time this screen
        // is met it is closed.
        if (!freeCoinsWatched_ && LayerFreeCoins::chances() > 0 && RewardedVideoBridge::isReady &&
            tapNode(coins->watchButton())) {
            freeCoinsWatched_ = true;
            TC_INFO("player: watches a video for free coins");
            wait(150);
            return true;
        }
        tapNode(coins->closeButton());
        wait(30);
        return true;
    }
    if (auto* inbox = dynamic_cast<LayerInbox*>(map.getChildByName(LayerInbox::kNodeName))) {
        if (inbox->isClosing()) return true;
        if (!mailRead_ && isShown(inbox->claimButton()) && tapNode(inbox->claimButton())) {
            TC_INFO("player: claims a mail");
        } else {
            tapNode(inbox->closeButton());
        }
        // Set even if there was no mail to claim. The next step then closes the inbox, so a visit
        // claims at most once, and the mail no longer holds back the level.
        mailRead_ = true;
        wait(30);
        return true;
    }
    if (auto* settings = dynamic_cast<SettingsPopup*>(map.getChildByName(SettingsPopup::kNodeName))) {
        if (settings->isClosing()) return true;
        if (wantsMail_ && !mailRead_ && tapNode(settings->button(SettingsPopup::kInboxTag))) {
            TC_INFO("player: reads the mail");
        } else {
            tapNode(settings->button(SettingsPopup::kCloseTag));
            // The wish is dropped together with the popup. Otherwise the settings would be opened
            // again for the same mail as soon as the map is free.
            wantsMail_ = false;
        }
        wait(30);
        return true;
    }
    if (!MainMapScene::instance || !MainMapScene::instance->isTouchable()) return false;
    // Returning false lets onMap go on to onLevelStart, which is the one to close this popup for a
    // waiting errand.
    if (map.getChildByName(nameOf(kLevelStartNameId))) return false;
    if (wantsFreeCoins_ && !freeCoinsWatched_) {
        auto* icon = dynamic_cast<NodeFreeCoinsIcon*>(map.getChildByName(NodeFreeCoinsIcon::kNodeName));
        // Dropped before the icon is tried, so a missing or switched-off icon cannot hold up the
        // level. The screen it opens asks only freeCoinsWatched_, and the video is still watched
        // there.
        wantsFreeCoins_ = false;
        if (icon && icon->button() && icon->button()->isTouchEnabled() && tapNode(icon->button())) {
            wait(30);
            return true;
        }
    }
    if (wantsMail_ && !mailRead_) {
        // Dropped in case the button cannot be pressed, then restored after a taken tap, because
        // the settings popup checks this wish before it goes on to the inbox.
        wantsMail_ = false;
        if (tapNode(findVisible(&map, nameOf(kLevelBarSettingsId)))) {
            wantsMail_ = true;
            wait(30);
            return true;
        }
    }
    return false;
}

// Uses the same counters as the icon taps in onRewardTracks. Closing a track's screen sets its
// counter to the limit, so rewards left there do not keep the next level from starting.
bool GamePlayer::tracksWaiting() const {
    return (passTries_ < kTrackTries && FarmPassLayer::shouldShow() && FarmPassLayer::hasUnclaimedReward(false)) ||
           (monthlyTries_ < kTrackTries && MonthlyCollectionLayer::shouldShow() &&
            MonthlyCollectionLayer::claimableCount() > 0);
}

bool GamePlayer::onRewardTracks(engine::Scene& map) {
    // The claimed rewards fly by themselves; the VIPs' thanks are closed.
    for (engine::Node* child : map.getChildren()) {
        if (dynamic_cast<MultiRewardPopup*>(child)) return true;
        if (auto* done = dynamic_cast<FarmPassCompleteLayer*>(child)) {
            if (!done->isClosing() && tapNode(done->okButton())) TC_INFO("player: closes the season pass's VIP thanks");
            wait(30);
            return true;
        }
        if (auto* done = dynamic_cast<MonthlyVipCompleteLayer*>(child)) {
            if (!done->isClosing() && tapNode(done->okButton())) TC_INFO("player: closes the monthly VIP thanks");
            wait(30);
            return true;
        }
    }
    if (auto* reminder = dynamic_cast<LayerClaimFarmPass*>(map.getChildByName(LayerClaimFarmPass::kNodeName))) {
        if (!reminder->isClosing() && tapNode(reminder->goButton()))
            TC_INFO("player: goes to the last claim of season %d", FarmPassLayer::season());
        wait(30);
        return true;
    }
    if (onSeasonPass(map) || onMonthlyCollection(map)) return true;
    if (!MainMapScene::instance || !MainMapScene::instance->isTouchable()) return false;
    if (map.getChildByName(nameOf(kLevelStartNameId))) return false;
    // An icon whose red dot shows is tapped.
    const auto tapIcon = [&](int nameId, int& tries) {
        auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(nameOf(nameId)));
        if (!icon || !icon->iconNode() || !icon->iconNode()->isVisible() || !icon->badge() || !icon->badge()->isVisible())
            return false;
        // tries refers to the counter of the track being tapped. It goes up before the tap, so a
        // refused one counts as well, but an icon without a visible badge has returned above and
        // costs no try.
        ++tries;
        tapNode(icon->button());
        wait(40);
        return true;
    };
    if (passTries_ < kTrackTries && FarmPassLayer::hasUnclaimedReward(false) &&
        tapIcon(FarmPassIcon::kNodeNameId, passTries_))
        return true;
    if (monthlyTries_ < kTrackTries && MonthlyCollectionLayer::claimableCount() > 0 &&
        tapIcon(MonthlyCollectionIcon::kNodeNameId, monthlyTries_))
        return true;
    return false;
}

// Shared by the reward tracks, the sale popups and the treasure wheel; the state belongs to
// whichever screen was seen last. A new screen starts its claims at zero and draws its own wish to
// buy. With buyEveryLevel at 4 the chance is 25 percent, and at 0 the first test fails before the
// division is reached.
void GamePlayer::seeTrackScreen(engine::Node* screen) {
    if (screen == trackScreen_.get()) return;
    trackScreen_ = screen;
    trackScreenClaims_ = 0;
    // Now and then, when purchases are made at all, the track's VIP is bought.
    wantsVip_ = options_.buyEveryLevel > 0 && chance(100 / options_.buyEveryLevel);
    vipAsked_ = false;
}

// The callers raise the count themselves, before the tap, so refused claims use it up too. Counts
// 0 to 63 allow a claim. At 64 the warning is written and the count moves on to 65, so later calls
// return false silently and the screen gets closed.
bool GamePlayer::mayClaim() {
    if (trackScreenClaims_ < kScreenClaims) return true;
    if (trackScreenClaims_ == kScreenClaims) {
        ++trackScreenClaims_;
        TC_WARN("player: the claims on this screen do not take; it is closed");
    }
    return false;
}

bool GamePlayer::onSeasonPass(engine::Scene& map) {
    if (auto* offer = dynamic_cast<FarmPassBuyLayer*>(map.getChildByName(nameOf(FarmPassLayer::kVipOfferNameId)))) {
        if (!offer->isClosing()) tapNode(offer->closeButton());
        wait(30);
        return true;
    }
    auto* pass = dynamic_cast<FarmPassLayer*>(map.getChildByName(nameOf(FarmPassLayer::kNameId)));
    if (!pass) return false;
    if (pass->isClosing()) return true;
    seeTrackScreen(pass);
    // The buy waits for its delivery, which comes within a second.
    if (pass->isBuyLocked()) return true;
    engine::Button* claim = pass->claimButton();
    if (claim && isShown(claim) && claim->isEnabled() && mayClaim()) {
        // Read before the tap, so the log gives the number that was waiting and not what is left
        // afterwards.
        const int waiting = FarmPassLayer::claimableCount();
        ++trackScreenClaims_;
        if (tapNode(claim)) {
            ++trackClaims_;
            TC_INFO("player: claims %d rewards of season %d of the pass", waiting, FarmPassLayer::season());
        }
        wait(30);
        return true;
    }
    // Reached when no claim can be made. vipAsked_ is set before the tap, so one opening of the
    // screen makes one attempt, and a refused one leads on to closing.
    if (wantsVip_ && !vipAsked_ && !FarmPassLayer::isVip() && pass->buyButton() && isShown(pass->buyButton())) {
        vipAsked_ = true;
        if (tapNode(pass->buyButton())) {
            ++vipsBought_;
            TC_INFO("player: buys the VIP of season %d of the pass", FarmPassLayer::season());
        }
        wait(90);
        return true;
    }
    // Kept from before the closing, because the season may move on with it; the comparison below
    // then logs the new one.
    const int season = FarmPassLayer::season();
    if (tapNode(pass->closeButton())) {
        passTries_ = kTrackTries;
        TC_INFO("player: closes the season pass");
        if (FarmPassLayer::season() != season) TC_INFO("player: season %d of the pass begins", FarmPassLayer::season());
    }
    wait(30);
    return true;
}

bool GamePlayer::onMonthlyCollection(engine::Scene& map) {
    if (auto* offer = dynamic_cast<MonthlyVipOfferLayer*>(map.getChildByName(nameOf(MonthlyCollectionLayer::kVipOfferNameId)))) {
        if (offer->isClosing()) return true;
        // This offer is not passed to seeTrackScreen, so the wish drawn for the monthly screen
        // still holds here. Setting vipAsked_ also keeps the monthly screen from pressing its VIP
        // buttons again while the VIP is missing.
        if (wantsVip_ && !vipAsked_ && !MonthlyCollectionLayer::isVip()) {
            vipAsked_ = true;
            if (tapNode(offer->buyButton())) {
                ++vipsBought_;
                TC_INFO("player: buys the monthly VIP");
            }
            wait(90);
            return true;
        }
        tapNode(offer->closeButton());
        wait(30);
        return true;
    }
    auto* monthly = dynamic_cast<MonthlyCollectionLayer*>(map.getChildByName(nameOf(MonthlyCollectionLayer::kNameId)));
    if (!monthly) return false;
    if (monthly->isClosing()) return true;
    seeTrackScreen(monthly);
    // One reward a press, free first; a VIP claim without the VIP opens the offer.
    const bool vip = MonthlyCollectionLayer::isVip();
    // Stops at the first step that has a button to press and returns, so one call makes one claim,
    // from the lowest step up. When nothing is left, or mayClaim() refuses, the loop runs out and
    // the screen is closed below.
    for (int step = 0; step < MonthlyCollectionLayer::kSteps && mayClaim(); ++step) {
        const MonthlyCollectionLayer::Row& row = monthly->row(step);
        engine::Button* button = nullptr;
        if (row.freeButton && isShown(row.freeButton) && row.freeButton->isEnabled())
            button = row.freeButton;
        else if (row.vipButton && isShown(row.vipButton) && row.vipButton->isEnabled() && (vip || (wantsVip_ && !vipAsked_)))
            button = row.vipButton;
        if (!button) continue;
        // A person scrolls the row into view first.
        if (engine::ScrollView* list = monthly->stepList(); list && row.node) {
            const float view = list->getContentSize().height;
            const float inner = list->getInnerContainerSize().height;
            // Brings the row to the middle of the view, within the ends of the list. With a view
            // of 600 and an inner height of 2000, a row at 500 gives -200, one at 1900 gives -1600
            // and is held at -1400, and one at 100 is held at 0. If the list is shorter than the
            // view, std::min makes both limits 0, as std::clamp needs a lower limit that is not
            // above the upper one.
            const float y = std::clamp(view / 2 - row.node->getPositionY(), std::min(0.0f, view - inner), 0.0f);
            list->setInnerContainerPosition({list->getInnerContainerPosition().x, y});
        }
        ++trackScreenClaims_;
        // Without the VIP, a press on a VIP button brings up the offer and claims nothing, so it
        // is left out of the claims.
        if (tapNode(button) && (button == row.freeButton || vip)) {
            ++trackClaims_;
            TC_INFO("player: claims the %s reward of step %d of the monthly collection", button == row.freeButton ? "free" : "VIP",
                    step + 1);
        }
        wait(30);
        return true;
    }
    if (tapNode(monthly->closeButton())) {
        monthlyTries_ = kTrackTries;
        TC_INFO("player: closes the monthly collection");
    }
    wait(30);
    return true;
}

bool GamePlayer::onSales(engine::Scene& map) {
    if (auto* thanks = dynamic_cast<LayerPurchaseComplete*>(map.getChildByName(LayerPurchaseComplete::kNodeName))) {
        if (!thanks->isClosing() && tapNode(thanks->closeButton())) TC_INFO("player: closes the sale's thanks");
        wait(30);
        return true;
    }
    if (auto* thanks = dynamic_cast<LayerMagicalSaleComplete*>(map.getChildByName(LayerMagicalSaleComplete::kNodeName))) {
        if (!thanks->isClosing() && tapNode(thanks->okButton())) TC_INFO("player: closes the magical sale's thanks");
        wait(30);
        return true;
    }
    // Found by type and not by name, so this one branch also serves popups derived from
    // SaleOfferPopup.
    for (engine::Node* child : map.getChildren()) {
        auto* offer = dynamic_cast<SaleOfferPopup*>(child);
        if (!offer) continue;
        if (offer->isClosing()) return true;
        // Makes a fresh draw for this offer. From here on wantsVip_ and vipAsked_ stand for buying
        // what is on the screen, not for a VIP.
        seeTrackScreen(offer);
        if (wantsVip_ && !vipAsked_ && offer->buyButton() && isShown(offer->buyButton())) {
            vipAsked_ = true;
            if (tapNode(offer->buyButton())) {
                ++salesBought_;
                TC_INFO("player: buys the offer of the %s", offer->typeName());
            }
            // The delivery takes the offer away within a second.
            wait(90);
            return true;
        }
        if (tapNode(offer->closeButton())) TC_INFO("player: closes the %s", offer->typeName());
        wait(30);
        return true;
    }
    if (onTreasureWheel(map)) return true;
    auto* magical = dynamic_cast<MagicalSaleLayer*>(map.getChildByName(nameOf(MagicalSaleLayer::kNameId)));
    if (!magical) return false;
    if (magical->isClosing() || magical->isProgressRunning() || magical->isBuyLocked()) return true;
    seeTrackScreen(magical);
    engine::Button* buy = magical->buyButton();
    // The purchase is made at level 4 only. At another level the screen is closed, even if the
    // wish to buy was drawn.
    if (wantsVip_ && !vipAsked_ && MagicalSaleLayer::level() == 4 && buy && isShown(buy) && buy->isEnabled()) {
        vipAsked_ = true;
        if (tapNode(buy)) {
            ++salesBought_;
            TC_INFO("player: buys the magical sale at %d %% bonus", MagicalSaleLayer::bonusPercent(4));
        }
        wait(90);
        return true;
    }
    if (tapNode(magical->closeButton()))
        TC_INFO("player: closes the magical sale at level %d", MagicalSaleLayer::level());
    wait(30);
    return true;
}

bool GamePlayer::iconsReachable(engine::Scene& map) const {
    auto* scene = dynamic_cast<MainMapScene*>(&map);
    // The start popup is checked on its own because it covers the icons while the map may still
    // report itself as touchable.
    return scene && scene->isTouchable() && !levelStartShown(map);
}

bool GamePlayer::levelStartShown(engine::Scene& map) const { return map.getChildByName(nameOf(kLevelStartNameId)) != nullptr; }

bool GamePlayer::onTreasureWheel(engine::Scene& map) {
    if (auto* prize = dynamic_cast<LayerSaleTreasureWheelComplete*>(
            map.getChildByName(LayerSaleTreasureWheelComplete::kNodeName))) {
        if (!prize->isClosing() && tapNode(prize->claimButton())) TC_INFO("player: claims the treasure wheel's prize");
        wait(40);
        return true;
    }
    // The offers of a spin, which the wheel shows as it closes.
    const auto onOffer = [&](EventPopup* offer, engine::Button* buy, engine::Button* close, bool locked) {
        // Used for both offer types, which is why the buttons and the lock are passed in. A locked
        // offer has a purchase under way, so it gets no tap, not even on its close button.
        if (offer->isClosing() || locked) return true;
        // Each offer draws its own wish, whatever was decided on the wheel before it.
        seeTrackScreen(offer);
        if (wantsVip_ && !vipAsked_ && buy && isShown(buy)) {
            vipAsked_ = true;
            if (tapNode(buy)) {
                ++salesBought_;
                TC_INFO("player: buys a spin of the treasure wheel from its offer");
            }
            wait(90);
            return true;
        }
        tapNode(close);
        wait(30);
        return true;
    };
    if (auto* offer = dynamic_cast<TreasureWheelOfferLayer*>(map.getChildByName(nameOf(TreasureWheelOfferLayer::kNameId))))
        return onOffer(offer, offer->buyButton(), offer->closeButton(), offer->isBuyLocked());
    if (auto* offer = dynamic_cast<TreasureWheelSaleLayer*>(map.getChildByName(nameOf(TreasureWheelSaleLayer::kNameId))))
        return onOffer(offer, offer->buyButton(), offer->closeButton(), offer->isBuyLocked());
    auto* wheel = dynamic_cast<TreasureWheelLayer*>(map.getChildByName(nameOf(TreasureWheelLayer::kNameId)));
    if (!wheel) {
        // A spin that waits is taken from the wheel's icon, once a visit.
        if (!wheelSpinSeen_ && TreasureWheelLayer::waitingSpins() > 0 && iconsReachable(map)) {
            // Set before the icon is looked up, so the visit's one try is spent even if the icon
            // is missing, hidden or refuses the tap. Without a tap the result is false, and
            // onSales goes on to the magical sale.
            wheelSpinSeen_ = true;
            auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName(TreasureWheelIcon::style().nodeName));
            if (icon && icon->iconNode() && icon->iconNode()->isVisible() && tapNode(icon->button())) {
                wait(40);
                return true;
            }
        }
        return false;
    }
    if (wheel->isSpinning() || wheel->isLeaving() || wheel->isBuyLocked()) return true;
    seeTrackScreen(wheel);
    engine::Button* spin = wheel->spinButton();
    // Waiting spins are used before another is bought or the wheel is closed. A bought spin comes
    // back through here: the lock above holds the steps until it is delivered, and then this
    // branch spins it.
    if (TreasureWheelLayer::waitingSpins() > 0 && spin && isShown(spin) && spin->isEnabled()) {
        if (tapNode(spin)) TC_INFO("player: spins the treasure wheel");
        wait(60);
        return true;
    }
    // vipAsked_ limits this to one attempt for each opening of the wheel. With no spin left and
    // the attempt made, the next step closes it.
    if (wantsVip_ && !vipAsked_ && wheel->buyButton() && isShown(wheel->buyButton())) {
        vipAsked_ = true;
        if (tapNode(wheel->buyButton())) {
            ++salesBought_;
            TC_INFO("player: buys a spin of the treasure wheel");
        }
        wait(90);
        return true;
    }
    if (tapNode(wheel->closeButton())) TC_INFO("player: closes the treasure wheel");
    wait(30);
    return true;
}
