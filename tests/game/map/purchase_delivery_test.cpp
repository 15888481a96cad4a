// The purchase delivery: the order of its pass, what each slot grants, what stays pending, and a
// purchase that outlives the app.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sqlite_backend.h"
#include "engine/widgets.h"
#include "game/app/game_statics.h"
#include "game/dice_events/dream_dash_sale_reward_layer.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/coin_store_popup.h"
#include "game/map/purchase_delivery.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/node_merge_chest.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_buy_complete.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_layer.h"
#include "game/shop/layer_piggy_bank_open.h"
#include "game/shop/layer_purchase_complete.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/shop/treasure_wheel_layer.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"

using tilecore::testing::PurchaseTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Accepts null, so a missing popup turns into a failed check in the caller.
engine::Text* bodyOf(MessagePopupLayer* popup) { return popup ? popup->bodyLabel() : nullptr; }

// A plain node standing for a selling screen, under the node name of the name id.
engine::Node* openSellingScreen(engine::Node* scene, int nameId) {
    // The scene owns the node once it is added. Since a delivery may remove it, the tests
    // afterwards look for it by name and do not use the returned pointer.
    engine::Node* screen = engine::Layer::create();
    scene->addChild(screen, 0, getNameTableString(nameId));
    return screen;
}

using PurchaseDeliveryTest = PurchaseTest;

TEST_F(PurchaseDeliveryTest, TwoCoinPacksPaidTogetherArriveInTwoPasses) {
    PurchaseAwareScene* scene = runScene();
    const int before = CoinWallet::balance();
    pay(2);
    pay(5);
    pass();
    // Slot 2 brings 50000 and slot 5 brings 600000. The coin packs give up one pending slot a
    // pass, so the balance rises by 50000 first and stands 650000 higher after the second pass.
    EXPECT_EQ(CoinWallet::balance() - before, 50000) << "only the first pending pack in a pass";
    EXPECT_EQ(pending(2), 0);
    EXPECT_EQ(pending(5), 1);
    std::vector<MessagePopupLayer*> popups = messagePopups(scene);
    ASSERT_EQ(popups.size(), 1u);
    ASSERT_NE(bodyOf(popups[0]), nullptr);
    EXPECT_EQ(bodyOf(popups[0])->getString(), "50000");
    EXPECT_FLOAT_EQ(bodyOf(popups[0])->getScale(), 1.0f);
    EXPECT_EQ(popups[0]->getLocalZOrder(), 10);

    pass();
    EXPECT_EQ(CoinWallet::balance() - before, 650000);
    EXPECT_EQ(pending(5), 0);
    popups = messagePopups(scene);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(bodyOf(popups[1])->getString(), "600000");
    EXPECT_EQ(deliveredSlots(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(engine::Log::contains("purchase: slot 5 delivered: 600000 coins", engine::LogLevel::Info));
}

TEST_F(PurchaseDeliveryTest, TheSamePackPaidTwiceIsDeliveredOnceAPass) {
    PurchaseAwareScene* scene = runScene();
    const int before = CoinWallet::balance();
    pay(3, 2);
    pass();
    EXPECT_EQ(CoinWallet::balance() - before, 100000);
    // What is pending is a count and not a flag. A pass lowers it by one, so a pack paid twice
    // needs two passes, and a third pass finds 0 and grants nothing.
    EXPECT_EQ(pending(3), 1);
    pass();
    EXPECT_EQ(CoinWallet::balance() - before, 200000);
    EXPECT_EQ(pending(3), 0);
    pass();
    EXPECT_EQ(CoinWallet::balance() - before, 200000) << "nothing more than was paid";
    EXPECT_EQ(messagePopups(scene).size(), 2u);
}

// The pass runs once a second on the scene that runs.
TEST_F(PurchaseDeliveryTest, ThePassRunsOnceASecondOnTheRunningScene) {
    runScene();
    // A scene base that is made but does not run delivers nothing.
    engine::Ref<PurchaseAwareScene> idle(PurchaseAwareScene::create());
    const int before = CoinWallet::balance();
    pay(1, 3);
    advance(0.9);
    EXPECT_EQ(pending(1), 3) << "not before its second";
    advance(0.15);
    // Down by one and not by two: the idle scene, held by its reference but not running, has made
    // no pass of its own.
    EXPECT_EQ(pending(1), 2);
    EXPECT_EQ(CoinWallet::balance() - before, 15000);
    // The passes fall on whole seconds of the running scene. At 1.05 s one pack has arrived, at
    // 1.85 s still one, and at 2.1 s the second.
    advance(0.8);
    EXPECT_EQ(pending(1), 2);
    advance(0.25);
    EXPECT_EQ(pending(1), 1);
    // Another scene base takes over as the running scene.
    engine::Director::instance().replaceScene(PurchaseAwareScene::create());
    advance(1.1);
    // The pending count is kept in the store and not in a scene, so the new scene's first pass
    // delivers what the old one left. Three packs of 15000 make 45000.
    EXPECT_EQ(pending(1), 0);
    EXPECT_EQ(CoinWallet::balance() - before, 45000);
}

TEST_F(PurchaseDeliveryTest, DreamDashOffersAllArriveInOnePass) {
    PurchaseAwareScene* scene = runScene();
    // The default of 3 stands in for a count that has not been stored yet. It has to equal the
    // number the delivery starts from, or the difference below would be wrong.
    const int dice = store().getInt("dice_count", 3);
    const int rockets = ItemInventory::count(kItemRocket);
    const int hints = ItemInventory::count(kItemHint);
    const int shuffles = ItemInventory::count(kItemShuffle);
    const int sixes = ItemInventory::count(kItemPreLevel6);
    pay(20);
    pay(22);
    pass();
    EXPECT_EQ(pending(20), 0);
    EXPECT_EQ(pending(22), 0);
    EXPECT_EQ(store().getInt("dice_count", 3) - dice, 26);
    // Both offers contain rockets, so the sum shows that the second adds to the first and does not
    // overwrite it.
    EXPECT_EQ(ItemInventory::count(kItemRocket) - rockets, 5 + 11);
    EXPECT_EQ(ItemInventory::count(kItemHint) - hints, 9);
    EXPECT_EQ(ItemInventory::count(kItemShuffle) - shuffles, 11);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel6) - sixes, 15);
    EXPECT_EQ(deliveredSlots(), (std::vector<int>{20, 22}));
    int popups = 0;
    for (engine::Node* child : scene->getChildren()) popups += child->getName() == DreamDashSaleRewardLayer::kNodeName;
    EXPECT_EQ(popups, 2) << "one popup for each offer";
}

