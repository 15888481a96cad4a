#pragma once
// The one place through which features read and change what the player owns, by GameItem. No state of
// its own: every value is read from the settings store when asked for and written at once. Coins, lives
// and the event currencies are forwarded to their owners.
#include <array>
#include <string>

#include "engine/geometry.h"
#include "game/services/game_item.h"

namespace engine {
class Node;
}  // namespace engine

class PendingRewardNode;

// An event currency that its event keeps itself (the dice of the dice board, the dream dash and the
// journey, the jackpot's free drops). The event adds, from its own folder, how a change reaches it
// and, where the inventory reads the count from the event, how many there are.
struct EventItem {
    GameItem item = kItemShuffle;
    void (*add)(int n) = nullptr;
    // Null: the count is the inventory's stored one.
    int (*count)() = nullptr;
    // The picture of the item's icon while a special state runs (the journey's super dice), or null.
    const char* (*picture)() = nullptr;
};
// Replaces the entry of entry.item.
void addEventItem(const EventItem& entry);
void clearEventItems();
// The entry of id, or null.
const EventItem* eventItem(GameItem id);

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

    // A timed unlimited period (unlimited lives, the timed boosters): its end, as a secondsNow value,
    // and what was bought: the seconds it had to run when time was last added, and the second that
    // was. The phone's clock can be set back; an end further ahead than the time bought then reads as
    // the time bought, and an end beyond what was bought (a damaged value) is logged and read as it.
    struct UnlimitedPeriod {
        std::string endKey;
        std::string boughtKey;
        std::string boughtAtKey;
    };
    // The period of a timed item (7..10, 18).
    static UnlimitedPeriod unlimitedPeriod(int id);
    // The seconds left, 0 once over. A period stored before what was bought was kept is taken as
    // bought now, for at most kLongestUnlimitedSeconds.
    static int periodSecondsLeft(const UnlimitedPeriod& period);
    // Adds seconds to what is left, never to a past end (a negative value takes time off).
    static void addPeriodTime(const UnlimitedPeriod& period, int seconds);
    // More than the game grants in any purchase or reward; only a period stored before what was bought
    // was kept is cut to it.
    static constexpr int kLongestUnlimitedSeconds = 30 * 86400;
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

    // --- icons and reward effects
    // The name id of the item's icon layout; 0 for an item without an icon (11..13, above 42).
    static int iconLayoutId(int id);
    // The amount as the item's label shows it ("X3", "30min", "12,000", "+2,5k", "20%", "+2K"); empty for
    // the items that show no amount (27, 41).
    static std::string amountText(int id, int n);
    // The item's icon with its amount: the plain label or the bitmap label shown, both moved up by dy.
    // -1 gives an empty node; an item without an icon gives null.
    static engine::Node* makeIcon(int id, int n, int labelDy, bool bitmapLabel);
    // The icon in the glowing reward effect with its turning rays; without showLabel the icon's plain
    // label is hidden. Null when the item has no icon or the effect cannot be made.
    static engine::Node* makeRewardEffect(int id, int n, int labelDy, bool showLabel, bool bitmapLabel);
    static engine::Node* makeRewardEffectForItem(int id, int n, int labelDy, bool bitmapLabel);
    // The icon in the plainer band, without rays.
    static engine::Node* makeEffectBand(int id, int n, int labelDy, bool showLabel);
    // Flies the item's icon from start to end (both in parent's space) in 1 s along a curve and credits
    // n of it on landing. The reward is written to the reward journal first, so a flight cut short (its
    // screen closed, the app stopped) still credits it, once.
    static void flyToCounter(int id, engine::Node* parent, int n, engine::Vec2 start, engine::Vec2 end, float scale);
    // The same flight for a reward a screen claimed in the journal earlier (claim holds it): the landing
    // settles that claim, so the reward is journaled once. The claim moves onto the flying icon; with no
    // screen or no icon it is settled at once.
    static void flyClaimedToCounter(int id, engine::Node* parent, int n, engine::Vec2 start, engine::Vec2 end,
                                    float scale, PendingRewardNode* claim);

    // Settings keys, built from the id.
    static std::string countKey(int id);
    static std::string unlimitedEndKey(int id);
};
