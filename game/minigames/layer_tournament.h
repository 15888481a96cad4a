#pragma once
// The star tournament: the player's stars from won levels against 30 simulated members whose stars
// grow with the time that has passed. Its state lives in the stored settings and in class statics; its
// screens come later.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"

class LayerTournament : public engine::Layer {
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
    const char* typeName() const override { return "LayerTournament"; }
};
