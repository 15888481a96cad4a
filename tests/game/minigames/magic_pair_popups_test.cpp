// The ticket games' popups as a player meets them on the map: the magic pair's quit, restart, help and
// win popups, both games' ticket shops, and the ticket pack popup that the purchase pass shows.
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/minigames/event_popup.h"
#include "game/minigames/layer_magic_pair_board.h"
#include "game/minigames/layer_magic_pair_popups.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_buy_complete.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/services/text_service.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::messages;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::PurchaseTest;
using tilecore::testing::sounds;

// Opens the ticket games' popups on a running map scene, presses their buttons and steps time by
// hand, to check what a press changes at once and what waits for the closing animation. The tests
// share static game state (tickets, level, paid level, pack type) and the settings store, so the
// loops that depend on it set it again for each case. The pack tests follow a purchase from the
// press through payment and the purchase pass to the delivery popup, with a restart in between for
// some cases. Sound counts run on through a loop, so the loops compare them with a count taken
// just before the press.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Adds to the purchase fixture one way to open a popup and two lookups by name. The lookups return
// null once the node has left the map, which is how the tests see that a board or start layer is
// gone.
class MagicPairPopupsTest : public PurchaseTest {
protected:
    // The popup of type T that opener put on parent, past its opening.
    template <class T>
    T* open(engine::Node* (*opener)(engine::Node*), engine::Node* parent) {
        // Null means that the opener gave nothing or a node of another type, so callers assert on
        // the result before using it.
        T* popup = dynamic_cast<T*>(opener(parent));
        // This second also counts against a popup that closes on a timer, so the win popup's three
        // seconds are measured without this helper.
        advance(1.0);
        return popup;
    }
    static engine::Node* board(engine::Node* map) { return map->getChildByName(popupName(kMagicPairBoardNameId)); }
    static engine::Node* startLayer(engine::Node* map) { return map->getChildByName(popupName(kMagicPairStartNameId)); }
};

