// The two ticket games' start layers as a player meets them: shown by the map's chain, played and closed
// by taps, the magic pair's finish of a won level with its rewards, and what a kill between the last
// match and the finish leaves.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/chest_reward_popup.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/item_magic_pair_card.h"
#include "game/minigames/layer_magic_pair_board.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/puzzle/level_store.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::openEventWindow;
using tilecore::testing::PostCounter;
using tilecore::testing::press;

using M = LayerMagicPairStart;
using R = LayerMonkeyRunStart;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

// A start layer whose play hands over to a screen of its own, as the board takes over from the magic
// pair's.
class HandingOverStart : public LayerMagicPairStart {
public:
    static HandingOverStart* create() { return engine::makeObject<HandingOverStart>(); }

protected:
    // Returning true tells the layer that another screen takes over, so it goes away without
    // posting check_show_layer. The child's name lets a test see when the call came.
    bool handOver(engine::Node* parent) override {
        parent->addChild(engine::Node::create(), 0, "nextScreen");
        return true;
    }
};

class TicketGameStartTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openEventWindow<M>(3600);
        // The wallet is emptied so that tests can compare the balance with a reward's plain
        // amount, such as 3000.
        CoinWallet::add(-CoinWallet::balance());
    }
    // The layer opened as the icon opens it, past its opening frames.
    M* openMagicPair() {
        auto* layer = dynamic_cast<M*>(openMagicPairStart(scene()));
        // This half second counts in the timings of the tests: a further advance(1.1) stands at
        // 1.6 s after the layer was made.
        advance(0.5);
        return layer;
    }
    R* openRunGame() {
        auto* layer = dynamic_cast<R*>(openMonkeyRunStart(scene()));
        advance(0.5);
        return layer;
    }
    static std::string text(engine::Text* t) { return t ? t->getString() : "<none>"; }
    // A missing timeline gives -1, which matches neither the lit frame 40 nor the unlit frame 0,
    // so it shows up as a failed check and not as a crash.
    static int frameOf(engine::Timeline* t) { return t ? t->getCurrentFrame() : -1; }
    // Nodes light from the front without gaps, and every second level has a reward node. With
    // seven levels done, level nodes 0 to 6 and reward nodes 0 to 2 stand at frame 40 and the rest
    // at 0.
    static void expectPath(const TicketGameStartLayer* layer, int litLevels, int litRewards) {
        for (int k = 0; k < TicketGameStartLayer::kLevelNodes; ++k)
            EXPECT_EQ(frameOf(layer->levelTimeline(k)), k < litLevels ? 40 : 0) << "level node " << k;
        for (int j = 0; j < TicketGameStartLayer::kRewardNodes; ++j)
            EXPECT_EQ(frameOf(layer->rewardTimeline(j)), j < litRewards ? 40 : 0) << "reward node " << j;
    }
    // The magic pair's last match of level won, with the draws of the reward items fixed by seed.
    static void winLevel(int won, uint32_t seed = 7) {
        // storeLevelWon takes no argument, so the level has to be in the store before the call.
        store().setInt(M::kLevelKey, won);
        // Seeding comes directly before storeLevelWon because the reward items are drawn in there;
        // a draw in between would change the outcome.
        engine::Random::seed(seed);
        M::storeLevelWon();
    }
    static int itemCount(GameItem item) { return ItemInventory::count(item); }
    // The main map entered after a win at level, running only the chain's steps given.
    MainMapScene* enterMap(int level, std::initializer_list<int> steps) {
        // The steps and the level have to be set before the map runs, as its chain goes through
        // them while the scene is being entered and advanced.
        tilecore::testing::keepOnlyChainSteps(steps);
        LevelStore::setCurrentLevel(level);
        MainMapScene* map = tilecore::testing::runMap(1, &kept_);
        advance(1.0);
        return map;
    }
    // Handed to runMap by address. A Ref in here shares ownership of its map, so the raw pointer
    // that enterMap returns stays valid for as long as the fixture holds the Ref.
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the magic pair

