#pragma once
// The one place through which features read and change what the player owns, by GameItem. No state of
// its own: every value is read from the settings store when asked for and written at once. Coins, lives
// and the event currencies are forwarded to their owners.
#include <array>
#include <string>

#include "engine/geometry.h"
#include "game/inventory/game_item.h"

class ItemInventory {
public:
    // Adds n (negative to spend). Amounts never go below 0; a change of 0 still writes and posts.
    static void changeCount(GameItem id, int n);
    // The reward path of chests and the jackpot: boosters, refills, timed items, coins and board dice.
    static void grant(GameItem id, int n);
    // Never negative.
    static int count(GameItem id);

    // end = max(stored end, now) + seconds.
    static void addUnlimitedTime(GameItem id, int seconds);
    // Boosters 3..6 read the end of their timed item (7..10); 0, 1, 2 and 42 are also free during the
    // whole of their unlock level.
    static bool isUnlimitedNow(GameItem id);
    static int unlimitedSecondsLeft(GameItem id);

    static int unlockLevel(GameItem id);
    static bool isUnlocked(GameItem id);
    // Coins for one booster at the current level; 0 for what cannot be bought.
    static int coinPrice(GameItem id);

    // How a booster used in the level is paid for.
    enum class Spend { Free, OneBooster, Coins, NotEnough };
    // What spendInLevel would do now, without doing it.
    static Spend spendingInLevel(GameItem id);
    // Free while unlimited; else one booster while one is owned; else its coin price when the balance
    // covers it; else nothing is taken and the coin store is asked for ("show_coins_store").
    static Spend spendInLevel(GameItem id);

    // The two control points of a curved flight from from to to, bulging to the right of the line
    // (curveControlPoints) or to its left (curveControlPointsUp) by 30..70 % of half its length.
    static std::array<engine::Vec2, 2> curveControlPoints(engine::Vec2 from, engine::Vec2 to);
    static std::array<engine::Vec2, 2> curveControlPointsUp(engine::Vec2 from, engine::Vec2 to);

    // Settings keys, built from the id.
    static std::string countKey(int id);
    static std::string unlimitedEndKey(int id);
};