TEST_F(PurchaseDeliveryTest, MergePacksArriveOneAPass) {
    runScene();
    int changed = 0;
    // The lambda refers to the local counter, so the observer has to be removed before the test
    // returns. The fixture is the key under which that is done.
    engine::NotificationCenter::instance().addObserver(this, NodeMergeChest::kChangedNotification,
                                                       [&](engine::Object*) { ++changed; });
    const int before = CoinWallet::balance();
    pay(24);
    pay(25);
    pass();
    EXPECT_EQ(pending(24), 0);
    EXPECT_EQ(pending(25), 1);
    EXPECT_EQ(NodeMergeChest::count(2), 1);
    EXPECT_EQ(CoinWallet::balance() - before, 50000);
    // Paid last, yet delivered ahead of slot 25, which has been waiting: the order of the slots in
    // the table decides, not the order of payment.
    pay(23);
    pass();
    EXPECT_EQ(pending(23), 0) << "slot 23 is tested first";
    EXPECT_EQ(pending(25), 1);
    EXPECT_EQ(NodeMergeChest::count(1), 1);
    pass();
    EXPECT_EQ(pending(25), 0);
    EXPECT_EQ(NodeMergeChest::count(2), 2);
    // Slots 24 and 25 bring 50000 each and slot 23 brings 20000, together 120000. Each of the
    // three chests has posted its own change notification.
    EXPECT_EQ(CoinWallet::balance() - before, 120000);
    EXPECT_EQ(changed, 3);
    engine::NotificationCenter::instance().removeAllObservers(this);
}