TEST_F(TicketGameStartTest, TheChainAtLevelThirtyOneShowsTheStartLayerOnce) {
    openEventWindow<M>(M::kWindowSeconds);
    MainMapScene* map = enterMap(31, {M::kChainStep});
    ASSERT_NE(map, nullptr);
    auto* layer = map->getChildByName<M>(nameOf(kMagicPairStartNameId));
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(store().getInt(M::kShownKey, 0), 0) << "marked shown";
    // Nothing stored a ticket count in this test: a fresh store starts the player with 30, just
    // enough for the first level.
    EXPECT_EQ(text(layer->ticketLabel()), "30");
    EXPECT_EQ(text(layer->costLabel()), "Cost: 30");
    EXPECT_FALSE(layer->shortLabel()->isVisible());
    EXPECT_FLOAT_EQ(layer->bar()->getPercent(), 5);
    expectPath(layer, 0, 0);
    EXPECT_EQ(openMagicPairStart(map), layer) << "the icon finds the open one";

    // The counter has to exist before the press, or it would miss the post that the close makes
    // and that lets the map's chain go on.
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(layer->closeButton()));
    advance(0.5);
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(map->getChildByName(nameOf(kMagicPairStartNameId)), nullptr);
}

TEST_F(TicketGameStartTest, PlayTakesTheTicketsAtThePressAndHandsOverThreeSecondsLater) {
    M* layer = openMagicPair();
    ASSERT_NE(layer, nullptr);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(layer->playButton()));
    // The price of 30 leaves at the press, and the level is noted as paid in the same step. A game
    // killed before the board appears can then be played without paying twice.
    EXPECT_EQ(M::tickets(), 0);
    EXPECT_EQ(M::paidLevel(), 1);
    EXPECT_TRUE(layer->isOpening());
    EXPECT_EQ(layer->curtain()->getCurrentAnimationName(), "idle");
    // The results of these two presses are not checked on purpose. What counts is that, during the
    // opening, neither closes the layer nor takes tickets again.
    press(layer->closeButton());
    press(layer->playButton());
    advance(2.05);
    EXPECT_EQ(layer->curtain()->getCurrentAnimationName(), "open");
    EXPECT_EQ(M::tickets(), 0) << "a second press takes nothing";
    // The clock stands at 2.05 + 0.9 = 2.95 s, just short of the hand-over at 3 s, so the start
    // layer must still be there. The next half second goes past it.
    advance(0.9);
    EXPECT_NE(scene()->getChildByName(nameOf(kMagicPairStartNameId)), nullptr);
    advance(0.5);
    EXPECT_EQ(scene()->getChildByName(nameOf(kMagicPairStartNameId)), nullptr);
    EXPECT_NE(scene()->getChildByName(nameOf(kMagicPairBoardNameId)), nullptr);
    // A post here would let the chain open its next layer on top of the board.
    EXPECT_EQ(checks.count, 0) << "the board takes over";
}

// From the chain's start layer through a board won by taps back to a start layer that lights level 1.
TEST_F(TicketGameStartTest, AWonBoardComesBackToTheStartLayersFinish) {
    openEventWindow<M>(M::kWindowSeconds);
    MainMapScene* map = enterMap(31, {M::kChainStep});
    ASSERT_NE(map, nullptr);
    auto* start = map->getChildByName<M>(nameOf(kMagicPairStartNameId));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(press(start->playButton()));
    advance(3.5);
    auto* board = map->getChildByName<LayerMagicPairBoard>(nameOf(kMagicPairBoardNameId));
    ASSERT_NE(board, nullptr);
    // The board leaves the scene by itself after the win; this reference keeps the object alive
    // while the test still uses the raw pointer.
    const engine::Ref<LayerMagicPairBoard> keep(board);
    advance(1.1);
    // Every pair matched at the first try, by the faces the cards carry.
    for (int guard = 0; guard < 20 && !board->cards().empty(); ++guard) {
        const auto& cards = board->cards();
        // Both cards are picked before any press, because cards() is returned by reference and
        // shrinks when a pair matches. Index 0 is therefore an unmatched card in each round, and
        // its partner lies somewhere after it.
        ItemMagicPairCard* a = cards[0].get();
        ItemMagicPairCard* b = nullptr;
        for (std::size_t j = 1; j < cards.size() && !b; ++j)
            if (cards[j]->face() == a->face()) b = cards[j].get();
        ASSERT_NE(b, nullptr);
        press(a->button());
        press(b->button());
        // The pair has to be checked and removed before the next round reads the list. The guard
        // of 20 rounds ends the loop if a match should fail to remove its cards.
        advance(LayerMagicPairBoard::kCheckSeconds + LayerMagicPairBoard::kMatchSeconds + 0.05);
    }
    ASSERT_TRUE(board->isWon());
    advance(LayerMagicPairBoard::kWinWaitSeconds + LayerMagicPairBoard::kCloseSeconds + 0.1);
    // This is a new layer, as the first one went away at the hand-over. It opens with the bar
    // still at level 1's 5 percent and moves it to 13 while the finish runs.
    auto* again = map->getChildByName<M>(nameOf(kMagicPairStartNameId));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->finishedLevel(), 1);
    EXPECT_FLOAT_EQ(again->bar()->getPercent(), 5);
    advance(1.6);
    EXPECT_FLOAT_EQ(again->bar()->getPercent(), 13);
    EXPECT_EQ(frameOf(again->levelTimeline(0)), 40);
    EXPECT_EQ(M::level(), 2);
    EXPECT_EQ(text(again->costLabel()), "Cost: 32");
}