// The board's close asks first. Close and cancel go back to the board; quit takes the
// board away at once, lets the level be paid again without giving the tickets back, and reopens the
// start layer a third of a second later.
TEST_F(MagicPairPopupsTest, QuitGoesBackToTheBoardOrLeavesItWithTheTicketsSpent) {
    struct Case {
        const char* name;
        // Points to the getter and not to a button, because the popup is made anew for each case.
        engine::Button* (LayerMagicPairQuit::*button)() const;
        bool quits;
    } cases[] = {
        {"close", &LayerMagicPairQuit::closeButton, false},
        {"cancel", &LayerMagicPairQuit::cancelButton, false},
        {"quit", &LayerMagicPairQuit::quitButton, true},
    };
    PurchaseAwareScene* map = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setInt(LayerMagicPairStart::kTicketKey, 100);
        store().setInt(LayerMagicPairStart::kLevelKey, 3);
        // Close and cancel leave level 3 paid, and payForPlay takes no tickets for a paid level.
        // Without this line the second case would still hold all 100 tickets instead of 66.
        LayerMagicPairStart::clearPaidLevel();
        ASSERT_TRUE(LayerMagicPairStart::payForPlay());
        auto* shown = dynamic_cast<LayerMagicPairBoard*>(openMagicPairBoard(map));
        ASSERT_NE(shown, nullptr);
        advance(1.1);
        // Made once the board is open, so posts from the opening do not count.
        PostCounter checks("check_show_layer");

        ASSERT_TRUE(press(shown->closeButton()));
        auto* quit = dynamic_cast<LayerMagicPairQuit*>(map->getChildByName(kMagicPairQuitName));
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(openMagicPairQuit(map), quit) << "one quit popup only";
        advance(1.0);
        // The result is not asserted, since the press is meant to be swallowed; the card staying
        // face down is the check.
        press(shown->cards().front()->button());
        EXPECT_FALSE(shown->cards().front()->isRevealed()) << "the popup takes the touches";
        const int ghosts = sounds("aad_abs_ghost");
        ASSERT_TRUE(press((quit->*c.button)()));
        // One press: neither button acts again while it closes.
        press(quit->quitButton());
        press(quit->cancelButton());
        EXPECT_EQ(sounds("aad_abs_ghost"), ghosts + 1);
        EXPECT_EQ(quit->timeline()->getStartFrame(), 80);
        // No time has passed since the press: on quit the board must be gone while the quit popup
        // is still playing its close.
        EXPECT_EQ(board(map) != nullptr, !c.quits) << "at once";
        // Quit drops the paid mark, so the level costs its tickets again. The other two buttons
        // keep it at 3, as the board on screen is still the play that was paid for.
        EXPECT_EQ(LayerMagicPairStart::paidLevel(), c.quits ? 0 : 3);
        EXPECT_EQ(LayerMagicPairStart::tickets(), 100 - 34) << "no refund";
        EXPECT_EQ(LayerMagicPairStart::level(), 3);

        // The two steps stand on either side of a third of a second. At 0.30 the popup is still
        // there and no start layer has come; at 0.35 the popup is gone and, after a quit, the
        // start layer is up.
        advance(0.3);
        EXPECT_NE(map->getChildByName(kMagicPairQuitName), nullptr);
        EXPECT_EQ(startLayer(map), nullptr);
        advance(0.05);
        EXPECT_EQ(map->getChildByName(kMagicPairQuitName), nullptr);
        auto* start = dynamic_cast<LayerMagicPairStart*>(startLayer(map));
        EXPECT_EQ(start != nullptr, c.quits) << "the start layer comes back a third of a second later";
        if (start) {
            EXPECT_FALSE(start->isFinishing());
            // Level 3 costs 34. Comparing the last two characters leaves room for whatever the
            // label puts before the number.
            EXPECT_EQ(start->costLabel()->getString().substr(start->costLabel()->getString().size() - 2), "34")
                << "the same level, paid again";
            // The cases share one map, so a start layer left here would be found by the lookup of
            // a case that follows.
            start->removeFromParent();
        }
        EXPECT_EQ(checks.count, 0) << "the board's or start layer's close goes on with the chain";
        if (!c.quits) {
            EXPECT_EQ(board(map), shown) << "the board plays on";
            EXPECT_FALSE(shown->isLocked());
            // Close and cancel leave the board up, so it is taken off by hand; the next case looks
            // its own board up by the same name.
            shown->removeFromParent();
        }
    }
}

TEST_F(MagicPairPopupsTest, EitherRestartButtonStartsThePathOverAtLevelOne) {
    struct Case {
        const char* name;
        engine::Button* (LayerMagicPairRestart::*button)() const;
    } cases[] = {
        {"close", &LayerMagicPairRestart::closeButton},
        {"play again", &LayerMagicPairRestart::confirmButton},
    };
    PurchaseAwareScene* map = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As a file of an older build left it.
        store().setInt(LayerMagicPairStart::kLevelKey, 8);
        // Both keys start away from their reset values, so the press has to change each of them:
        // level 8 to 1 and finish 1 to 0.
        store().setInt(LayerMagicPairStart::kLevelFinishKey, 1);
        PostCounter checks("check_show_layer");
        auto* restart = open<LayerMagicPairRestart>(openMagicPairRestart, map);
        ASSERT_NE(restart, nullptr);
        // Opening again hands back the popup that is already up instead of stacking a second one.
        EXPECT_EQ(openMagicPairRestart(map), restart);
        const int ghosts = sounds("aad_abs_ghost");
        ASSERT_TRUE(press((restart->*c.button)()));
        press(restart->closeButton());
        press(restart->confirmButton());
        EXPECT_EQ(sounds("aad_abs_ghost"), ghosts + 1);
        // The defaults given to getInt, 0 here and -1 for the finish, differ from the expected 1
        // and 0. A key that was erased instead of written would therefore fail.
        EXPECT_EQ(store().getInt(LayerMagicPairStart::kLevelKey, 0), 1);
        EXPECT_EQ(store().getInt(LayerMagicPairStart::kLevelFinishKey, -1), 0);
        EXPECT_EQ(LayerMagicPairStart::wonLevel(), 0);
        advance(0.3);
        EXPECT_NE(map->getChildByName(kMagicPairRestartName), nullptr);
        advance(0.05);
        EXPECT_EQ(map->getChildByName(kMagicPairRestartName), nullptr);
        EXPECT_EQ(checks.count, 0);
    }
}