// Everything pending at once: one pass visits the groups in their order, taking one slot of each
// first-only group and every pending slot of the others.
TEST_F(PurchaseDeliveryTest, OnePassVisitsTheSlotsInTheirFixedOrder) {
    runScene();
    // This pays slots 7 to 11 as well, which no entry takes, so they are missing from the expected
    // list.
    for (int slot = 1; slot <= 46; ++slot) pay(slot);
    pass();
    // Slots 1, 26 and 23 come from the groups that give up only their first pending slot: 1 to 6,
    // 26 to 28 and 23 to 25. The other slots are all taken in this pass. The sequence is part of
    // the behaviour, so moving a group in the table changes this list.
    EXPECT_EQ(deliveredSlots(), (std::vector<int>{1, 26, 23, 29, 19, 18, 17, 16, 15, 14, 13, 12, 32, 33, 31,
                                                  30, 20, 21, 22, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
                                                  46}));
    // deliveredSlots() goes by the log history, so clearing it leaves the second pass alone. By
    // then just the three first-only groups still have something to give, each its next slot.
    engine::Log::clearHistory();
    pass();
    EXPECT_EQ(deliveredSlots(), (std::vector<int>{2, 27, 24}));
}

// Slots that no shop sells keep their purchase.
TEST_F(PurchaseDeliveryTest, ASlotThatNoEntryTakesStaysPending) {
    runScene();
    const std::vector<int> kept = {7, 8, 9, 10, 11};
    for (int slot : kept) {
        EXPECT_FALSE(isDeliverable(slot)) << slot;
        pay(slot);
    }
    const int before = CoinWallet::balance();
    // Several passes, since a slot must neither be granted nor have its count lowered by being
    // passed over again.
    for (int i = 0; i < 3; ++i) pass();
    for (int slot : kept) EXPECT_EQ(pending(slot), 1) << "slot " << slot;
    EXPECT_EQ(CoinWallet::balance(), before);
    EXPECT_TRUE(deliveredSlots().empty());
}

// What each slot of plain goods grants: boosters through the inventory and coins to the balance.
TEST_F(PurchaseDeliveryTest, EachSlotGrantsItsGoods) {
    // Items and coins are increases over the state before the case. A booster that is not listed
    // must stay unchanged.
    struct Case {
        int slot;
        std::vector<std::pair<GameItem, int>> items;
        int coins;
    };
    const std::vector<std::pair<GameItem, int>> allSeven = {{kItemRocket, 2},   {kItemShuffle, 2},   {kItemHint, 2},
                                                            {kItemLightning, 2}, {kItemPreLevel5, 2}, {kItemPreLevel4, 2},
                                                            {kItemPreLevel6, 2}};
    const std::vector<Case> cases = {
        {1, {}, 15000},
        {4, {}, 220000},
        {6, {}, 1500000},
        {13, {}, 135000},
        {14, {{kItemShuffle, 11}}, 96000},
        {15, allSeven, 12000},
        {16, {{kItemLightning, 2}, {kItemPreLevel5, 2}, {kItemPreLevel4, 2}, {kItemPreLevel6, 2}}, 92000},
        {17, allSeven, 70000},
        {21, {{kItemLightning, 9}, {kItemShuffle, 9}}, 0},
        {23, {}, 20000},
        {26, {{kItemRocket, 3}}, 20000},
        {27, {{kItemShuffle, 4}}, 30000},
        {28, {{kItemShuffle, 6}}, 40000},
        {30,
         {{kItemRocket, 3}, {kItemShuffle, 3}, {kItemPreLevel5, 3}, {kItemPreLevel4, 3}, {kItemPreLevel6, 3}},
         170000},
    };
    runScene();
    for (const Case& c : cases) {
        std::vector<int> before;
        // Reads every booster from kItemShuffle to kItemPreLevel6 and not just those of the case,
        // so goods granted by mistake are noticed too. The counts are read again for each case
        // because the cases share one running scene and their goods add up.
        for (GameItem id = kItemShuffle; id <= kItemPreLevel6; id = static_cast<GameItem>(id + 1))
            before.push_back(ItemInventory::count(id));
        const int coins = CoinWallet::balance();
        pay(c.slot);
        pass();
        EXPECT_EQ(pending(c.slot), 0) << "slot " << c.slot;
        EXPECT_EQ(CoinWallet::balance() - coins, c.coins) << "slot " << c.slot;
        std::vector<int> expected = before;
        // The item id itself is the index here, which fits the vectors above only as long as
        // kItemShuffle is 0 and the ids follow one another without a gap.
        for (const auto& item : c.items) expected[static_cast<std::size_t>(item.first)] += item.second;
        std::vector<int> after;
        for (GameItem id = kItemShuffle; id <= kItemPreLevel6; id = static_cast<GameItem>(id + 1))
            after.push_back(ItemInventory::count(id));
        EXPECT_EQ(after, expected) << "slot " << c.slot;
    }
}