TEST_F(TicketGameStartTest, AHandOverPostsNothingAndAClosePostsOnce) {
    HandingOverStart* layer = HandingOverStart::create();
    ASSERT_NE(layer, nullptr);
    // The layer is added by hand, so the test gives it the name that the lookup below uses.
    scene()->addChild(layer, 0, nameOf(kMagicPairStartNameId));
    advance(0.5);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(layer->playButton()));
    // The two steps close in on the 3 s from both sides: nothing has been handed over at 2.9 s,
    // and the next screen is there at 3.05 s.
    advance(2.9);
    EXPECT_EQ(scene()->getChildByName("nextScreen"), nullptr);
    advance(0.15);
    EXPECT_NE(scene()->getChildByName("nextScreen"), nullptr) << "the next screen comes 3 s after the press";
    advance(0.5);
    EXPECT_EQ(scene()->getChildByName(nameOf(kMagicPairStartNameId)), nullptr);
    EXPECT_EQ(checks.count, 0);
}

// Short tickets take nothing and start no play (the shop opens); a level paid before a kill plays free.
TEST_F(TicketGameStartTest, ShortTicketsStartNoPlayUnlessTheLevelIsPaid) {
    // The first case is one ticket short of the price of 30. The second has no tickets at all, but
    // level 1 is already paid and so it plays.
    struct Case {
        int tickets;
        int paidLevel;
        bool plays;
    } cases[] = {{29, 0, false}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paidLevel);
        store().setInt(M::kTicketKey, c.tickets);
        store().setInt(M::kPaidLevelKey, c.paidLevel);
        M* layer = openMagicPair();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->shortLabel()->isVisible(), !c.plays) << "a paid level's tickets are not short";
        ASSERT_TRUE(press(layer->playButton()));
        EXPECT_EQ(layer->isOpening(), c.plays);
        // The count stays as it was in both cases: a short count is not spent, and a paid level
        // costs nothing more.
        EXPECT_EQ(M::tickets(), c.tickets);
        EXPECT_EQ(M::paidLevel(), c.paidLevel);
        advance(4.0);
        EXPECT_EQ(scene()->getChildByName(nameOf(kMagicPairStartNameId)) != nullptr, !c.plays);
        EXPECT_EQ(scene()->getChildByName(nameOf(kMagicPairBoardNameId)) != nullptr, c.plays);
        // Whichever screen is left has to go before the next case, since opening the start layer
        // while one is in the scene returns the old one.
        if (auto* board = scene()->getChildByName(nameOf(kMagicPairBoardNameId))) board->removeFromParent();
        if (auto* open = scene()->getChildByName(nameOf(kMagicPairStartNameId))) open->removeFromParent();
    }
}

TEST_F(TicketGameStartTest, TheCountdownKeepsItsDaysAndAStoredLevelReadsClamped) {
    // The stored level is held between 1 and 8: 0 reads as level 1 with nothing lit, and 12 reads
    // as level 8 with seven nodes lit. For the countdown, 90000 s is one day of 86400 s plus 3600
    // s, hence 1d 01:00:00, and an end already past shows zeros.
    struct Case {
        int secondsLeft;
        int storedLevel;
        const char* countdown;
        const char* cost;
        int lit;
        float bar;
    } cases[] = {
        {90000, 0, "1d 01:00:00", "Cost: 30", 0, 5},
        {43200, 12, "12:00:00", "Cost: 38", 7, 89},
        {-5, 5, "00:00:00", "Cost: 36", 4, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedLevel);
        openEventWindow<M>(c.secondsLeft);
        store().setInt(M::kLevelKey, c.storedLevel);
        M* layer = openMagicPair();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(text(layer->countdownLabel()), c.countdown);
        EXPECT_EQ(text(layer->costLabel()), c.cost);
        EXPECT_FLOAT_EQ(layer->bar()->getPercent(), c.bar);
        // Integer division gives the lit reward nodes: 7 / 2 = 3 and 4 / 2 = 2.
        expectPath(layer, c.lit, c.lit / 2);
        layer->removeFromParent();
    }
}

