/*
 * Covers the coin balance, the burst of flying coins and the on-screen counter. The balance is one
 * stored number, and its changes are announced by "gold_count_change", which the recorders here
 * and the counter follow. A burst pays in parts as its coins land, so the tests move time forward
 * and watch the steps. The counter redraws on the same post, and its button asks for the store by
 * a post of its own.
 */
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;
using tilecore::testing::PostRecorder;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Records how the balance moves with every "gold_count_change".
class BalanceSteps {
public:
    // The balance is read before the observer is added, so the first step is measured from the
    // state at construction. An add of 0 is recorded as a step of 0.
    BalanceSteps() : last_(CoinWallet::balance()) {
        engine::NotificationCenter::instance().addObserver(this, "gold_count_change", [this](engine::Object*) {
            int now = CoinWallet::balance();
            steps.push_back(now - last_);
            last_ = now;
        });
    }
    // The callback holds this object's address, so it must be removed before the object dies.
    ~BalanceSteps() { engine::NotificationCenter::instance().removeAllObservers(this); }
    std::vector<int> steps;

private:
    int last_;
};

class CoinWalletTest : public EngineTest {
protected:
    // The coins of a burst: the children of parent drawn at z 11.
    static std::vector<engine::Node*> coins(engine::Node* parent) {
        std::vector<engine::Node*> out;
        for (engine::Node* n : parent->getChildren())
            if (n->getLocalZOrder() == 11) out.push_back(n);
        return out;
    }
};

TEST_F(CoinWalletTest, BalanceStartsAt5000AndNeverGoesNegative) {
    // Nothing has been stored yet: 5000 is the starting balance.
    EXPECT_EQ(CoinWallet::balance(), 5000);
    PostRecorder recorder;
    CoinWallet::add(-6000);
    // The default of -1 proves that 0 was really written; the loss beyond the 5000 held is
    // dropped.
    EXPECT_EQ(store().getInt("goldCount", -1), 0);
    CoinWallet::add(0);
    EXPECT_EQ(recorder.posts, (std::vector<std::string>{"gold_count_change", "gold_count_change"}));
    store().setInt("goldCount", -40);
    EXPECT_EQ(CoinWallet::balance(), 0);
    CoinWallet::add(2147483647);
    // The balance is already at the largest int, so this add must stop there instead of wrapping
    // to a negative number.
    CoinWallet::add(10);
    EXPECT_EQ(CoinWallet::balance(), 2147483647);
}