// The sale offers' screens go when their offer is delivered; a screen that is not open is left alone.
TEST_F(PurchaseDeliveryTest, ADeliveredSaleOfferRemovesItsOpenScreen) {
    PurchaseAwareScene* scene = runScene();
    // Opens five offer screens while two offers are paid, so the test can tell the removal of the
    // right two, 2798 and 2801, from the removal of all.
    for (int nameId = 2798; nameId <= 2802; ++nameId) openSellingScreen(scene, nameId);
    pay(17);
    pay(14);
    pass();
    EXPECT_EQ(scene->getChildByName(getNameTableString(2798)), nullptr);
    EXPECT_EQ(scene->getChildByName(getNameTableString(2801)), nullptr);
    for (int nameId : {2799, 2800, 2802})
        EXPECT_NE(scene->getChildByName(getNameTableString(nameId)), nullptr) << nameId;
    // One thanks at a time: slot 17's shows, and slot 14's goods come without a second one.
    auto* thanks = scene->getChildByName<LayerPurchaseComplete>(LayerPurchaseComplete::kNodeName);
    ASSERT_NE(thanks, nullptr);
    // Slot 17 is visited before slot 14, so its popup is the one that takes the place. The goods
    // of slot 14 must not depend on getting a popup.
    EXPECT_EQ(thanks->shownType(), 0);
    EXPECT_TRUE(engine::Log::contains("slot 14: a purchase-complete popup shows already; the goods are granted"));
}

TEST_F(PurchaseDeliveryTest, ThePiggyBankPaysItsCoinsOnceAndShowsThemOpen) {
    PurchaseAwareScene* scene = runScene();
    store().setInt(PiggyBankLayer::kCoinsKey, 70000);
    openSellingScreen(scene, PiggyBankLayer::kNameId);
    const int before = CoinWallet::balance();
    pay(18);
    pass();
    EXPECT_TRUE(PiggyBankLayer::isBought());
    // 70000 is stored on purpose above what a full bank holds, so the payment has to stop at
    // 65000.
    EXPECT_EQ(CoinWallet::balance() - before, 65000) << "at most a full bank";
    EXPECT_EQ(scene->getChildByName(getNameTableString(PiggyBankLayer::kNameId)), nullptr);
    auto* open = scene->getChildByName<LayerPiggyBankOpen>(LayerPiggyBankOpen::kNodeName);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getLocalZOrder(), 0);
    // Collecting only flies the coins already paid.
    engine::Node* button = open->findChildByName(getNameTableString(1490));
    ASSERT_NE(button, nullptr);
    int posts = 0;
    // Counting starts after the delivery, so what is counted is what the open popup posts when it
    // is collected.
    engine::NotificationCenter::instance().addObserver(scene, "check_show_layer", [&](engine::Object*) { ++posts; });
    advance(3.0);
    engine::Director::instance().tap(button->worldPosition());
    EXPECT_TRUE(open->hasCollected());
    advance(4.0);
    // The 4 s let the flying coins land. Had the flight credited them, the balance would now have
    // risen by 130000.
    EXPECT_EQ(CoinWallet::balance() - before, 65000);
    // The bank went without its own close: the popup in its place goes on with the chain, once.
    EXPECT_EQ(posts, 1);
    engine::NotificationCenter::instance().removeAllObservers(scene);
}

TEST_F(PurchaseDeliveryTest, PassesAndTracksAreUnlockedAndTheirOffersRemoved) {
    PurchaseAwareScene* scene = runScene();
    // The pass is stored under a key that ends in the season number. With season 2 the key is
    // flower_vip2, and flower_vip0 must not appear.
    store().setInt(FarmPassLayer::kSeasonKey, 2);
    openSellingScreen(scene, FarmPassLayer::kVipOfferNameId);
    openSellingScreen(scene, MonthlyCollectionLayer::kVipOfferNameId);
    openSellingScreen(scene, TreasureWheelLayer::kOfferNameId);
    pay(29);
    pay(19);
    pay(12);
    pass();
    EXPECT_EQ(store().getInt("flower_vip2", 0), 1);
    EXPECT_FALSE(store().has("flower_vip0"));
    EXPECT_TRUE(FarmPassLayer::isVip());
    EXPECT_EQ(store().getInt("monthly_vip", 0), 1);
    EXPECT_EQ(store().getInt("treasure_wheel_bought", 0), 1);
    EXPECT_EQ(store().getInt("treasure_wheel_bought_times", 0), 1);
    for (int nameId : {FarmPassLayer::kVipOfferNameId, MonthlyCollectionLayer::kVipOfferNameId,
                       TreasureWheelLayer::kOfferNameId})
        EXPECT_EQ(scene->getChildByName(getNameTableString(nameId)), nullptr) << nameId;
}

