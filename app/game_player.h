#pragma once
// The player of the whole game, as the app and the end-to-end tests run it: once a frame it looks at
// the running scene and does what a person would do there, by taps through the touch dispatcher:
// plays the level's tiles, taps through the piggy bank's save screen, presses "next" on the
// level-complete screen, claims the daily reward, closes the video coin bonus (or watches it), presses
// the map's play button, and now and then, as a level starts, opens the coin store from the level
// bar's coin counter and buys a pack.
#include <cstdint>
#include <map>
#include <random>
#include <set>

#include "app/scripted_player.h"
#include "engine/object.h"

namespace engine {
class Node;
class Scene;
struct Vec2;
}  // namespace engine

class ItemMagicPairCard;
class LayerMagicPairBoard;
class SceneJackpotDrop;
class SceneMerge;
class LayerMergeBoard;

class GamePlayer {
public:
    struct Options {
        // Open the coin store and buy a pack in every n-th level played (0: never).
        int buyEveryLevel = 0;
        // Chance in percent of pressing "next" while the won coins still fly.
        int hastyNextPercent = 0;
        // Chances in percent, at each level start, of choosing an owned booster and of spinning the
        // video roulette (when a video is offered).
        int boosterPercent = 0;
        int videoPercent = 0;
        // Chance in percent of giving a level up through the settings popup, after a few matches.
        int quitPercent = 0;
        // Chances in percent, at each visit of the map, of watching a video for free coins and of
        // reading the mail.
        int freeCoinsPercent = 0;
        int mailPercent = 0;
        uint32_t seed = 1;
        // How `tilecore` plays unless told otherwise.
        static Options asTheAppPlays() {
            Options o;
            o.buyEveryLevel = 3;
            o.hastyNextPercent = 25;
            o.boosterPercent = 30;
            o.videoPercent = 25;
            o.quitPercent = 8;
            o.freeCoinsPercent = 15;
            o.mailPercent = 10;
            return o;
        }
    };
    GamePlayer() : GamePlayer(Options{}) {}
    explicit GamePlayer(Options options);

    // Call once a frame, before the frame runs.
    void step();

    int taps() const { return taps_ + tiles_.taps(); }
    int mapVisits() const { return mapVisits_; }
    int levelsPlayed() const { return levelsPlayed_; }
    int packsBought() const { return packsBought_; }
    int levelsQuit() const { return levelsQuit_; }
    int trackClaims() const { return trackClaims_; }
    int vipsBought() const { return vipsBought_; }
    int salesBought() const { return salesBought_; }
    int mergesMade() const { return mergesMade_; }