TEST_F(CoinWalletTest, CoinsLostToTheFullBalanceAreLogged) {
    // In the first row 2147483637 has room for 10 of 25 coins, so 15 are lost. An add of 47 to
    // 2147483600 fits exactly and must stay silent, and so must a spend, even one cut off at 0.
    struct Case {
        int held;
        int n;
        int after;
        const char* lost;  // the warning's words, or none
    } cases[] = {
        {2147483637, 25, 2147483647, "15 of 25 coins won are lost"},
        {2147483647, 1, 2147483647, "1 of 1 coins won are lost"},
        {2147483647, 2147483647, 2147483647, "2147483647 of 2147483647 coins won are lost"},
        {2147483600, 47, 2147483647, nullptr},
        {2147483647, -5, 2147483642, nullptr},
        {100, -500, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        engine::Log::clearHistory();
        store().setInt("goldCount", c.held);
        CoinWallet::add(c.n);
        EXPECT_EQ(CoinWallet::balance(), c.after);
        // The general words are counted first, so one warning with the right numbers cannot hide a
        // second with others.
        EXPECT_EQ(tilecore::testing::warningsAbout("coins won are lost"), c.lost ? 1 : 0);
        if (c.lost) {
            EXPECT_EQ(tilecore::testing::warningsAbout(c.lost), 1);
        }
    }
}

TEST_F(CoinWalletTest, BurstCreditsATwelfthPerCoinThenTheRest) {
    // Each of the 12 coins brings amount / 12 rounded down, and a thirteenth step the rest: 1000
    // gives 12 * 83 = 996, then 4. Below 12 everything comes with the last step, and all 13 steps
    // are posted even for 0.
    struct Case {
        int amount;
        std::vector<int> steps;
    } cases[] = {
        {1000, {83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 4}},
        {11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {24, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        store().useMemory();
        engine::AudioEngine::clear();
        // Made after the store is emptied, so that it starts from 5000.
        BalanceSteps balance;
        CoinWallet::flyCoins(scene(), {100, 100}, {600, 1200}, c.amount);
        EXPECT_EQ(coins(scene()).size(), 12u);
        advance(3.0);
        EXPECT_EQ(balance.steps, c.steps);
        EXPECT_EQ(CoinWallet::balance(), 5000 + c.amount);
        // Two sounds for the whole burst, not one for each coin.
        EXPECT_EQ(playedFiles(), (std::vector<std::string>{"light/aad_sol_cladssify.ogg", "light/aad_tea_bury.ogg"}));
        EXPECT_TRUE(coins(scene()).empty());
        EXPECT_EQ(scene()->getChildrenCount(), 0u);
        // Once the burst has been paid out, the journal must hold no open entry for it.
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
}

TEST_F(CoinWalletTest, CoinsFlyHiddenAtFirstAndLandOnTheTarget) {
    const engine::Vec2 from{100, 100}, to{600, 1200};
    CoinWallet::flyCoins(scene(), from, to, 1000);
    // The references keep the coins alive after they leave the scene, so their last position can
    // still be read.
    std::vector<engine::Ref<engine::Node>> flying;
    for (engine::Node* coin : coins(scene())) {
        flying.push_back(coin);
        EXPECT_FALSE(coin->isVisible());
        EXPECT_EQ(coin->getPosition(), from);
        EXPECT_GE(coin->getRotation(), 0);
        EXPECT_LT(coin->getRotation(), 360);
    }
    ASSERT_EQ(flying.size(), 12u);
    frame();
    for (auto& coin : flying) EXPECT_TRUE(coin->isVisible());

    // Nothing lands before its 1.5 s flight is over; the last coin leaves at most 0.44 + 0.04 s late.
    advance(1.45);
    EXPECT_EQ(CoinWallet::balance(), 5000);
    advance(0.1);
    // At least one coin has landed by now, and 5000 + 83 = 5083.
    EXPECT_GE(CoinWallet::balance(), 5083);
    advance(0.5);
    // All twelve are in after about 2.05 s, as the last one lands by 1.5 + 0.48 = 1.98 s. The
    // remaining 4 coins are still due.
    EXPECT_EQ(CoinWallet::balance(), 5000 + 12 * 83);
    for (auto& coin : flying) {
        EXPECT_EQ(coin->getParent(), nullptr);
        EXPECT_NEAR(coin->getPositionX(), to.x, 0.01);
        EXPECT_NEAR(coin->getPositionY(), to.y, 0.01);
    }
    advance(0.2);
    EXPECT_EQ(CoinWallet::balance(), 6000);
}

TEST_F(CoinWalletTest, BurstWithoutAScreenCreditsAtOnce) {
    // With no parent to fly in, the whole amount is paid inside the call.
    CoinWallet::flyCoins(nullptr, {}, {}, 300);
    EXPECT_EQ(CoinWallet::balance(), 5300);
    // A negative burst is no way of spending: the balance stays as it is.
    CoinWallet::flyCoins(scene(), {}, {10, 10}, -50);
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), 5300);
}

// The scene owns the loaded counter node, so root_ is a plain pointer. It is placed before
// attach(), which works out the world position where coins land.
class CoinCounterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = engine::Layout::loadNode(getNameTableString(94));
        ASSERT_NE(root_, nullptr);
        root_->setPosition(500, 1200);
        scene()->addChild(root_);
    }
    engine::Button* button() const { return engine::Layout::child<engine::Button>(root_, getNameTableString(95)); }
    std::string shown() const { return button()->getTitleRenderer()->getString(); }
    engine::Node* root_ = nullptr;
};