// Each won level's finish: the node lights, the bar moves, a reward level pays its items once.
TEST_F(TicketGameStartTest, EachFinishedLevelMovesTheBarAndPaysItsRewardOnce) {
    // A level without a reward moves the bar once, as level 1 does from 5 to 13. A reward level
    // moves it in two parts: level 2 goes from 13 to the reward at 22, and on to 30 after the
    // popup.
    struct Case {
        int won;
        float barAfterMove;
        float barAtEnd;
        int coins;
    } cases[] = {
        {1, 13, 13, 0}, {2, 22, 30, 3000}, {3, 38, 38, 0}, {4, 48, 55, 5000}, {6, 73, 80, 7500}, {7, 89, 89, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        CoinWallet::add(-CoinWallet::balance());
        winLevel(c.won);
        // Coins and item are one journal entry each, so a reward level leaves two. They are
        // entered when the level is won but not yet credited, which is why the item count below
        // can still be read as the amount before.
        EXPECT_EQ(RewardJournal::pendingEntries(), c.coins ? 2 : 0) << "claimed with the last match";
        const std::vector<M::StoredReward> rewards = M::storedRewards();
        ASSERT_EQ(rewards.size(), c.coins ? 2u : 0u);
        const int itemBefore = c.coins ? itemCount(rewards[1].reward.item) : 0;
        M* layer = openMagicPair();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->isFinishing());
        EXPECT_EQ(layer->finishedLevel(), c.won);
        // The mark is cleared as soon as the layer opens, so opening it again cannot run the same
        // finish twice.
        EXPECT_EQ(M::wonLevel(), 0) << "the finish runs once";
        EXPECT_FALSE(layer->playButton()->isEnabled());
        // levelPercents is indexed from 0, so won - 1 is the place of the level just won, where
        // the bar starts its move.
        EXPECT_FLOAT_EQ(layer->bar()->getPercent(), static_cast<float>(M::levelPercents[static_cast<std::size_t>(c.won - 1)]));
        advance(1.1);  // 1.6 s from the making: the bar has moved
        EXPECT_FLOAT_EQ(layer->bar()->getPercent(), c.barAfterMove);
        EXPECT_EQ(frameOf(layer->levelTimeline(c.won - 1)), 40);
        advance(0.5);
        int popups = 0;
        // The popup is a child of the scene and not of the start layer, so the search goes through
        // the scene's children.
        for (engine::Node* n : scene()->getChildren()) {
            auto* popup = dynamic_cast<ChestRewardPopup*>(n);
            if (!popup) continue;
            ++popups;
            ASSERT_EQ(popup->getRewardCount(), 2);
            EXPECT_EQ(popup->getReward(0).item, kItemCoins);
            EXPECT_EQ(popup->getReward(0).count, c.coins);
            EXPECT_EQ(popup->getReward(1).item, rewards[1].reward.item);
        }
        EXPECT_EQ(popups, c.coins ? 1 : 0);
        // Long enough for the popup to run its course, the rewards to be credited and the bar to
        // make its second move.
        advance(7.0);
        EXPECT_FALSE(layer->isFinishing());
        EXPECT_TRUE(layer->playButton()->isEnabled());
        EXPECT_FLOAT_EQ(layer->bar()->getPercent(), c.barAtEnd);
        EXPECT_EQ(CoinWallet::balance(), c.coins);
        if (c.coins) {
            // The amount is compared with the stored draw, so the check holds whichever item the
            // seed gave.
            EXPECT_EQ(itemCount(rewards[1].reward.item), itemBefore + rewards[1].reward.count);
        }
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        expectPath(layer, c.won, c.won / 2);
        layer->removeFromParent();
        advance(1.0);
    }
}