// Both help pages go under one name, close on frames 120..140 and go a third of a second later.
TEST_F(MagicPairPopupsTest, TheHelpPagesCloseOnTheirCloseButton) {
    struct Case {
        const char* name;
        engine::Node* (*opener)(engine::Node*);
        engine::Node* (*other)(engine::Node*);
    } cases[] = {
        {"magic pair", openMagicPairHelp, openMonkeyRunHelp},
        {"run game", openMonkeyRunHelp, openMagicPairHelp},
    };
    PurchaseAwareScene* map = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostCounter checks("check_show_layer");
        auto* help = open<LayerMagicPairHelp>(c.opener, map);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(c.other(map), help) << "the other game's help stays out while one is open";
        // The opening stops at frame 108, short of the closing frames, so the page rests there
        // until its button is pressed.
        EXPECT_EQ(help->timeline()->getEndFrame(), 108);
        const int ghosts = sounds("aad_abs_ghost");
        ASSERT_TRUE(press(help->closeButton()));
        press(help->closeButton());
        EXPECT_EQ(sounds("aad_abs_ghost"), ghosts + 1);
        EXPECT_EQ(help->timeline()->getStartFrame(), 120);
        advance(0.3);
        EXPECT_NE(map->getChildByName(kMagicPairHelpName), nullptr);
        advance(0.05);
        EXPECT_EQ(map->getChildByName(kMagicPairHelpName), nullptr);
        EXPECT_EQ(checks.count, 0);
    }
}

TEST_F(MagicPairPopupsTest, TheWinPopupGoesByItselfAfterThreeSeconds) {
    PurchaseAwareScene* map = runScene();
    PostCounter checks("check_show_layer");
    // Calls the opener directly, so that the three seconds are counted from the moment of opening.
    auto* win = dynamic_cast<LayerMagicPairWin*>(openMagicPairWin(map));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(openMagicPairWin(map), win);
    // Still one sound after two calls: the second call returns the running popup without starting
    // it again.
    EXPECT_EQ(sounds("aad_dif_wet"), 1);
    EXPECT_EQ(win->timeline()->getEndFrame(), 180);
    // Checks at 2.95 and then 3.05 seconds, on either side of the three.
    advance(2.95);
    EXPECT_NE(map->getChildByName(kMagicPairWinName), nullptr);
    advance(0.1);
    EXPECT_EQ(map->getChildByName(kMagicPairWinName), nullptr);
    EXPECT_EQ(checks.count, 0);
}