// Two wheel purchases before a spin give two waiting spins; using one leaves the other.
TEST_F(PurchaseDeliveryTest, PaidWheelSpinsAreCounted) {
    runScene();
    // One slot paid twice takes two passes, even though the wheel does not belong to a first-only
    // group.
    pay(12, 2);
    pass();
    pass();
    EXPECT_EQ(TreasureWheelLayer::waitingSpins(), 2);
    EXPECT_EQ(TreasureWheelLayer::boughtTimes(), 2);
    // setBought(false) uses up one waiting spin: 2 becomes 1, then 0, and the third call stays at
    // 0 and does not go below. The number of times bought is a running total that spending leaves
    // alone.
    TreasureWheelLayer::setBought(false);
    EXPECT_TRUE(TreasureWheelLayer::isBought());
    TreasureWheelLayer::setBought(false);
    TreasureWheelLayer::setBought(false);
    EXPECT_EQ(TreasureWheelLayer::waitingSpins(), 0);
    EXPECT_EQ(TreasureWheelLayer::boughtTimes(), 2);
}

TEST_F(PurchaseDeliveryTest, TheMagicalSaleStartsOverAfterItsBundle) {
    runScene();
    store().setString(MagicalSaleLayer::kConfigKey, "4*2*5*3");
    pay(30);
    pass();
    // All four fields go back to 0, whatever stage the sale had reached.
    EXPECT_EQ(store().getString(MagicalSaleLayer::kConfigKey, ""), "0*0*0*0");
}

// The game that sold a ticket pack is stored when the purchase is sent: a pack sold by each game goes
// to that game, one sold by neither gives its booster and coins only.
TEST_F(PurchaseDeliveryTest, TicketPacksGoToTheGameThatSoldThem) {
    runScene();
    const int run = LayerMonkeyRunStart::tickets();
    const int pair = LayerMagicPairStart::tickets();
    EXPECT_EQ(run, 30);
    // The send stores the seller under the slot's soldByKey() and passes a message to the
    // platform, here 50 above the slot: 78 for slot 28 and 76 for slot 26. The delivery later
    // reads the seller back, since the payment itself names just the slot.
    LayerMonkeyRunBuyComplete::buyTicketPack(28, LayerMonkeyRunBuyComplete::kRunGame);
    LayerMonkeyRunBuyComplete::buyTicketPack(26, LayerMonkeyRunBuyComplete::kMagicPair);
    EXPECT_EQ(platform::Device::instance().messages(), (std::vector<int>{78, 76}));
    pay(28);
    pay(26);
    pass();
    // Ticket packs go one a pass. Slot 26 arrives in the first although it was paid last, and slot
    // 28 in the second.
    pass();
    EXPECT_EQ(LayerMonkeyRunStart::tickets() - run, 240);
    EXPECT_EQ(LayerMagicPairStart::tickets() - pair, 75);

    const int coins = CoinWallet::balance();
    const int shuffles = ItemInventory::count(kItemShuffle);
    // Game 5 is neither of the two. The pack must still be granted, with its 30000 coins and 4
    // shuffles, while its tickets go to no one and a warning is logged.
    LayerMonkeyRunBuyComplete::buyTicketPack(27, 5);
    pay(27);
    pass();
    EXPECT_EQ(CoinWallet::balance() - coins, 30000);
    EXPECT_EQ(ItemInventory::count(kItemShuffle) - shuffles, 4);
    EXPECT_EQ(LayerMonkeyRunStart::tickets() - run, 240);
    EXPECT_EQ(LayerMagicPairStart::tickets() - pair, 75);
    EXPECT_TRUE(engine::Log::contains("slot 27 was sold by game 5, which takes no tickets", engine::LogLevel::Warning));

    // Only ticket packs are sold this way.
    LayerMonkeyRunBuyComplete::buyTicketPack(3, LayerMonkeyRunBuyComplete::kRunGame);
    // The three messages are those for slots 28, 26 and 27. Slot 3 is a coin pack, so the call
    // sends nothing and stores no seller.
    EXPECT_EQ(platform::Device::instance().messages().size(), 3u);
    EXPECT_FALSE(store().has(LayerMonkeyRunBuyComplete::soldByKey(3)));
}

