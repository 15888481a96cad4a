// The shell event's layer as a player meets it: opened on a scene, climbed by taps on its shells, its
// reveal run by the simulated clock, its dialogs collecting or giving up the bank; and what a kill
// between a pick and the end of its reveal leaves.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/minigames/layer_shell_event.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::sounds;

using L = LayerShellEvent;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Starts each test with the event window open and an empty wallet, so coin expectations can be
// absolute amounts. Progress is written straight into the settings store, then the layer is opened
// on it and driven by button presses and simulated time.
class ShellEventScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tilecore::testing::openEventWindow<L>(100000);
        // Adding the negated balance brings the wallet to zero whatever it held before.
        CoinWallet::add(-CoinWallet::balance());
    }
    // Places the climb by writing two settings, so call it before the layer is opened. Floor -1
    // stands for no climb under way. It leaves the ghost-found flag and the banked rewards alone;
    // a test that needs those must set them itself.
    static void climbOn(int floor, int ghostFloor = -1) {
        store().setInt(L::kFloorKey, floor);
        store().setInt(L::kGhostFloorKey, ghostFloor);
    }
    // The layer opened as the icon opens it, past its opening frames.
    L* open() {
        // If the scene already holds the layer, this hands back that same one, so a test that
        // loops over cases has to remove or close its layer before opening the next.
        L* layer = L::openOnMap(scene());
        advance(2.0);
        return layer;
    }
    static std::string text(engine::Node* n) {
        auto* t = dynamic_cast<engine::Text*>(n);
        return t ? t->getString() : "<none>";
    }
    // Builds a bank from pairs of kind and count. Kinds left out stay zero through the
    // value-initialisation, and a kind given twice keeps its last count.
    static L::Bank bankOf(std::initializer_list<std::pair<int, int>> counts) {
        L::Bank b{};
        for (auto [kind, n] : counts) b[static_cast<std::size_t>(kind)] = n;
        return b;
    }
    L* layerOnScene() { return scene()->getChildByName<L>(getNameTableString(L::kNodeNameId)); }
};

// Up to six kinds share one row at y -257. More are split over rows 35 above and below that, with
// six in the first and the rest in the second. At a spacing of 70, six slots start at -2.5 * 70 =
// -175 and seven at -3 * 70 = -210. The row offset pushes the rows apart: with 20, -222 becomes
// -202 and -292 becomes -312.
TEST_F(ShellEventScreenTest, RewardSlotsFormOneOrTwoCentredRows) {
    struct Case {
        int shown;
        int index;
        int rowOffset;
        float x, y;
    } cases[] = {
        {1, 0, 0, 0, -257},      {6, 0, 0, -175, -257},   {6, 5, 0, 175, -257},  {7, 0, 0, -175, -222},
        {7, 5, 0, 175, -222},    {7, 6, 0, 0, -292},      {7, 6, 20, 0, -312},   {7, 0, 20, -175, -202},
        {13, 0, 0, -175, -222},  {13, 5, 0, 175, -222},   {13, 6, 0, -210, -292}, {13, 12, 0, 210, -292},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " kinds, slot " << c.index);
        const engine::Vec2 p = L::rewardSlotPosition(c.index, 70, c.rowOffset, c.shown);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
}

TEST_F(ShellEventScreenTest, AFreshLayerShowsThePlayButtonAndTheTicketPrice) {
    // A start needs ten tickets and each missing one costs 2000 coins: nine tickets give 2000,
    // none give 20000. With all ten the price is hidden and the counter sits further right, at 118
    // and not 50.
    struct Case {
        int tickets;
        bool priceShown;
        float counterX;
        const char* count;
        const char* price;
    } cases[] = {{10, false, 118, "10", nullptr}, {9, true, 50, "9", "2000"}, {0, true, 50, "0", "20000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets);
        store().setInt(L::kTicketKey, c.tickets);
        L* layer = L::openOnMap(scene());
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->playButton()->isVisible()) << "the build hides it";
        advance(1.5);
        EXPECT_TRUE(layer->playButton()->isVisible()) << "the opening frames bring it in";
        EXPECT_TRUE(layer->startPanel()->isVisible());
        EXPECT_FALSE(layer->climbPanel()->isVisible());
        EXPECT_EQ(layer->priceNode()->isVisible(), c.priceShown);
        EXPECT_FLOAT_EQ(layer->ticketCounter()->getPositionX(), c.counterX);
        EXPECT_EQ(layer->ticketText()->getString(), c.count);
        // The ten-ticket case has no price text to compare, as its price node is hidden.
        if (c.price) {
            EXPECT_EQ(layer->priceNodeText()->getString(), c.price);
        }
        EXPECT_FLOAT_EQ(layer->tower()->getInnerContainerPosition().y, -572.0f);
        // Without this the next case would get the open layer back, still built for the earlier
        // ticket count.
        layer->removeFromParent();
    }
}