TEST_F(TicketGameStartTest, TheRewardItemIsDrawnWithTheLastMatch) {
    std::vector<int> seen(6, 0);
    // Level 2 draws its item from 0 and 1, and level 8 draws its last one from 2 to 5. The seeds
    // are fixed, so each run sees the same forty draws, and both items of level 2 have to turn up
    // among them.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::seed(seed);
        const auto two = M::drawLevelRewards(2);
        ASSERT_EQ(two.size(), 2u);
        ++seen[static_cast<std::size_t>(two[1].item)];
        const auto eight = M::drawLevelRewards(8);
        ASSERT_EQ(eight.size(), 3u);
        EXPECT_EQ(eight[0], (M::LevelReward{kItemCoins, 10000}));
        EXPECT_EQ(eight[1], (M::LevelReward{kItemPreLevel4, 1}));
        EXPECT_GE(static_cast<int>(eight[2].item), 2);
        EXPECT_LE(static_cast<int>(eight[2].item), 5);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    // Levels 4 and 6 have fixed lists, so they need no seed, and a level without a reward gives an
    // empty list.
    EXPECT_EQ(M::drawLevelRewards(4), (std::vector<M::LevelReward>{{kItemCoins, 5000}, {kItemPreLevel5, 2}}));
    EXPECT_EQ(M::drawLevelRewards(6), (std::vector<M::LevelReward>{{kItemCoins, 7500}, {kItemRocket, 1}}));
    EXPECT_TRUE(M::drawLevelRewards(3).empty());
}

TEST_F(TicketGameStartTest, TheLastLevelFillsTheBarOpensTheRestartAndLightsLevelOne) {
    winLevel(8);
    const std::vector<M::StoredReward> rewards = M::storedRewards();
    ASSERT_EQ(rewards.size(), 3u);
    // Opened without the helper, so the clock starts at the making and the steps below add up from
    // 0 s.
    auto* layer = dynamic_cast<M*>(openMagicPairStart(scene()));
    ASSERT_NE(layer, nullptr);
    // At the start of the finish only the levels before the won one are lit: 8 - 1 = 7 level nodes
    // and 7 / 2 = 3 reward nodes.
    expectPath(layer, 7, 3);
    advance(1.6);
    EXPECT_FLOAT_EQ(layer->bar()->getPercent(), 100);
    advance(0.5);
    PositionedRewardPopup* popup = nullptr;
    for (engine::Node* n : scene()->getChildren())
        if (auto* p = dynamic_cast<PositionedRewardPopup*>(n)) popup = p;
    // The last level shows its three rewards in a PositionedRewardPopup, where the earlier reward
    // levels use a ChestRewardPopup.
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getRewardCount(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(popup->getReward(k).item, rewards[static_cast<std::size_t>(k)].reward.item);
    EXPECT_TRUE(layer->isFinishing());
    // At 7.5 s the finish is over and the path has gone back to its beginning: level 1, the bar at
    // 5 percent and no node lit, with the restart screen on top.
    advance(5.4);
    EXPECT_NE(scene()->getChildByName(kMagicPairRestartName), nullptr);
    EXPECT_FALSE(layer->isFinishing());
    EXPECT_TRUE(layer->playButton()->isEnabled());
    EXPECT_EQ(M::level(), 1);
    EXPECT_FLOAT_EQ(layer->bar()->getPercent(), 5);
    expectPath(layer, 0, 0);
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), 10000);
}

// A kill after the last match: the start credits the claimed rewards, and the finish shows at the next
// open without paying them again.
TEST_F(TicketGameStartTest, AKillBeforeTheFinishCreditsTheRewardsOnce) {
    useMemoryDisk();
    winLevel(2);
    // The win reaches the disk only when the frame ends. Without this call the restart would begin
    // from settings that know nothing of it.
    frame();
    restartOn(committedSettings());
    // Read after the restart and before settling, so the 3000 more below can come only from the
    // journal.
    const int coins = CoinWallet::balance();
    RewardJournal::settleAtStartUp();
    openEventWindow<M>(3600);
    EXPECT_EQ(CoinWallet::balance(), coins + 3000);
    // Settling pays the rewards but leaves the won level marked, which is what lets the next open
    // still show the finish.
    EXPECT_EQ(M::wonLevel(), 2);
    M* layer = openMagicPair();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isFinishing());
    advance(1.5);
    int popups = 0;
    for (engine::Node* n : scene()->getChildren())
        if (auto* p = dynamic_cast<ChestRewardPopup*>(n)) {
            ++popups;
            // The popup names the full 3000 although they are already in the wallet; the balance
            // further down shows that it adds nothing.
            EXPECT_EQ(p->getReward(0).count, 3000);
        }
    EXPECT_EQ(popups, 1);
    advance(8.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 3000);
    EXPECT_EQ(M::level(), 3);
}