TEST_F(PurchaseDeliveryTest, ANegativeStoredTicketCountCountsAsNone) {
    store().setInt(LayerMagicPairStart::kTicketKey, -40);
    store().setInt(LayerMonkeyRunStart::kTicketKey, -1);
    EXPECT_EQ(LayerMagicPairStart::tickets(), 0);
    // Adding starts from the count as tickets() reads it, which is 0. Starting from the raw -40
    // would leave the player with 35 of the 75 tickets.
    LayerMagicPairStart::addTickets(75);
    LayerMonkeyRunStart::addTickets(150);
    EXPECT_EQ(store().getInt(LayerMagicPairStart::kTicketKey, 0), 75);
    EXPECT_EQ(store().getInt(LayerMonkeyRunStart::kTicketKey, 0), 150);
}

// A completion popup that cannot be made costs the player nothing.
TEST_F(PurchaseDeliveryTest, APopupThatCannotBeMadeStillGrantsTheGoods) {
    // With strict layouts off, the bare root below makes the popup fail to build and leaves the
    // delivery to carry on. The setting outlives the scene, so it is turned on again at the end.
    engine::Layout::setStrict(false);
    writeAsset("layouts/ccf_pump_appear.json", R"({"version": 1, "root": {"type": "Node", "name": "bare"}})");
    PurchaseAwareScene* scene = runScene();
    const int before = CoinWallet::balance();
    pay(6);
    pass();
    EXPECT_EQ(CoinWallet::balance() - before, 1500000);
    // The purchase counts as delivered although nothing was shown. If it stayed pending, the next
    // pass would grant the coins again.
    EXPECT_EQ(pending(6), 0);
    EXPECT_TRUE(messagePopups(scene).empty());
    EXPECT_TRUE(engine::Log::contains("slot 6: the coin message popup could not be made", engine::LogLevel::Warning));
    engine::Layout::setStrict(true);
}

// A payment reported before a kill is still delivered by the next start, and a delivery the kill
// interrupted after its frame is not delivered twice.
TEST_F(PurchaseDeliveryTest, APurchasePaidBeforeAKillIsDeliveredAfterTheRestart) {
    const std::string path = (assetFolder() / "purchase.db").string();
    ASSERT_TRUE(store().openDatabase(path));
    const int before = CoinWallet::balance();
    runScene();
    pay(4);
    pay(26);
    LayerMonkeyRunBuyComplete::buyTicketPack(27, LayerMonkeyRunBuyComplete::kRunGame);
    pay(27);
    // Payments and the seller of slot 27 reach the database with this commit. Without the frame
    // they would exist in memory alone and the kill would take them.
    frame();  // the frame's commit

    // The kill: what the memory held is gone, the database is read as the next start reads it.
    engine::Director::instance().reset();
    resetGameStatics();
    // Drops the values held in memory before the file is opened again, so what the checks see can
    // only have come from the database.
    store().useMemory();
    ASSERT_TRUE(store().openDatabase(path));
    EXPECT_EQ(pending(4), 1);
    EXPECT_EQ(pending(27), 1);
    const int tickets = LayerMonkeyRunStart::tickets();
    runScene();
    pass();
    // The first pass takes slot 4 for 220000 and, from the ticket packs, slot 26 for 20000. Slot
    // 27 has to wait for the second pass.
    EXPECT_EQ(CoinWallet::balance() - before, 220000 + 20000);
    pass();
    EXPECT_EQ(pending(4), 0);
    EXPECT_EQ(pending(27), 0);
    EXPECT_EQ(LayerMonkeyRunStart::tickets() - tickets, 150) << "the game stored at the send";

    // Killed again: nothing is delivered a second time.
    const int balance = CoinWallet::balance();
    engine::Director::instance().reset();
    resetGameStatics();
    store().useMemory();
    ASSERT_TRUE(store().openDatabase(path));
    // Already right before a scene runs, so the granted coins were in the database when the second
    // kill came. The pass that follows must add nothing to them.
    EXPECT_EQ(CoinWallet::balance(), balance);
    runScene();
    pass();
    EXPECT_EQ(CoinWallet::balance(), balance);
    // Lets go of the database file, so the store does not stay on it after the test.
    store().useMemory();
}