TEST_F(ShellEventScreenTest, StartWithMissingTicketsTakesCoinsOrSendsToTheStore) {
    store().setInt(L::kTicketKey, 9);
    // One coin short of the 2000 that the single missing ticket costs. The first press therefore
    // asks for the coin store and leaves the floor at -1; one more coin makes the same button
    // start the climb and empties the wallet.
    CoinWallet::add(1999);
    PostCounter coinStore("show_coins_store");
    L* layer = open();
    EXPECT_TRUE(press(layer->playButton()));
    EXPECT_EQ(coinStore.count, 1);
    EXPECT_EQ(L::floor(), -1);
    CoinWallet::add(1);
    EXPECT_TRUE(press(layer->playButton()));
    EXPECT_EQ(L::floor(), 0);
    EXPECT_EQ(CoinWallet::balance(), 0);
    EXPECT_TRUE(layer->climbPanel()->isVisible());
    EXPECT_FALSE(layer->playButton()->isEnabled()) << "nothing to collect on floor 0";
}

TEST_F(ShellEventScreenTest, APickIsStoredAtThePressAndTheRevealOnlyShowsIt) {
    climbOn(0);
    L* layer = open();
    // Fixes the random sequence so that the pick gives the same result on every run.
    engine::Random::seed(7);
    ASSERT_TRUE(press(layer->shellButton(2)));
    // Floors 0..3 never meet the ghost: the floor and the bank are stored in the press's frame.
    EXPECT_EQ(L::floor(), 1);
    // The counts are summed so that the test asks for exactly one new reward without depending on
    // which kind was drawn.
    const L::Bank stored = L::storedRewards();
    int banked = 0;
    for (int c : stored) banked += c;
    EXPECT_EQ(banked, 1);
    EXPECT_TRUE(layer->isRevealing());
    EXPECT_FALSE(layer->closeButton()->isEnabled());
    EXPECT_FALSE(layer->playButton()->isEnabled());
    // Presses while the reveal runs do nothing.
    layer->closeButton()->setEnabled(true);
    // The button was enabled by hand just before, so this press tests the handler's own refusal
    // during a reveal and not merely the disabled state.
    press(layer->closeButton());
    press(layer->shellButton(1));
    EXPECT_EQ(layer->getChildByName(L::kQuitDialogName), nullptr);
    EXPECT_EQ(L::floor(), 1);
    // Disabled again, so that the later check proves the end of the reveal is what enables it.
    layer->closeButton()->setEnabled(false);

    // The reveal is sampled at 1.1, 1.7 and 3.8 seconds after the pick: before its sound, after
    // the sound but still running, and finished.
    advance(1.1);
    EXPECT_EQ(sounds("aad_she_triangulation"), 0);
    advance(0.6);
    EXPECT_EQ(sounds("aad_she_triangulation"), 1);
    EXPECT_TRUE(layer->isRevealing());
    advance(2.1);
    EXPECT_FALSE(layer->isRevealing());
    EXPECT_TRUE(layer->closeButton()->isEnabled());
    EXPECT_TRUE(layer->playButton()->isEnabled());
    EXPECT_TRUE(layer->activeLabel()->isVisible());
    EXPECT_TRUE(layer->floorHighlight(1)->isVisible());
    EXPECT_FALSE(layer->floorHighlight(0)->isVisible());
}