TEST_F(TicketGameStartTest, ALayerGoneBeforeItsRewardPopupCreditsTheRewards) {
    winLevel(4);
    const int boosters = itemCount(kItemPreLevel5);
    M* layer = openMagicPair();
    ASSERT_NE(layer, nullptr);
    advance(0.5);
    // One second after the making the popup has not come yet and the rewards are still only in the
    // journal.
    EXPECT_EQ(CoinWallet::balance(), 0);
    layer->removeFromParent();
    // The rewards are credited once the layer has gone, and the journal is left empty, so a later
    // start finds nothing to pay again.
    frame();
    EXPECT_EQ(CoinWallet::balance(), 5000);
    EXPECT_EQ(itemCount(kItemPreLevel5), boosters + 2);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

// --- the run game

TEST_F(TicketGameStartTest, TheRunGameNeverOpensBelowLevelThreeThousand) {
    MainMapScene* map = enterMap(1760, {R::kChainStep});
    ASSERT_NE(map, nullptr);
    // The map's own entry leaves the event closed at this level, so the chain step has nothing to
    // show. The icon object is still built, with its node hidden.
    EXPECT_LE(R::secondsLeft(), 0);
    EXPECT_EQ(map->getChildByName(nameOf(kMonkeyRunStartNameId)), nullptr);
    auto* icon = dynamic_cast<MapEventIcon*>(map->getChildByName("MonkeyRunIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->iconNode()->isVisible());
}

TEST_F(TicketGameStartTest, TheRunGamesPlaySpendsTheLevelsTicketsAndCloses) {
    // The window is opened by hand here, so the level does not come into it.
    openEventWindow<R>(3600);
    R* layer = openRunGame();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(text(layer->ticketLabel()), "30");
    EXPECT_NE(layer->marker(), nullptr);
    // The run game shows its progress with a marker standing at the current level's node, and has
    // no bar; code shared by both games has to allow for a null bar.
    EXPECT_EQ(layer->bar(), nullptr);
    EXPECT_FLOAT_EQ(layer->marker()->getPositionX(), layer->levelNode(0)->getPositionX());
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(layer->playButton()));
    EXPECT_EQ(R::tickets(), 0);
    EXPECT_TRUE(layer->isOpening());
    advance(3.5);
    EXPECT_EQ(scene()->getChildByName(nameOf(kMonkeyRunStartNameId)), nullptr);
    // Nothing takes over after this play, so the layer posts as an ordinary close does; the magic
    // pair posts nothing at this point.
    EXPECT_EQ(checks.count, 1) << "the player leaves the screen";
    EXPECT_EQ(R::level(), 1) << "no board follows";

    R* again = openRunGame();
    ASSERT_NE(again, nullptr);
    // The first play spent all 30 tickets and left no paid level behind, so a second play is short
    // and does not start.
    EXPECT_TRUE(again->shortLabel()->isVisible());
    ASSERT_TRUE(press(again->playButton()));
    EXPECT_FALSE(again->isOpening()) << "short tickets open the shop";
    EXPECT_EQ(R::tickets(), 0);
}

TEST_F(TicketGameStartTest, ARestartRequestOpensTheRunGameFirstAndItsSetupClearsIt) {
    openEventWindow<M>(M::kWindowSeconds);
    // The flag is static and is read while the chain runs, so it has to be set before the map is
    // entered.
    R::isRestart = true;
    MainMapScene* map = enterMap(31, {R::kRestartChainStep, M::kChainStep});
    ASSERT_NE(map, nullptr);
    auto* run = map->getChildByName<R>(nameOf(kMonkeyRunStartNameId));
    ASSERT_NE(run, nullptr);
    // Both steps could show a layer, but the chain waits at the first one that does until that
    // layer's close posts.
    EXPECT_EQ(map->getChildByName(nameOf(kMagicPairStartNameId)), nullptr) << "the run game comes first";
    // Left set, the flag would ask for the run game again the next time the chain runs.
    EXPECT_FALSE(R::isRestart);
    EXPECT_NE(store().getInt(R::kShownKey, 0), 0) << "the layer marks its own showing";
    ASSERT_TRUE(press(run->closeButton()));
    advance(1.0);
    EXPECT_EQ(map->getChildByName(nameOf(kMonkeyRunStartNameId)), nullptr);
    EXPECT_NE(map->getChildByName(nameOf(kMagicPairStartNameId)), nullptr) << "its close lets the chain go on";
}

}  // namespace
