/*
 * Builds a level bar for a chosen level, takes one booster's slot from it and checks what that
 * slot draws and what a press costs. Counts and coins go into the settings store before the bar is
 * made, so the first drawing already reflects them. A press then shows up in the fixture's runs
 * list, in the stored count and coins, and in the posted notifications. The fixture's blocked and
 * runAnswer steer whether a press gets through and what the booster answers.
 */
#include "game/inventory/node_booster_slot.h"

#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/level_bar_fixture.h"

using tilecore::testing::LevelBarTest;
using tilecore::testing::PostRecorder;
using tilecore::testing::playedFiles;

namespace {

class BoosterSlotTest : public LevelBarTest {
protected:
    // Overwrites bar_, so a test that makes several bars removes the former one from its parent
    // first. A bar that could not be made gives null, which callers must assert on before they
    // touch the slot.
    NodeBoosterSlot* slotAt(int level, GameItem id) {
        bar_ = makeBar(level);
        return bar_ ? bar_->slot(id) : nullptr;
    }
    // Writes the stored key itself instead of going through ItemInventory::changeCount, so a count
    // can be put in place without a change being made through the inventory.
    static void setCount(GameItem id, int n) { store().setInt(ItemInventory::countKey(id), n); }
    static void setCoins(int n) { store().setInt("goldCount", n); }
    static bool effectShown(NodeBoosterSlot* s) { return s->layoutNode()->getChildByName(name(17)) != nullptr; }
    LayerLevelBar* bar_ = nullptr;
};

TEST_F(BoosterSlotTest, RedrawShowsCountPriceOrInfinity) {
    // Only the label whose flag is set is compared with text, so the locked rows leave it empty.
    struct Case {
        const char* what;
        int level;
        GameItem id;
        int count;
        bool enabled, countShown, priceShown;
        std::string text;  // of the label shown
        // On the rocket's unlock level the count label reads "8" turned by 90 degrees, which looks
        // like an infinity sign; the stored count of 3 is not shown.
        float rotation;
        bool effect;
    } cases[] = {
        {"locked rocket", 20, kItemRocket, 3, false, false, false, "", 0, false},
        {"rocket on its unlock level", 21, kItemRocket, 3, true, true, false, "8", 90, true},
        {"rocket with two", 22, kItemRocket, 2, true, true, false, "2", 0, false},
        {"rocket with none shows its price", 22, kItemRocket, 0, true, false, true, "5,000", 0, false},
        {"shuffle with none, early price", 7, kItemShuffle, 0, true, false, true, "1,500", 0, false},
        {"flash on its unlock level keeps its count", 31, kItemFlash, 3, true, true, false, "3", 0, false},
        {"hint locked", 3, kItemHint, 3, false, false, false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts on a fresh in-memory store, so the count of the row before cannot leak
        // into this one.
        store().useMemory();
        setCount(c.id, c.count);
        NodeBoosterSlot* s = slotAt(c.level, c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->button()->isEnabled(), c.enabled);
        EXPECT_EQ(s->picture()->getOpacity(), c.enabled ? 255 : 128);
        EXPECT_EQ(s->picture()->getColor(), c.enabled ? engine::Color3B::white() : engine::Color3B::grey(200));
        // Visibility is read from the label's parent, because the group around the label is what
        // gets shown or hidden.
        EXPECT_EQ(s->countLabel()->getParent()->isVisible(), c.countShown);
        EXPECT_EQ(s->priceLabel()->getParent()->isVisible(), c.priceShown);
        if (c.countShown) {
            EXPECT_EQ(s->countLabel()->getString(), c.text);
        }
        if (c.priceShown) {
            EXPECT_EQ(s->priceLabel()->getString(), c.text);
        }
        EXPECT_EQ(s->countLabel()->getRotation(), c.rotation);
        EXPECT_EQ(effectShown(s), c.effect);
        bar_->removeFromParent();
    }
}

TEST_F(BoosterSlotTest, ALockedSlotTakesNoPress) {
    NodeBoosterSlot* s = slotAt(20, kItemRocket);
    ASSERT_NE(s, nullptr);
    tapOn(s->button());
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(ItemInventory::count(kItemRocket), 3);
}

TEST_F(BoosterSlotTest, OnItsUnlockLevelTheBoosterIsFree) {
    setCoins(100000);
    NodeBoosterSlot* s = slotAt(21, kItemRocket);
    ASSERT_NE(s, nullptr);
    PostRecorder posts;
    // Three presses, so that a booster that is free for the first use alone would fail here.
    for (int i = 0; i < 3; ++i) tapOn(s->button());
    EXPECT_EQ(runs, (std::vector<int>{kItemRocket, kItemRocket, kItemRocket}));
    // The key must be absent, not merely unchanged: a press that wrote the same count back would
    // fail too.
    EXPECT_FALSE(store().has(ItemInventory::countKey(kItemRocket)));
    EXPECT_EQ(CoinWallet::balance(), 100000);
    EXPECT_TRUE(posts.posts.empty());
    EXPECT_EQ(s->countLabel()->getString(), "8");
}

// Pins the order of payment: an owned booster goes first, then 5,000 coins, then the store is
// asked for. 6000 coins leave 1000, 5000 leave 0, and 4999 are one short, so nothing runs and
// nothing is taken.
TEST_F(BoosterSlotTest, APressPaysWithABoosterThenWithCoinsThenAsksForTheStore) {
    struct Case {
        const char* what;
        int count, coins;
        bool runs;
        int countAfter, coinsAfter;
        std::vector<std::string> posts;
    } cases[] = {
        {"one booster is taken", 2, 100, true, 1, 100, {"booster_count_change"}},
        {"no booster: exactly the price", 0, 6000, true, 0, 1000, {"gold_count_change"}},
        {"no booster, the price exactly", 0, 5000, true, 0, 0, {"gold_count_change"}},
        {"no booster, too few coins", 0, 4999, false, 0, 4999, {"show_coins_store"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        // Sounds and runs gathered by an earlier row would otherwise be counted for this one.
        engine::AudioEngine::clear();
        runs.clear();
        setCount(kItemRocket, c.count);
        setCoins(c.coins);
        NodeBoosterSlot* s = slotAt(40, kItemRocket);
        ASSERT_NE(s, nullptr);
        // Created after the store is filled and the bar is made, so it holds just the posts of the
        // press.
        PostRecorder posts;
        tapOn(s->button());
        EXPECT_EQ(runs.size(), c.runs ? 1u : 0u);
        EXPECT_EQ(ItemInventory::count(kItemRocket), c.countAfter);
        EXPECT_EQ(CoinWallet::balance(), c.coinsAfter);
        EXPECT_EQ(posts.posts, c.posts);
        const bool refused = !c.runs;
        // Compared both ways: a refused press plays exactly this one sound, and a paid press must
        // not leave that same list.
        EXPECT_EQ(playedFiles() == std::vector<std::string>{"light/aad_far_if.ogg"}, refused);
        bar_->removeFromParent();
    }
}

TEST_F(BoosterSlotTest, TheFlashSlotIsGreyedOnceUsedUntilTheBarIsMadeAgain) {
    NodeBoosterSlot* s = slotAt(40, kItemFlash);
    ASSERT_NE(s, nullptr);
    tapOn(s->button());
    EXPECT_EQ(runs, std::vector<int>{kItemFlash});
    EXPECT_EQ(ItemInventory::count(kItemFlash), 2);
    // The slot is spent for this level although two flashes are still owned, so its state does not
    // follow from the count.
    EXPECT_FALSE(s->isEnabledForLevel());
    EXPECT_FALSE(s->button()->isEnabled());
    EXPECT_EQ(s->picture()->getOpacity(), 128);
    // A change of the counts redraws it greyed still.
    ItemInventory::changeCount(kItemFlash, 1);
    EXPECT_FALSE(s->button()->isEnabled());
    tapOn(s->button());
    EXPECT_EQ(runs.size(), 1u);
    bar_->removeFromParent();

    NodeBoosterSlot* again = slotAt(40, kItemFlash);
    ASSERT_NE(again, nullptr);
    // Being used up belongs to the bar that was made, not to the store, so a new bar starts with
    // the slot enabled.
    EXPECT_TRUE(again->button()->isEnabled());
}

TEST_F(BoosterSlotTest, NoPressActsOnceTheLevelHasEndedOrWhileInputIsBlocked) {
    for (bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "level ended" : "input blocked");
        store().useMemory();
        runs.clear();
        // The two obstacles are set at different times: blocked before the bar exists, the level's
        // end on the finished bar.
        blocked = !ended;
        NodeBoosterSlot* s = slotAt(40, kItemHint);
        ASSERT_NE(s, nullptr);
        if (ended) bar_->setLevelEnded();
        PostRecorder posts;
        tapOn(s->button());
        EXPECT_TRUE(runs.empty());
        // No count is stored in this test; 3 is what the inventory answers without one.
        EXPECT_EQ(ItemInventory::count(kItemHint), 3);
        EXPECT_TRUE(posts.posts.empty());
        bar_->removeFromParent();
    }
    // The last pass leaves blocked set, so it is put back here.
    blocked = false;
}

TEST_F(BoosterSlotTest, ABoosterThatCannotActIsNotPaidFor) {
    runAnswer = false;
    setCount(kItemHint, 0);
    setCoins(10000);
    NodeBoosterSlot* s = slotAt(40, kItemHint);
    ASSERT_NE(s, nullptr);
    tapOn(s->button());
    // The booster was tried once and answered false. With none owned, the price would have come
    // out of the coins, so the unchanged 10000 shows that payment depends on the answer.
    EXPECT_EQ(runs, std::vector<int>{kItemHint});
    EXPECT_EQ(CoinWallet::balance(), 10000);

    // Without a play layer nothing runs and nothing is taken.
    NodeBoosterSlot::resetStatics();
    // A precondition for what follows: a live game layer would give use() something to run the
    // booster on.
    ASSERT_EQ(LayerMahjongGame::instance, nullptr);
    setCount(kItemHint, 2);
    EXPECT_FALSE(s->use());
    EXPECT_EQ(ItemInventory::count(kItemHint), 2);
}

TEST_F(BoosterSlotTest, APressLooksPressedAndACancelRestoresIt) {
    NodeBoosterSlot* s = slotAt(40, kItemHint);
    ASSERT_NE(s, nullptr);
    engine::Button* b = s->button();
    // The touch is sent in halves, since a whole tap would be over before the pressed look could
    // be read.
    engine::Director::instance().touchBegan(b->worldPosition());
    EXPECT_FLOAT_EQ(b->getScale(), 0.9f);
    EXPECT_EQ(b->getColor(), engine::Color3B::grey(180));
    engine::Director::instance().touchCancelled(b->worldPosition());
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(b->getColor(), engine::Color3B::white());
    EXPECT_TRUE(runs.empty());
}

}  // namespace