// The database after every frame around a pass: the lowered flag and the granted goods are always
// written together, so a kill between frames can neither lose the pack nor deliver it twice.
TEST_F(PurchaseDeliveryTest, TheLoweredFlagAndTheGoodsReachTheDatabaseInOneFrame) {
    const std::string path = (assetFolder() / "frames.db").string();
    ASSERT_TRUE(store().openDatabase(path));
    runScene();
    const int before = CoinWallet::balance();
    // Slots 5 and 30 belong to different groups, so one pass takes both. The two flags on disk
    // therefore add up to 2 or 0, and a 1 would mean a frame that caught half a pass.
    pay(5);
    pay(30);
    int seenPending = 0, seenDelivered = 0;
    for (int f = 0; f < 90; ++f) {
        frame();
        std::map<std::string, engine::SettingValue> disk;
        // A separate reader opened in each frame sees what has been written to the file, not what
        // the store still holds in memory.
        engine::SqliteBackend reader;
        ASSERT_TRUE(reader.open(path));
        ASSERT_TRUE(reader.load(disk));
        // A key that was never written is absent from the file, so the caller gives the value that
        // means no change: 0 for a flag, the starting balance for the coins and 3 for the rockets.
        auto intOf = [&](const std::string& key, int def) {
            auto it = disk.find(key);
            return it == disk.end() ? def : static_cast<int>(std::get<int64_t>(it->second));
        };
        const int flags = intOf(CoinStore::pendingKey(5), 0) + intOf(CoinStore::pendingKey(30), 0);
        const int gold = intOf("goldCount", before) - before;
        if (flags == 2) {
            EXPECT_EQ(gold, 0) << "frame " << f;
            ++seenPending;
        } else {
            EXPECT_EQ(flags, 0) << "frame " << f << ": both slots go in one pass";
            EXPECT_EQ(gold, 600000 + 170000) << "frame " << f;
            // Slot 30 adds 3 rockets to the 3 a player starts with. This checks the goods as well
            // as the coins in the same frame as the flags.
            EXPECT_EQ(intOf(ItemInventory::countKey(kItemRocket), 3), 6) << "frame " << f;
            ++seenDelivered;
        }
    }
    // Both states must have been seen. If the pass had not fallen within the 90 frames, the checks
    // in the loop would hold without proving anything.
    EXPECT_GT(seenPending, 0);
    EXPECT_GT(seenDelivered, 0);
    store().useMemory();
}

TEST_F(PurchaseDeliveryTest, EntriesThatCannotBeDeliveredAreRefused) {
    auto deliver = [](engine::Scene&, int) { return std::string("nothing"); };
    PurchaseDelivery taken;
    taken.place = DeliveryPlace::Jigsaw;
    // Slot 7 is free and slot 3 is taken. The entry is refused as a whole, so slot 7 must not
    // become deliverable through it.
    taken.slots = {7, 3};
    taken.deliver = deliver;
    EXPECT_FALSE(addPurchaseDelivery(taken)) << "slot 3 belongs to the coin packs";
    EXPECT_FALSE(isDeliverable(7));
    EXPECT_TRUE(isDeliverable(37)) << "the refused entry leaves the place's own entry";
    PurchaseDelivery outside = taken;
    // The slots end at 46, so 47 is refused for being out of range and not for being taken.
    outside.slots = {47};
    EXPECT_FALSE(addPurchaseDelivery(outside));
    PurchaseDelivery empty = taken;
    // Slot 7 is valid and free, so the missing deliver function is the one reason left to refuse
    // this entry.
    empty.slots = {7};
    empty.deliver = nullptr;
    EXPECT_FALSE(addPurchaseDelivery(empty));
    EXPECT_FALSE(isDeliverable(7));
    EXPECT_TRUE(engine::Log::contains("store slot 3 is taken by place 0", engine::LogLevel::Error));

    // Registering the hooks again gives the same table.
    const std::size_t entries = purchaseDeliveries().size();
    // The reset registers the hooks once more. An equal number of entries shows that the table was
    // not filled a second time on top of the first.
    resetGameStatics();
    EXPECT_EQ(purchaseDeliveries().size(), entries);
}

}  // namespace
