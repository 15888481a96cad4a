#pragma once
// The star tournament: the player's stars from won levels against 30 simulated members whose stars
// grow with the time that has passed. Its state lives in the stored settings and in class statics; the
// layer itself is the ranking that the map opens as layer 4.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class NodeTournamentCountdown;
class NodeTournamentMember;

class LayerTournament : public EventPopup {
public:
    static constexpr const char* kEndTimeKey = "tournament_endtime";
    static constexpr const char* kUserStarKey = "tournament_user_star";
    static constexpr const char* kShowedKey = "tournament_showed";
    static constexpr const char* kIndexKey = "tournament_idx";
    static constexpr const char* kNamesKey = "tournament_names";
    static constexpr const char* kEndStarsKey = "tournament_end_stars";
    static constexpr int kWindowSeconds = 172800;
    static constexpr int kMemberCount = 30;
    // The members and the player.
    static constexpr int kRowCount = kMemberCount + 1;
    static constexpr int kRewardRows = 10;
    static constexpr int kNameLength = 9;
    // The player's own row shows this text instead of a name.
    static constexpr int kPlayerNameTextId = 538;
    // No tournament before this level.
    static constexpr int kFirstLevel = 31;

    // The base of every member's final stars, best first.
    static constexpr int endStars[kMemberCount] = {174, 90, 80, 54, 46, 42, 28, 25, 23, 19, 14, 14, 11, 11, 11,
                                                   9,   8,  6,  6,  5,  5,  4,  4,  3,  3,  3,  2,  1,  1,  1};
    // Coins of ranks 1 to 10.
    static constexpr int rewardCoins[kRewardRows] = {90000, 45000, 30000, 24000, 21000,
                                                     18000, 15000, 12000, 9000,  6000};

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Whether the start popup shows: from level 31, once per tournament, while it runs.
    static bool shouldAutoShow();
    // Adds n to the player's stars while the tournament runs (1 to 172800 s left); stars won outside
    // a running tournament are not counted.
    static void addUserStars(int n);
    // True when a new tournament is due (the ended one's reward is mailed at once).
    static bool needsNew();
    // Mails the last reward, clears the player's stars and begins the next tournament.
    static void startNew();
    // The stored stars, never negative.
    static int playerStars();
    // The number of tournaments started, never negative.
    static int index();

    // The player's row: above every member with as many stars, last without stars.
    static int playerRank();
    // The contents of row 0..30 (a row outside reads as an empty name and 0).
    static std::string getName(int row);
    static int starsForRow(int row);
    static int rewardForRow(int row);

    static void loadNames();
    static void generateNames();
    static std::string randomName();
    // The members' stars at the time now (atEnd: their final counts).
    static void loadMemberStars(bool atEnd);
    static void generateEndStars();
    // Mails the player's reward of the ended tournament when the rank earns one, and clears the stars.
    static void mailLastReward();

    // Reads a stored star text: exactly 30 decimal counts of at least 0 joined by "*"; false otherwise.
    static bool parseEndStars(const std::string& text, std::vector<int32_t>& out);

    // The end time as last read or set; -1 until first needed.
    static int32_t endTime;
    static inline std::vector<std::string> names;
    // The members' current stars, best first.
    static inline std::vector<int32_t> vectorStars;

    static void resetStatics();

    // The seconds the screens count down: 0 once the tournament is over.
    static int countdownSeconds();
    // The start popup counts as shown for this tournament.
    static void markShown();

    // --- the ranking layer
    static constexpr int kLayoutId = 2831;
    static constexpr int kNodeNameId = 2990;
    static constexpr int kJoinMessageId = 2836;
    static constexpr int kOwnRowId = 2837;
    static constexpr int kListId = 246;
    static constexpr int kListRowId = 792;
    static constexpr int kRowLayoutId = 2840;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kCloseLabelId = 248;
    static constexpr int kPlayButtonId = 7;
    static constexpr int kInfoId = 8;
    static constexpr int kJoinTextId = 531;
    static constexpr int kCloseTextId = 530;
    static constexpr int kPlayTextId = 532;
    static constexpr int kInfoTextId = 529;
    static constexpr const char* kCountdownLayout = "hundred/invention/shir_blouse.csb";
    // The list: rows 75 apart in an inner container that holds all 30.
    static constexpr int kListHeight = 2265;
    static constexpr int kRowPitch = 75;
    static constexpr float kRowX = 298;
    // Rows 0 to 2 are in the layout; the others are made from the row layout.
    static constexpr int kLayoutRows = 3;

    static LayerTournament* create() { return engine::makeObject<LayerTournament>(); }
    bool init() override;
    ~LayerTournament() override;
    const char* typeName() const override { return "LayerTournament"; }

    // The join message instead of the list while the player is not ranked.
    void refresh();
    void onTick();
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void onListScrolled(engine::ScrollView* view, engine::ScrollEventType type);
    // The floating own row shows while the player's row is out of the list's view.
    void updateOwnRowVisibility();

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* playButton() const { return playButton_; }
    engine::ScrollView* list() const { return list_; }
    engine::Text* joinMessage() const { return joinMessage_; }
    NodeTournamentMember* row(int r) const;
    NodeTournamentMember* ownRow() const { return ownRow_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }
    // True from a button's press until the layer is gone.
    bool isAnimating() const { return isClosing(); }

private:
    engine::Text* joinMessage_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    std::array<NodeTournamentMember*, kMemberCount> rows_{};
    NodeTournamentMember* ownRow_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* playButton_ = nullptr;
};

// The ranking as map layer 4 and the start popup as step 14 of the map's chain.
void registerTournamentScreens();