// Pack t sends message 75 + t once and stores the shop's game with it; the shop's close plays 163..183.
TEST_F(MagicPairPopupsTest, EachShopSendsAPackOnceAndStoresItsGame) {
    struct Case {
        const char* name;
        engine::Node* (*opener)(engine::Node*);
        engine::Node* (*other)(engine::Node*);
        int game;
        int captionTextId;
    } cases[] = {
        {"magic pair", openMagicPairShop, openMonkeyRunShop, LayerMonkeyRunBuyComplete::kMagicPair, 499},
        {"run game", openMonkeyRunShop, openMagicPairShop, LayerMonkeyRunBuyComplete::kRunGame, 349},
    };
    PurchaseAwareScene* map = runScene();
    for (const Case& c : cases) {
        for (int pack = 1; pack <= 3; ++pack) {
            std::string trace = c.name;
            trace += " pack ";
            trace += std::to_string(pack);
            SCOPED_TRACE(trace);
            // Empties the recorded messages, so the list compared below holds this pack's press
            // alone.
            platform::Device::instance().clearRecords();
            // For any whole number, 1 - game differs from game. The type and the stored sale both
            // start out wrong, and the checks after the press hold only if the press wrote them.
            LayerMonkeyRunBuyComplete::type = 1 - c.game;
            // A pack's slot is 25 plus its number, so packs 1 to 3 use slots 26 to 28 and send
            // messages 76 to 78.
            store().setInt(LayerMonkeyRunBuyComplete::soldByKey(25 + pack), 1 - c.game);
            auto* shop = open<TicketPackShop>(c.opener, map);
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(c.other(map), shop) << "one shop under the shops' name";
            EXPECT_EQ(shop->captionText()->getString(), getStringById(c.captionTextId));
            const int cues = sounds("aad_far_if");
            // The pack of the round before was never delivered, so this press also shows that the
            // buy lock does not outlast its shop.
            ASSERT_TRUE(press(shop->packButton(pack)));
            // Tries all three packs, the one just bought included. After pack 2 the list must
            // still be 77 alone.
            for (int again = 1; again <= 3; ++again) press(shop->packButton(again));
            EXPECT_EQ(platform::Device::instance().messages(), (std::vector<int>{75 + pack})) << "locked till delivered";
            EXPECT_EQ(sounds("aad_far_if"), cues + 1);
            EXPECT_TRUE(shop->isBuyLocked());
            EXPECT_EQ(LayerMonkeyRunBuyComplete::soldBy(25 + pack), c.game);
            EXPECT_EQ(LayerMonkeyRunBuyComplete::type, c.game);

            ASSERT_TRUE(press(shop->closeButton()));
            EXPECT_EQ(shop->timeline()->getStartFrame(), 163);
            advance(0.35);
            EXPECT_EQ(map->getChildByName(kMagicPairShopName), nullptr);
            // The static pointer has to be cleared along with the node, or later readers would
            // reach a shop that no longer exists.
            EXPECT_EQ(TicketPackShop::instance, nullptr);
            EXPECT_EQ(messages(75 + pack), 1);
        }
    }
}