    // The first visible node of that name under root, depth first; null when there is none.
    static engine::Node* findVisible(engine::Node* root, const std::string& name);
    // Taps the node's centre on the screen; true when a listener took it.
    bool tapNode(engine::Node* node);

private:
    void onMap(engine::Scene& map);
    // The popups of the map's chain; true when one was there.
    bool onMapPopups(engine::Scene& map);
    void onPlay(engine::Scene& play);
    bool onPopups(engine::Scene& scene);
    // A message popup on host (a scene, or a screen that shows its own message): confirmed. True when
    // one was there.
    bool onMessage(engine::Node* host);
    // The level-start popup on the map or over a lost level; true when it was there.
    bool onLevelStart(engine::Node* host);
    // The way out of a level: the settings popup, the quit dialogs and the level-lost dialog.
    bool onQuitting(engine::Node* host);
    bool onRefill(engine::Node* host);
    // The free coins for a video and the mail inbox, when the player wants them on this visit.
    bool onFreeCoinsAndMail(engine::Scene& map);
    // The season pass and the monthly collection: their screens and popups, and their icons while a
    // reward waits. True when one was seen to.
    bool onRewardTracks(engine::Scene& map);
    bool onSeasonPass(engine::Scene& map);
    bool onMonthlyCollection(engine::Scene& map);
    // The timed sale's offers and the magical sale, which the chain and their icons open: closed, or now
    // and then bought; and their thanks.
    bool onSales(engine::Scene& map);
    // The treasure wheel: its spins, its prize, its offers of a spin.
    bool onTreasureWheel(engine::Scene& map);
    // The wonder deals, the flower sale, the treasure express, the dream dash and the dice board
    // (game_player_events.cpp).
    bool onShopEvents(engine::Scene& map);
    bool onWonderDeals(engine::Scene& map);
    bool onFlowerSale(engine::Scene& map);
    bool onTreasureExpress(engine::Scene& map);
    bool onDreamDash(engine::Scene& map);
    bool onDiceBoard(engine::Scene& map);
    bool onJourney(engine::Scene& map);
    bool onTournament(engine::Scene& map);
    bool onShellEvent(engine::Scene& map);
    // The magic pair and the run game (game_player_ticket_games.cpp).
    bool onTicketGames(engine::Scene& map);
    bool playMagicPair(LayerMagicPairBoard& board);
    // The jigsaw (game_player_jigsaw.cpp).
    bool onJigsaw(engine::Scene& map);
    // The villa: builds while the stars pay, and the pet (game_player_villa.cpp).
    bool onVilla(engine::Scene& map);
    bool onVillaPopups(engine::Scene& map);
    // The island build mode (game_player_island.cpp).
    bool onIsland(engine::Scene& map);
    bool islandBuildDue() const;
    bool villaBuildDue() const;
    // The jackpot drop: its icon on the map and its own scene (game_player_jackpot.cpp).
    bool onJackpotIcon(engine::Scene& map);
    void onJackpot(SceneJackpotDrop& jackpot);
    bool onJourneyPopups(engine::Scene& map);
    // The merge event: its icon on the map and its board over the map (game_player_merge.cpp).
    bool onMerge(engine::Scene& map);
    bool onMergeIcon(engine::Scene& map);
    bool dragBetween(engine::Node* from, engine::Node* to);
    bool onMergeScreens(SceneMerge& scene);
    bool onMergeErrands(SceneMerge& scene, LayerMergeBoard& board);
    // Whether a tap on a map icon reaches it: the map takes touches and no level start lies over it.
    bool iconsReachable(engine::Scene& map) const;
    // A level start lies over the map's screens: it is seen to first.
    bool levelStartShown(engine::Scene& map) const;
    // Whether a reward of either track waits and the player still means to claim it on this visit.
    bool tracksWaiting() const;
    // A full chest, the free coins, the mail or a track's reward are still to be seen to on this visit of
    // the map: a level start is closed for them.
    bool mapErrands(engine::Node* map) const;
    bool chance(int percent);
    void wait(int frames) { wait_ = frames; }