TEST_F(CoinCounterTest, ShowsTheBalanceAndFollowsIt) {
    CoinWallet* counter = CoinWallet::create();
    // The counter object goes under the scene, apart from the node whose text it sets, so the text
    // can still be read after the counter has been removed.
    ASSERT_TRUE(counter->attach(root_, scene()));
    EXPECT_EQ(counter->getParent(), scene());
    EXPECT_EQ(shown(), "5,000");
    EXPECT_EQ(CoinWallet::endPos, root_->convertToWorldSpace({-84, 0}));
    CoinWallet::add(1234567 - 5000);
    EXPECT_EQ(shown(), "1,234,567");
    CoinWallet::add(-2000000);
    EXPECT_EQ(shown(), "0");

    // The counter's timeline is held at its first frame: nothing in the counter moves.
    std::vector<float> scales;
    for (engine::Node* n : root_->getChildren()) scales.push_back(n->getScale());
    advance(20.0 / 60.0);
    std::vector<float> later;
    for (engine::Node* n : root_->getChildren()) later.push_back(n->getScale());
    EXPECT_EQ(later, scales);

    counter->removeFromParent();
    frame();  // the release pool lets go of the counter
    CoinWallet::add(5);
    // The text keeps its old value because the counter stopped listening; an observer left behind
    // would have shown 5.
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(engine::NotificationCenter::instance().observerCount("gold_count_change"), 0u);
}

TEST_F(CoinCounterTest, StoreButtonAsksForTheCoinStore) {
    CoinWallet* counter = CoinWallet::create();
    ASSERT_TRUE(counter->attach(root_, scene()));
    PostRecorder recorder;
    engine::Button* b = button();
    engine::Director::instance().touchBegan(b->worldPosition());
    EXPECT_FLOAT_EQ(b->getScale(), 0.9f);
    // Pressing only shrinks the button; the post waits for the release.
    EXPECT_TRUE(recorder.posts.empty());
    engine::Director::instance().touchEnded(b->worldPosition());
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(b->getColor(), engine::Color3B::white());
    EXPECT_EQ(recorder.posts, std::vector<std::string>{"show_coins_store"});

    // Released outside: no store.
    engine::Director::instance().touchBegan(b->worldPosition());
    engine::Director::instance().touchEnded({5, 5});
    EXPECT_EQ(recorder.posts.size(), 1u);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
}

TEST_F(CoinCounterTest, CountsUpWhileABurstLands) {
    CoinWallet* counter = CoinWallet::create();
    ASSERT_TRUE(counter->attach(root_, scene()));
    // The landing point is kept in world coordinates, while the flight runs in those of the scene,
    // so it is converted first.
    CoinWallet::flyCoins(scene(), {360, 300}, scene()->convertToNodeSpace(CoinWallet::endPos), 120);
    // Coins land between 1.5 s and 1.98 s, so at 1.7 s the burst is only partly paid, in steps of
    // 120 / 12 = 10.
    advance(1.7);
    int mid = CoinWallet::balance();
    EXPECT_GT(mid, 5000);
    EXPECT_LT(mid, 5120);
    const std::string digits = std::to_string(mid);
    // Puts the comma after the first digit, which holds while the balance has four digits.
    EXPECT_EQ(shown(), digits.substr(0, 1).append(",").append(digits.substr(1)));
    advance(1.0);
    EXPECT_EQ(shown(), "5,120");
}

TEST_F(CoinCounterTest, ANodeWithoutTheCounterChildrenIsRefused) {
    // The layout lookup is made lenient, so that a missing child ends in a false from attach().
    engine::Layout::setStrict(false);
    CoinWallet* counter = CoinWallet::create();
    EXPECT_FALSE(counter->attach(engine::Node::create(), scene()));
    EXPECT_FALSE(counter->attach(nullptr, scene()));
    EXPECT_EQ(counter->getParent(), nullptr);
}

}  // namespace