TEST_F(ShellEventScreenTest, AGhostStopsTheClimbAndATreatBuysItOff) {
    // Fifteen floors since the last ghost: it is forced under the pick.
    climbOn(14);
    L* layer = open();
    ASSERT_TRUE(press(layer->shellButton(0)));
    EXPECT_TRUE(L::ghostFound());
    EXPECT_EQ(L::ghostFloor(), 14);
    EXPECT_EQ(L::floor(), 14);
    // The ghost's sound has played by 1.12 s, but its panel waits for the reveal's end: still
    // absent at 3.57 s, shown at 3.67 s. The stored state already had the ghost at the press.
    advance(1.12);
    EXPECT_EQ(sounds("aad_geo_data_bound"), 1);
    advance(2.45);
    EXPECT_FALSE(layer->ghostPanelShown());
    advance(0.1);
    EXPECT_TRUE(layer->ghostPanelShown());
    EXPECT_FALSE(layer->playButton()->isVisible());
    // The first treat is free. Using it clears the ghost flag and raises the stored treat count
    // from 0 to 1, and the shells come back for the next pick.
    EXPECT_EQ(layer->priceText()->getString(), "0");
    EXPECT_FLOAT_EQ(layer->treatCoinIcon()->getPositionX(), 90.5f);
    advance(0.2);
    // Close opens the give-up dialog.
    ASSERT_TRUE(press(layer->closeButton()));
    ASSERT_NE(layer->dialogButton(L::kGiveUpTag), nullptr);
    ASSERT_TRUE(press(layer->dialogButton(L::kBackTag)));
    advance(0.5);
    ASSERT_TRUE(press(layer->treatButton()));
    EXPECT_FALSE(L::ghostFound());
    EXPECT_EQ(store().getInt(L::kTreatKey, 0), 1);
    EXPECT_FALSE(layer->ghostPanelShown());
    EXPECT_TRUE(layer->shellsNode()->isVisible());
}

TEST_F(ShellEventScreenTest, AKillDuringAPickKeepsItAndAGhostReopensOnTheGhostPanel) {
    struct Case {
        int floor;
        int expectFloor;
        bool ghost;
    } cases[] = {{2, 3, false}, {14, 14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        // Each case gets its own disk, so the pick committed by the first cannot reach the second.
        useMemoryDisk();
        climbOn(c.floor);
        // climbOn does not touch this flag, so it is reset here along with the rewards before the
        // layer reads them.
        store().setInt(L::kGhostFoundKey, 0);
        store().setString(L::kRewardsKey, "");
        L* layer = open();
        ASSERT_TRUE(press(layer->shellButton(1)));
        // One frame after the press is far inside a reveal of more than three seconds. Restarting
        // on the committed settings then shows that the pick was already saved: floor 2 has become
        // 3 with one reward, while the forced ghost leaves floor 14 and banks nothing.
        frame();
        restartOn(committedSettings());
        tilecore::testing::openEventWindow<L>(100000);
        EXPECT_EQ(L::floor(), c.expectFloor);
        EXPECT_EQ(L::ghostFound(), c.ghost);
        int banked = 0;
        for (int n : L::storedRewards()) banked += n;
        EXPECT_EQ(banked, c.ghost ? 0 : 1);
        L* again = open();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->ghostPanelShown(), c.ghost);
        EXPECT_EQ(again->shellsNode()->isVisible(), !c.ghost);
        again->removeFromParent();
    }
}