    Options options_;
    ScriptedPlayer tiles_;
    std::mt19937 random_;
    int wait_ = 0;
    int taps_ = 0;
    int mapVisits_ = 0;
    int levelsPlayed_ = 0;
    int packsBought_ = 0;
    engine::Scene* lastScene_ = nullptr;
    bool wantsPack_ = false;
    bool bought_ = false;
    bool guideFollowed_ = false;
    bool wheelSeen_ = false;
    int wheelTries_ = 0;
    // The level-start popup seen last, held so that a new popup never takes its address.
    engine::Ref<engine::Node> levelStartSeen_;
    int levelsQuit_ = 0;
    int winFrames_ = 0;
    // The reward tracks: taps on their icons this visit, claims and VIP purchases so far, and whether
    // the VIP or the offer of the open screen is wanted.
    int passTries_ = 0;
    int monthlyTries_ = 0;
    int trackClaims_ = 0;
    int vipsBought_ = 0;
    int salesBought_ = 0;
    bool wheelSpinSeen_ = false;
    // The deals screen seen last and the free deals taken on it.
    engine::Ref<engine::Node> dealsScreen_;
    int dealsTaken_ = 0;
    // The dream dash's boards screen seen last.
    engine::Ref<engine::Node> dreamScreen_;
    bool dreamOffersOpened_ = false;
    // The treasure express is opened from its icon once a visit when a spin waits.
    bool expressSeen_ = false;
    // The journey is opened from its icon once a visit; the chest seen last and the task claims tried.
    bool journeySeen_ = false;
    engine::Ref<engine::Node> journeyChest_;
    int journeyClaims_ = 0;
    // The tournament whose ranking was looked at last (its index).
    int rankingSeenIndex_ = -1;
    // The shell event is opened from its icon once a visit, and a climb's start tried once a visit.
    bool shellSeen_ = false;
    bool shellStartTried_ = false;
    engine::Ref<engine::Node> shellScreen_;
    // The magic pair is opened from its icon once a visit; the start layers and the board seen last,
    // the faces seen on that board, and whether the player gives its level up.
    bool pairSeen_ = false;
    engine::Ref<engine::Node> pairStart_;
    engine::Ref<engine::Node> runStart_;
    engine::Ref<engine::Node> pairBoard_;
    std::map<const ItemMagicPairCard*, int> pairFaces_;
    bool pairWon_ = false;
    bool pairGivesUp_ = false;
    // The jigsaw is opened from its icon once a visit; the board seen last and the face of the roll
    // whose reward was logged (-1 none since the last roll).
    bool jigsawSeen_ = false;
    engine::Ref<engine::Node> jigsawBoard_;
    int jigsawRollSeen_ = -1;
    // The jackpot is entered once a map visit; the scene seen last, its prizes and refunds logged, and
    // whether the last result was logged.
    bool jackpotSeen_ = false;
    engine::Ref<engine::Node> jackpotScene_;
    int jackpotResults_ = 0;
    int jackpotRefunds_ = 0;
    bool jackpotResultLogged_ = true;
    bool jackpotAiming_ = false;
    // The merge board is opened once a map visit; the board seen last, the moves made on it and
    // whether its book was opened.
    bool mergeSeen_ = false;
    int mergesMade_ = 0;
    engine::Ref<engine::Node> mergeScene_;
    int mergeMoves_ = 0;
    bool mergeBookOpened_ = false;
    bool mergeOrdersOpened_ = false;
    int mergeDeliveries_ = 0;
    bool mergeBuildOpened_ = false;
    bool mergeSold_ = false;
    bool mergeStored_ = false;
    bool mergeStorageOpened_ = false;
    std::set<const engine::Node*> mergeFailed_;
    // The villa's build tries of this visit, whether a build was seen running (its end is logged), and
    // whether the pet was considered on this visit.
    int villaTries_ = 0;
    bool villaBuildRunning_ = false;
    bool villaPetTapped_ = false;
    // The island's taps of this visit, and whether a style was picked for the item that waits.
    int islandTries_ = 0;
    bool islandStylePicked_ = false;
    bool wantsVip_ = false;
    bool vipAsked_ = false;
    // The track screen seen last (held, so that a new one never takes its address) and the claims
    // tried on it: a claim that does not take is not tried for ever.
    engine::Ref<engine::Node> trackScreen_;
    int trackScreenClaims_ = 0;
    // A track's or a sale's screen is looked at: a new one is counted afresh, and whether what it sells
    // is bought decided.
    void seeTrackScreen(engine::Node* screen);
    bool mayClaim();
    // Decided as each level and each level start comes.
    bool wantsQuit_ = false;
    bool quitAsked_ = false;
    int tapsAtStart_ = 0;
    bool startDecided_ = false;
    bool boosterChosen_ = false;
    bool videoAsked_ = false;
    bool wantsFreeCoins_ = false;
    bool freeCoinsWatched_ = false;
    bool wantsMail_ = false;
    bool mailRead_ = false;
    int nextAfterFrames_ = 0;
    // The video offer whose watch button was considered last.
    const engine::Node* videoOffer_ = nullptr;
};