// A pack bought in a shop is delivered to that shop's game, also when the app restarts between the
// press and the delivery; the popup shows the booster, the coins and the game's ticket icon, and the
// ticket icons change no inventory count.
TEST_F(MagicPairPopupsTest, APackGoesToTheGameOfTheShopThatSoldIt) {
    struct Case {
        const char* name;
        engine::Node* (*opener)(engine::Node*);
        int pack;
        // Whether the app restarts after the payment and before the purchase pass.
        bool restart;
        GameItem booster;
        int boosters;
        int coins;
        int pairTickets;
        int runTickets;
        // The number of the ticket icon in the popup: 20 for the magic pair, 19 for the run game.
        int ticketItem;
    } cases[] = {
        {"slot 26, magic pair", openMagicPairShop, 1, false, kItemRocket, 3, 20000, 75, 0, 20},
        {"slot 28, run game", openMonkeyRunShop, 3, false, kItemShuffle, 6, 40000, 0, 240, 19},
        {"slot 28, run game, restart", openMonkeyRunShop, 3, true, kItemShuffle, 6, 40000, 0, 240, 19},
        {"slot 26, magic pair, restart", openMagicPairShop, 1, true, kItemRocket, 3, 20000, 75, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from empty settings, so no sale, balance or ticket of the case before reaches
        // this one.
        restartOn({});
        PurchaseAwareScene* map = runScene();
        auto* shop = open<TicketPackShop>(c.opener, map);
        ASSERT_NE(shop, nullptr);
        const int coins = CoinWallet::balance();
        const int boosters = ItemInventory::count(c.booster);
        const int pairTickets = LayerMagicPairStart::tickets();
        const int runTickets = LayerMonkeyRunStart::tickets();
        const int icons19 = ItemInventory::count(static_cast<GameItem>(19));
        const int icons20 = ItemInventory::count(static_cast<GameItem>(20));
        ASSERT_TRUE(press(shop->packButton(c.pack)));
        const int slot = 25 + c.pack;
        pay(slot);
        frame();
        if (c.restart) {
            // Keeps what was committed to the settings and drops what was held in memory. The type
            // is back at kMagicPair afterwards, so the run game can get its 240 tickets only
            // through the stored sale.
            restartOn(committedSettings());
            EXPECT_EQ(LayerMonkeyRunBuyComplete::type, LayerMonkeyRunBuyComplete::kMagicPair);
            map = runScene();
            // The shop belonged to the scene before the restart and must not be touched again;
            // null also skips the lock check below.
            shop = nullptr;
        }
        pass();
        EXPECT_EQ(pending(slot), 0);
        EXPECT_EQ(CoinWallet::balance() - coins, c.coins);
        EXPECT_EQ(ItemInventory::count(c.booster) - boosters, c.boosters);
        EXPECT_EQ(LayerMagicPairStart::tickets() - pairTickets, c.pairTickets);
        EXPECT_EQ(LayerMonkeyRunStart::tickets() - runTickets, c.runTickets);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(19)), icons19);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(20)), icons20);
        if (shop) {
            EXPECT_FALSE(shop->isBuyLocked()) << "the open shop sells again";
        }

        auto* done = dynamic_cast<LayerMonkeyRunBuyComplete*>(map->getChildByName(LayerMonkeyRunBuyComplete::kNodeName));
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->getLocalZOrder(), 10);
        // One of the two is 0 in each case, so the sum is the pack's tickets: 0 + 240 for slot 28.
        const int tickets = c.pairTickets + c.runTickets;
        const int items[] = {static_cast<int>(c.booster), static_cast<int>(kItemCoins), c.ticketItem};
        const int counts[] = {c.boosters, c.coins, tickets};
        // The bands run booster, coins, tickets. For slot 26 that is 3 rockets, 20000 coins and
        // icon 20 with 75.
        for (int band = 0; band < 3; ++band) {
            EXPECT_EQ(static_cast<int>(done->item(band)), items[band]) << band;
            EXPECT_EQ(done->count(band), counts[band]) << band;
            EXPECT_NE(done->band(band), nullptr) << band;
        }
        advance(1.0);
        ASSERT_TRUE(press(done->confirmButton()));
        advance(0.35);
        EXPECT_EQ(map->getChildByName(LayerMonkeyRunBuyComplete::kNodeName), nullptr);
        // The pass has already paid everything out, so confirming must leave the differences
        // alone. A second grant would show 40000 coins for slot 26.
        EXPECT_EQ(CoinWallet::balance() - coins, c.coins) << "the popup grants nothing";
        EXPECT_EQ(LayerMagicPairStart::tickets() - pairTickets, c.pairTickets);
        EXPECT_EQ(LayerMonkeyRunStart::tickets() - runTickets, c.runTickets);
    }
}

// A ticket pack popup that cannot be made costs the player nothing.
TEST_F(MagicPairPopupsTest, APackIsGrantedWhenItsPopupCannotBeMade) {
    // Turned off for this test because the layout written next is a bare root node with none of
    // the popup's widgets.
    engine::Layout::setStrict(false);
    writeAsset("layouts/monkey_run_buy_complete.json", R"({"version": 1, "root": {"type": "Node", "name": "bare"}})");
    PurchaseAwareScene* map = runScene();
    // Records the sale of slot 27 for the run game directly, without a shop.
    LayerMonkeyRunBuyComplete::buyTicketPack(27, LayerMonkeyRunBuyComplete::kRunGame);
    const int coins = CoinWallet::balance();
    const int runTickets = LayerMonkeyRunStart::tickets();
    pay(27);
    pass();
    EXPECT_EQ(CoinWallet::balance() - coins, 30000);
    EXPECT_EQ(LayerMonkeyRunStart::tickets() - runTickets, 150);
    EXPECT_EQ(map->getChildByName(LayerMonkeyRunBuyComplete::kNodeName), nullptr);
    // The slot must be settled even without a popup, or a later pass could grant the pack again.
    EXPECT_EQ(pending(27), 0);
    // The setting is static and would carry over into the tests that run after this one.
    engine::Layout::setStrict(true);
}

}  // namespace