TEST_F(ShellEventScreenTest, CollectIsClaimedAtThePressAndGrantedAfterTheFlight) {
    climbOn(5);
    // Two of kind 0 pay 2 * 1500 = 3000 coins, and two of kind 8 pay 1200 seconds of unlimited
    // lightning.
    store().setString(L::kRewardsKey, L::rewardsText(bankOf({{0, 2}, {8, 2}})));
    L* layer = open();
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(layer->playButton()));
    ASSERT_TRUE(press(layer->dialogButton(L::kQuitTag)));
    advance(0.4);
    EXPECT_EQ(layer->getChildByName(L::kQuitDialogName), nullptr);
    engine::Button* collect = layer->dialogButton(L::kCollectTag);
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(press(collect));
    // The press ends the climb and clears the bank at once, while the wallet is still empty.
    // Between press and grant the reward lives in the journal, one entry for each of the two
    // kinds, and the grant removes them.
    EXPECT_EQ(L::floor(), -1);
    EXPECT_EQ(L::storedRewards(), L::Bank{});
    EXPECT_EQ(RewardJournal::pendingEntries(), 2);
    EXPECT_EQ(CoinWallet::balance(), 0);
    press(collect);
    EXPECT_EQ(RewardJournal::pendingEntries(), 2) << "it acts once";
    // The climb has ended in the press, yet the close waits for the flight.
    layer->closeButton()->setEnabled(true);
    press(layer->closeButton());
    // Two icons fly: 0.1 + 0.7 s, then the dialog closes in a third of a second.
    advance(0.75);
    // 0.75 s is just short of the 0.8 s flight. The next half second reaches 1.25 s, past the
    // grant at about 1.13 s.
    EXPECT_EQ(CoinWallet::balance(), 0);
    advance(0.5);
    EXPECT_EQ(CoinWallet::balance(), 3000);
    EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(kItemUnlimitedLightning), 1200);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_EQ(layer->getChildByName(L::kRewardDialogName), nullptr);
    advance(0.6);
    EXPECT_TRUE(layer->startPanel()->isVisible());
    // Quitting to the reward dialog and collecting hand over within the layer: the chain waits.
    EXPECT_EQ(checks.count, 0);
    EXPECT_EQ(layerOnScene(), layer);
}

TEST_F(ShellEventScreenTest, TheTopWithoutACoinShellShowsAndGrantsTheTopCoins) {
    climbOn(29);
    store().setString(L::kRewardsKey, L::rewardsText(bankOf({{3, 1}})));
    // The fixture empties only the wallet, so the booster is checked against its count before the
    // collect.
    const int boosters = ItemInventory::count(static_cast<GameItem>(3));
    L* layer = open();
    EXPECT_TRUE(layer->topPanel()->isVisible());
    EXPECT_TRUE(layer->barIcon(0)->isVisible());
    EXPECT_EQ(text(L::rewardIconText(layer->barIcon(0))), "100000");
    // On the top floor the play button opens the reward dialog directly; lower down the quit
    // dialog comes first.
    ASSERT_TRUE(press(layer->playButton()));
    engine::Node* dialog = layer->getChildByName(L::kRewardDialogName);
    ASSERT_NE(dialog, nullptr);
    // The dialog tags its reward icons from 100 upwards, so 100 is the first slot, taken here by
    // the top's coins although no coin shell was banked.
    engine::Node* coins = dialog->getChildByName(getNameTableString(287))->getChildByTag(100);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(text(L::rewardIconText(coins)), "100000");
    ASSERT_TRUE(press(layer->dialogButton(L::kCollectTag)));
    advance(2.0);
    EXPECT_EQ(CoinWallet::balance(), 100000);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(3)), boosters + 1);
}

TEST_F(ShellEventScreenTest, GivingUpClearsTheBankAndShowsTheStart) {
    climbOn(14);
    store().setString(L::kRewardsKey, L::rewardsText(bankOf({{1, 2}, {4, 1}})));
    L* layer = open();
    ASSERT_TRUE(press(layer->shellButton(3)));
    // Floor 14 with no earlier ghost forces one under the pick, and four seconds take the layer
    // past the reveal to the ghost panel, where the give-up button is.
    advance(4.0);
    ASSERT_TRUE(press(layer->giveUpButton()));
    ASSERT_TRUE(press(layer->dialogButton(L::kGiveUpTag)));
    EXPECT_EQ(L::storedRewards(), L::Bank{});
    // A cleared bank is still written out in full, as thirteen zero counts joined by asterisks.
    EXPECT_EQ(store().getString(L::kRewardsKey, ""), "0*0*0*0*0*0*0*0*0*0*0*0*0");
    EXPECT_EQ(L::floor(), -1);
    EXPECT_FALSE(L::ghostFound());
    advance(1.0);
    EXPECT_EQ(layer->getChildByName(L::kQuitDialogName), nullptr);
    EXPECT_TRUE(layer->playButton()->isVisible());
    EXPECT_TRUE(layer->playButton()->isEnabled());
}

