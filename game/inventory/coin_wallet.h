#pragma once
// The coin balance ("goldCount"), the counter node that shows it, and the burst of coins that flies won
// coins to the counter and credits them as they land.
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"

class PendingRewardNode;

class CoinWallet : public engine::Node {
public:
    static constexpr int kStartBalance = 5000;
    static constexpr int kBurstCoins = 12;
    // Seconds a coin of the burst flies.
    static constexpr float kFlightSeconds = 1.5f;

    // max(0, balance + n) to "goldCount", then "gold_count_change" (also when nothing changed). The
    // balance stops at the largest int; coins lost to that cap are logged.
    static void add(int n);
    // Never negative; a stored balance that is not a valid count is read in range with a warning.
    static int balance();
    // The world point to which won coins fly: set by the counter attached last.
    static engine::Vec2 endPos;

    // Flies twelve coins from from to to (both in parent's space) and credits amount as they land: a
    // twelfth each, the rest by a last step. The amount is written to the reward journal first, so that
    // a burst cut short (its screen closed, the app stopped) still credits all of it, once.
    static void flyCoins(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int amount);
    // The same burst for coins a screen claimed in the journal earlier: the coins credit that claim
    // (what it still holds), so the amount is journaled once. The claim moves under parent; without a
    // parent it is credited at once.
    static void flyClaimedCoins(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, PendingRewardNode* claim);

    static CoinWallet* create() { return engine::makeObject<CoinWallet>(); }
    bool init() override;
    ~CoinWallet() override;
    void setup() {}
    // Binds the counter to its layout node (from the coin counter layout) and adds it under parent.
    // False when the node lacks the counter's children.
    bool attach(engine::Node* root, engine::Node* parent);
    // Redraws the balance label.
    void refresh();

private:
    // The burst of what owner's entry holds; owner is a child of parent.
    static void burst(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, PendingRewardNode* owner);

    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Text> label_;
};