TEST_F(ShellEventScreenTest, ClosingPostsTheChainOnceAndTheLayerIsNeverOpenTwice) {
    // With no climb the close button closes the layer directly. On floor 0 it goes through the
    // quit dialog, and as nothing is banked, quitting there closes the layer without a reward
    // dialog. Either way the stored floor is unchanged afterwards.
    struct Case {
        int floor;
        bool viaQuit;
    } cases[] = {{-1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        climbOn(c.floor);
        L* layer = open();
        EXPECT_EQ(L::openOnMap(scene()), layer);
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(press(layer->closeButton()));
        if (c.viaQuit) {
            press(layer->closeButton());
            ASSERT_NE(layer->getChildByName(L::kQuitDialogName), nullptr);
            ASSERT_TRUE(press(layer->dialogButton(L::kQuitTag)));
        }
        advance(1.0);
        EXPECT_EQ(checks.count, 1);
        EXPECT_EQ(layerOnScene(), nullptr);
        EXPECT_EQ(L::floor(), c.floor);
    }
}

// The map's chain: a window opened at most 14 s ago shows the layer once, marked shown first; its close
// lets the chain go on; an older window without ten tickets does not show it.
TEST_F(ShellEventScreenTest, TheChainShowsTheLayerInTheWindowsFirstSeconds) {
    // Other steps of the chain are taken out so that none of them can open a window or hold the
    // chain up in this test.
    tilecore::testing::keepOnlyChainSteps({L::kChainStep});
    struct Case {
        int age;
        bool shown;
    } cases[] = {{0, true}, {14, true}, {15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        // The helper takes the seconds left, so a window of age 14 is opened with 14 seconds less
        // than its full length.
        tilecore::testing::openEventWindow<L>(L::kWindowSeconds - c.age);
        L::resetProgress();
        // A shown layer sets this mark, so it is cleared for each case; otherwise the second case
        // would start as already shown.
        store().setInt(L::kShownKey, 0);
        MainMapScene::fromType = 1;
        engine::Ref<MainMapScene> map(MainMapScene::create());
        ASSERT_TRUE(map);
        engine::Director::instance().runWithScene(map.get());
        advance(1.0);
        auto* layer = map->getChildByName<L>(getNameTableString(L::kNodeNameId));
        EXPECT_EQ(layer != nullptr, c.shown);
        EXPECT_EQ(store().getInt(L::kShownKey, 0) != 0, c.shown);
        if (!layer) continue;
        advance(1.5);
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(press(layer->closeButton()));
        advance(0.5);
        EXPECT_EQ(checks.count, 1);
        EXPECT_EQ(map->getChildByName(getNameTableString(L::kNodeNameId)), nullptr);
    }
}

// Seven kinds fill the first row and start a second; all thirteen shrink and close up.
TEST_F(ShellEventScreenTest, TheBarAndTheRewardDialogFitSevenAndThirteenKinds) {
    // The last of seven kinds is alone in the second row, hence x 0. Of thirteen, seven stand in
    // the second row, so the last is three spacings from the centre: 3 * 62 = 186 in the bar and 3
    // * 90 = 270 in the dialog.
    struct Case {
        int kinds;
        float barScale;
        float lastBarX, lastBarY;
        float dialogScale;
        float lastDialogX;
    } cases[] = {{7, 0.9f, 0, -292, 1.1f, 0}, {13, 0.8f, 186, -292, 1.0f, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        // A floor below the top keeps the top's coins out, so the layer shows just the kinds
        // banked here.
        climbOn(5);
        L::Bank bank{};
        for (int k = 0; k < c.kinds; ++k) bank[static_cast<std::size_t>(k)] = 1;
        store().setString(L::kRewardsKey, L::rewardsText(bank));
        L* layer = open();
        engine::Node* last = layer->barIcon(c.kinds - 1);
        ASSERT_TRUE(last->isVisible());
        EXPECT_FLOAT_EQ(last->getScaleX(), c.barScale);
        EXPECT_FLOAT_EQ(last->getPositionX(), c.lastBarX);
        EXPECT_FLOAT_EQ(last->getPositionY(), c.lastBarY);
        // Slot 5 closes the first row, at the upper of the two heights in both cases.
        EXPECT_FLOAT_EQ(layer->barIcon(5)->getPositionY(), -222);
        ASSERT_TRUE(press(layer->playButton()));
        ASSERT_TRUE(press(layer->dialogButton(L::kQuitTag)));
        advance(0.4);
        engine::Node* dialog = layer->getChildByName(L::kRewardDialogName);
        ASSERT_NE(dialog, nullptr);
        engine::Node* icon = dialog->getChildByName(getNameTableString(287))->getChildByTag(100 + c.kinds - 1);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->getScaleX(), c.dialogScale);
        EXPECT_FLOAT_EQ(icon->getPositionX(), c.lastDialogX);
        layer->removeFromParent();
    }
}

// The icons leave the dialog 0.1 s apart; the grant comes 0.7 s after the last has left, when the
// dialog's closing third of a second has run.
TEST_F(ShellEventScreenTest, TheCollectGrantsWhenTheLastIconHasFlown) {
    // One kind is granted at about 1.13 s and five at about 1.53 s, as each further icon leaves
    // 0.1 s later.
    struct Case {
        int kinds;
        double grantAt;
    } cases[] = {{1, 0.1 + 0.7 + 1.0 / 3}, {5, 0.5 + 0.7 + 1.0 / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        // The first case pays out 1500 coins, which would spoil the zero check of the second.
        CoinWallet::add(-CoinWallet::balance());
        climbOn(3);
        L::Bank bank{};
        for (int k = 0; k < c.kinds; ++k) bank[static_cast<std::size_t>(k)] = 1;
        store().setString(L::kRewardsKey, L::rewardsText(bank));
        L* layer = open();
        ASSERT_TRUE(press(layer->playButton()));
        ASSERT_TRUE(press(layer->dialogButton(L::kQuitTag)));
        advance(0.4);
        ASSERT_TRUE(press(layer->dialogButton(L::kCollectTag)));
        // The checks stand 0.05 s either side of the expected moment, which pins the grant and the
        // end of the animation to a tenth of a second.
        advance(c.grantAt - 0.05);
        EXPECT_EQ(CoinWallet::balance(), 0);
        EXPECT_TRUE(layer->isAnimating());
        advance(0.1);
        EXPECT_EQ(CoinWallet::balance(), 1500);
        EXPECT_FALSE(layer->isAnimating());
        layer->removeFromParent();
    }
}

// A pick on floor 28 reaches the top: when the reveal ends the shells give way to the top panel, and
// the play button opens the reward dialog with the top's coins.
TEST_F(ShellEventScreenTest, ThePickOnFloor28ShowsTheTopWhenTheRevealEnds) {
    // A ghost on the floor below keeps the next two floors clear.
    climbOn(28, 27);
    L* layer = open();
    ASSERT_TRUE(press(layer->shellButton(0)));
    EXPECT_EQ(L::floor(), 29);
    // The floor is stored as 29 from the press on, yet the top panel appears only between 3.6 and
    // 3.8 s, when the reveal is over.
    advance(3.6);
    EXPECT_FALSE(layer->topPanel()->isVisible());
    advance(0.2);
    EXPECT_TRUE(layer->topPanel()->isVisible());
    EXPECT_FALSE(layer->shellsNode()->isVisible());
    advance(1.0);
    // Slot 0 shows the top's coins whatever kind the pick itself gave.
    EXPECT_TRUE(layer->barIcon(0)->isVisible());
    EXPECT_TRUE(layer->floorHighlight(29)->isVisible());
    EXPECT_FLOAT_EQ(layer->tower()->getInnerContainerPosition().y, -568.57f);
    ASSERT_TRUE(press(layer->playButton()));
    EXPECT_NE(layer->getChildByName(L::kRewardDialogName), nullptr);
}

}  // namespace
