// The rotating timed sale: when a sale starts and of which kind, its icon on the main map, its step of
// the auto-popup chain, the purchase-complete popup of each kind, and a player's whole way through one
// sale to the next.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/native_callbacks.h"
#include "game/services/text_service.h"
#include "game/shop/layer_purchase_complete.h"
#include "game/shop/program_sale_layer.h"
#include "game/shop/sales_icon.h"
#include "game/shop/timed_sales_manager.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using S = TimedSalesManager;
using tilecore::testing::DiskCopy;
using tilecore::testing::PostCounter;
using tilecore::testing::warningsAbout;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }
int64_t now() { return secondsNow(); }
// The stored end, as the store holds it.
int64_t storedEnd() { return static_cast<int64_t>(store().getDouble(S::kEndTimeKey, 0.0)); }
void storeEnd(int64_t end) { store().setDouble(S::kEndTimeKey, static_cast<double>(end)); }
// Removes the end, the type, the shown flag and the five counts, so the next read finds a store
// where no sale ever ran and storedEnd() gives 0.
void forgetSales() {
    for (const char* key : {S::kEndTimeKey, S::kTypeKey, S::kCanShowKey}) store().remove(key);
    for (int t = 0; t < 5; ++t) store().remove(S::kShowTimesKeyPrefix + std::to_string(t));
}
void storeCounts(const std::array<int, 5>& counts) {
    for (int t = 0; t < 5; ++t) store().setInt(S::kShowTimesKeyPrefix + std::to_string(t), counts[static_cast<std::size_t>(t)]);
}
// Reads through showCount() and not from the raw store, so the tests see the counts as the sale
// code does.
std::array<int, 5> counts() {
    std::array<int, 5> c{};
    for (int t = 0; t < 5; ++t) c[static_cast<std::size_t>(t)] = S::showCount(t);
    return c;
}
// Counts in the order of the item ids, so two results can be compared place by place.
std::vector<int> boosters() {
    std::vector<int> c;
    for (int id = kItemShuffle; id <= kItemPreLevel6; ++id) c.push_back(ItemInventory::count(static_cast<GameItem>(id)));
    return c;
}

class TimedSaleTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // With the sale's step alone in the chain, no other popup can take its turn or change
        // layerToShow.
        tilecore::testing::keepOnlyChainSteps({SalesIcon::kChainStep});
        // The island build view, not the villa's.
        store().setBool("complete_pet_4", true);
    }

    // A new map, as the game builds it on entering (the old one goes).
    MainMapScene* enterMap(int level) {
        // Level and entry type are set before create(), because building the map already decides
        // whether a sale starts.
        LevelStore::setCurrentLevel(level);
        MainMapScene::fromType = kEnterAfterStartUp;
        MainMapScene* map = MainMapScene::create();
        // An EXPECT, since ASSERT macros cannot be used in a function that returns a value.
        // Callers get null on failure, and salesIcon() passes it on.
        EXPECT_NE(map, nullptr);
        if (map) engine::Director::instance().runSceneNow(map);
        return map;
    }
    static MapEventIcon* salesIcon(MainMapScene* map) {
        return map ? dynamic_cast<MapEventIcon*>(map->controllerOf(SalesIcon::kNodeNameId)) : nullptr;
    }
    // The indices of the kind images that show.
    static std::vector<int> shownImages(MapEventIcon* icon) {
        // Names 2092 to 2095 are the four images, returned as 0 to 3. A list instead of a single
        // index also catches two images showing at once.
        std::vector<int> shown;
        for (int i = 0; i < 4; ++i)
            if (engine::Layout::child(icon->button(), nameOf(2092 + i))->isVisible()) shown.push_back(i);
        return shown;
    }
    // Plain layers in place of the five sale popups, under their node names.
    static void standInSalePopups() {
        // These layers neither sell nor close themselves, so a test can check just whether one is
        // on the map under its name, and must remove it by hand.
        for (int t = 0; t < 5; ++t)
            addMapLayer({.layer = S::kFirstLayer + t,
                         .nodeNameId = S::popupNameId(t),
                         .create = []() -> engine::Node* { return engine::Layer::create(); }});
    }
    static LayerPurchaseComplete* thanksOn(engine::Node* scene) {
        return scene->getChildByName<LayerPurchaseComplete>(LayerPurchaseComplete::kNodeName);
    }
    // Sends a tap at the button's place on the screen through the director instead of calling the
    // button, so the scene has to route the touch to it. A null button gives false.
    static bool press(engine::Widget* button) {
        return button && engine::Director::instance().tap(button->worldPosition());
    }
};

// --- when a sale starts

TEST_F(TimedSaleTest, ASaleStartsFromLevel19WhenNoneEverRanOrTheLastEndedMoreThan86399SecondsAgo) {
    // The cases sit on both sides of each limit. An end 0 to 1800 seconds ahead leaves things as
    // they are; one 1801 ahead cannot come from a sale of 1800 seconds, so a new sale starts. A
    // past end blocks until a full 86400 seconds have gone by. Below level 19 nothing starts.
    struct Case {
        const char* what;
        int level;
        std::optional<int> endFromNow;  // none: no sale was ever started
        bool starts;
    } cases[] = {
        {"fresh store at level 19", 19, std::nullopt, true},
        {"fresh store at level 18", 18, std::nullopt, false},
        {"ended 86399 s ago", 19, -86399, false},
        {"ended 86400 s ago", 19, -86400, true},
        {"ended 86400 s ago, level 18", 18, -86400, false},
        {"ended this second", 19, 0, false},
        {"running, 1800 s left", 19, 1800, false},
        {"an end 1801 s ahead: the clock went back", 19, 1801, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before stored; otherwise a "fresh store" row would find the last
        // sale's end.
        forgetSales();
        LevelStore::setCurrentLevel(c.level);
        if (c.endFromNow) storeEnd(now() + *c.endFromNow);
        // Set as if the last sale had been shown. A new sale must clear the flag, while a refused
        // start must leave it at 1.
        store().setInt(S::kCanShowKey, 1);
        const int64_t before = storedEnd();

        EXPECT_EQ(S::startIfDue(), c.starts);
        if (c.starts) {
            // The new end counts from now, not from the old end.
            EXPECT_EQ(storedEnd(), now() + 1800);
            EXPECT_EQ(S::secondsLeft(), 1800);
            EXPECT_TRUE(S::shouldShow()) << "a new sale is offered by the chain again";
        } else {
            EXPECT_EQ(storedEnd(), before);
            EXPECT_EQ(store().getInt(S::kCanShowKey, 0), 1);
        }
    }
}

TEST_F(TimedSaleTest, TheKindStartedLeastOftenComesNextTiesTakingTheLowerType) {
    std::vector<int> kinds;
    // From five zero counts, each reset takes the first kind still at 0, giving 0, 1, 2, 3, 4.
    // Then all stand at 1 and the tie goes to type 0 again, which ends at 2.
    for (int i = 0; i < 6; ++i) {
        S::reset();
        kinds.push_back(S::currentType());
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(counts(), (std::array<int, 5>{2, 1, 1, 1, 1}));

    struct Case {
        // In the first row the lowest count is 3, held by types 1, 2 and 4, so type 1 comes next.
        // The last row is an exception to the rule: types 1 to 4 tie at 15000000, yet type 0 is
        // taken with its 20000000.
        std::array<int, 5> before;
        int next;
    } cases[] = {
        {{5, 3, 3, 4, 3}, 1},
        {{1, 1, 1, 1, 0}, 4},
        {{2, 2, 1, 1, 3}, 2},
        {{20000000, 15000000, 15000000, 15000000, 15000000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        storeCounts(c.before);
        S::reset();
        EXPECT_EQ(S::currentType(), c.next);
        // A reset raises the count of the kind taken by one and leaves the other four alone.
        std::array<int, 5> after = c.before;
        ++after[static_cast<std::size_t>(c.next)];
        EXPECT_EQ(counts(), after);
    }
}

// A stored type is brought to the nearest end of 0..4: 9 reads as 4 and -3 as 0. A count of -5
// reads as 0, which is below the others' 1, so type 3 comes next.
TEST_F(TimedSaleTest, DamagedStoredTypeAndCountsReadInRangeWithOneWarningEach) {
    using Stored = std::map<std::string, engine::SettingValue>;
    struct Case {
        const char* what;
        Stored stored;
        int type;   // as read
        int image;  // the icon's image
        int next;   // the kind a new sale takes
    } cases[] = {
        {"type 9", {{"sales_type", int64_t{9}}}, 4, 2, 0},
        {"type -3", {{"sales_type", int64_t{-3}}}, 0, 3, 0},
        {"a count below 0",
         {{"sales_show_times0", int64_t{1}},
          {"sales_show_times1", int64_t{1}},
          {"sales_show_times2", int64_t{1}},
          {"sales_show_times3", int64_t{-5}},
          {"sales_show_times4", int64_t{1}}},
         0,
         3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Warnings are counted per case, so those of the case before have to go.
        engine::Log::clearHistory();
        store().useBackend(std::make_unique<DiskCopy>(c.stored));
        EXPECT_EQ(S::currentType(), c.type);
        // The second read gives the same value and must not add a second warning; the count is
        // checked at the end of the case.
        EXPECT_EQ(S::currentType(), c.type);
        EXPECT_EQ(SalesIcon::imageOf(S::currentType()), c.image);
        // -1 is no layer, so a value left by the case before cannot pass for this one's request.
        MainMapScene::layerToShow = -1;
        S::openCurrentLayer();
        EXPECT_EQ(MainMapScene::layerToShow, S::kFirstLayer + c.type) << "the popup of the type as read";
        S::reset();
        EXPECT_EQ(S::currentType(), c.next);
        // The new count is 1, built on the 0 that was read and not on the stored -5, which would
        // have given -4.
        if (c.next == 3) {
            EXPECT_EQ(S::showCount(3), 1);
        }
        // One warning where the store holds the damaged key, none where the key is missing: an
        // absent value is not damage.
        EXPECT_EQ(warningsAbout("\"sales_type\""), c.stored.count("sales_type") ? 1 : 0);
        EXPECT_EQ(warningsAbout("\"sales_show_times3\""), c.stored.count("sales_show_times3") ? 1 : 0);
    }
    // Puts a plain memory store back, so the damaged copy does not stay behind.
    store().useMemory();
}

// --- the icon

TEST_F(TimedSaleTest, TheIconShowsTheKindsImageAndTheTimeLeftAndHidesAtTheEnd) {
    // The image for each type; types 1 and 2 share image 1.
    const int images[] = {3, 1, 1, 0, 2};
    const char* shown[] = {"29:59", "29:58", "29:57", "29:56", "29:55"};
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(t);
        // The ends lie 1799 down to 1795 seconds ahead, all within a running sale, so entering the
        // map starts none. Each type gets its own time, so a label kept from the map before would
        // be noticed.
        storeEnd(now() + 1799 - t);
        store().setInt(S::kTypeKey, t);
        MapEventIcon* icon = salesIcon(enterMap(30));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->iconNode()->isVisible());
        EXPECT_EQ(icon->countdownLabel()->getString(), shown[t]);
        EXPECT_EQ(shownImages(icon), std::vector<int>{images[t]});
    }

    // A clock set back: an end 1801 s ahead gives way to a new sale at the map's build.
    storeEnd(now() + 1801);
    MapEventIcon* icon = salesIcon(enterMap(30));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->countdownLabel()->getString(), "30:00");
    // The stored type was 4 from the last round. The loop started no sale, so the counts were
    // still 0 and the new sale takes type 0.
    EXPECT_EQ(S::currentType(), 0);
    EXPECT_EQ(S::showCount(0), 1);

    // The end is one second ahead and two seconds pass, so the icon has to hide by itself on a map
    // that is already open.
    storeEnd(now() + 1);
    advance(2.0);
    EXPECT_EQ(S::secondsLeft(), -1);
    EXPECT_FALSE(icon->iconNode()->isVisible());
}

TEST_F(TimedSaleTest, BelowLevel19NoSaleStartsButARunningOneShowsAndItsTapOpensItsPopup) {
    MapEventIcon* icon = salesIcon(enterMap(18));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->iconNode()->isVisible());
    // No start was made, not even one without an icon: the stored end still reads 0.
    EXPECT_EQ(storedEnd(), 0);

    storeEnd(now() + 600);
    store().setInt(S::kTypeKey, 3);
    // Marks the sale as already shown, so the chain leaves it alone and the request below can come
    // from the tap alone.
    store().setInt(S::kCanShowKey, 1);
    MainMapScene* map = enterMap(18);
    icon = salesIcon(map);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->countdownLabel()->getString(), "10:00");
    EXPECT_EQ(map->getChildByName(SalesIcon::kNodeName), icon);

    // Gives the chain time for its step before layerToShow is cleared; a request from the chain
    // would otherwise mix with the tap's.
    advance(0.6);
    MainMapScene::layerToShow = -1;
    ASSERT_TRUE(press(icon->button()));
    EXPECT_EQ(MainMapScene::layerToShow, kLayerSaleLeaflet);
    // The tap does not depend on the shown flag and leaves it as it was.
    EXPECT_EQ(store().getInt(S::kCanShowKey, 0), 1);
    const auto played = tilecore::testing::playedFiles();
    EXPECT_EQ(std::count(played.begin(), played.end(), "light/aad_far_if.ogg"), 1);
}

TEST_F(TimedSaleTest, TheIconTakesItsPlaceBelowThePiggyBankInTheRightColumn) {
    MainMapScene* map = enterMap(36);
    MapEventIcon* icon = salesIcon(map);
    ASSERT_NE(icon, nullptr);
    // The place below is measured from the piggy bank, so it has to be showing at this level for
    // the next check to mean anything.
    ASSERT_TRUE(map->iconNode(2966)->isVisible());
    // One row below the piggy bank.
    EXPECT_FLOAT_EQ(icon->iconNode()->getPosition().y, map->iconNode(2966)->getPosition().y - MainMapScene::kRowSpacing);
    EXPECT_FLOAT_EQ(icon->iconNode()->getPosition().x, MainMapScene::kRightColumnX);
}

// --- the chain's step

TEST_F(TimedSaleTest, TheChainShowsTheSaleOnceAndOnlyWhenItsPopupIsOnTheMap) {
    // The sale's popups are not on the map: the switch is asked, nothing counts as shown.
    MainMapScene* map = enterMap(19);
    MainMapScene::layerToShow = -1;
    advance(0.6);
    EXPECT_EQ(MainMapScene::layerToShow, kLayerProgramSale);
    // Applies where no popup is registered for the layer. The request alone must not mark the sale
    // as shown, or the player would never be offered it by the chain.
    if (!findMapLayer(kLayerProgramSale)) {
        EXPECT_EQ(store().getInt(S::kCanShowKey, 0), 0) << "offered again at a later visit";
        EXPECT_FALSE(map->isChainActive()) << "the chain went on to its end";
    }

    // Brings the flag back to 0 whichever way the first part went, so the second part starts from
    // a sale not yet shown.
    store().setInt(S::kCanShowKey, 0);
    standInSalePopups();
    map = enterMap(19);
    advance(0.6);
    EXPECT_NE(map->getChildByName(nameOf(2798)), nullptr);
    // The flag is set once the popup really is on the map.
    EXPECT_EQ(store().getInt(S::kCanShowKey, 0), 1);
    EXPECT_FALSE(S::shouldShow());

    map->getChildByName(nameOf(2798))->removeFromParent();
    // The same sale still runs on this new map, but the flag is 1, so the chain passes it by.
    map = enterMap(19);
    advance(0.6);
    EXPECT_EQ(map->getChildByName(nameOf(2798)), nullptr) << "once per sale";
    ASSERT_TRUE(press(salesIcon(map)->button()));
    EXPECT_NE(map->getChildByName(nameOf(2798)), nullptr) << "the icon opens it still";
}

// --- the purchase-complete popup

TEST_F(TimedSaleTest, EachSlotShowsTheCompletePopupOfItsKindWhateverTheStoredType) {
    const char* roots[] = {"purchaseComplete0", "purchaseComplete1", "purchaseComplete2", "purchaseComplete3",
                           "purchaseComplete4"};
    PurchaseAwareScene* scene = runScene();
    // A fixed type that differs from the kind of four of the five slots, so a popup that followed
    // the stored type would fail for those.
    store().setInt(S::kTypeKey, 2);
    for (int slot = 17; slot >= 13; --slot) {
        // Slot 17 is type 0 and slot 13 is type 4.
        const int t = 17 - slot;
        SCOPED_TRACE(slot);
        pay(slot);
        pass();
        LayerPurchaseComplete* thanks = thanksOn(scene);
        ASSERT_NE(thanks, nullptr);
        EXPECT_EQ(thanks->shownType(), t);
        EXPECT_EQ(thanks->root()->getName(), roots[t]);
        // The headline gets its text even where the picture takes its place and hides it.
        EXPECT_EQ(thanks->headline()->getString(), getStringById(17));
        EXPECT_EQ(engine::Layout::child<engine::Text>(thanks->closeButton(), "Text")->getString(), getStringById(3));
        // Language 0: the headline's picture where the layout has one.
        if (thanks->titlePicture()) {
            EXPECT_TRUE(thanks->titlePicture()->isVisible());
            EXPECT_FALSE(thanks->headline()->isVisible());
        } else {
            EXPECT_TRUE(thanks->headline()->isVisible());
        }
        // The popups share one node name, so the old one has to go before the next payment's can
        // be looked up.
        thanks->removeFromParent();
    }
}

TEST_F(TimedSaleTest, ThePopupShowsTheHeadlineTextInOtherLanguages) {
    selectLanguage(3);
    // The kind is a static value read by create(), so it has to be set first.
    LayerPurchaseComplete::type = 0;
    // This popup is put on no scene, so the Ref is what keeps it alive through the checks.
    engine::Ref<LayerPurchaseComplete> thanks(LayerPurchaseComplete::create());
    ASSERT_NE(thanks.get(), nullptr);
    ASSERT_NE(thanks->titlePicture(), nullptr);
    EXPECT_FALSE(thanks->titlePicture()->isVisible());
    EXPECT_TRUE(thanks->headline()->isVisible());
}

// Closing plays 80..100 and goes a third of a second later; it lets the chain go on only when it took
// the place of the offer that was bought.
TEST_F(TimedSaleTest, TheCloseGoesOnWithTheChainOnlyAfterTheBoughtOffer) {
    // Counts each play so far; the test takes the difference, as the loop runs twice.
    auto ghosts = [] {
        const auto played = tilecore::testing::playedFiles();
        return std::count(played.begin(), played.end(), "light/aad_abs_ghost.ogg");
    };
    for (bool offerOpen : {true, false}) {
        SCOPED_TRACE(offerOpen);
        PurchaseAwareScene* scene = runScene();
        // 2799 is the node name of type 1, the kind of slot 16. A plain layer will do, because the
        // delivery finds the offer by its name.
        if (offerOpen) scene->addChild(engine::Layer::create(), 0, nameOf(2799));
        pay(16);
        pass();
        EXPECT_EQ(scene->getChildByName(nameOf(2799)), nullptr);
        LayerPurchaseComplete* thanks = thanksOn(scene);
        ASSERT_NE(thanks, nullptr);
        // Whether an offer was taken away is settled at the delivery and kept by the popup until
        // it closes.
        EXPECT_EQ(thanks->goesOnWithChain(), offerOpen);
        advance(0.5);
        // Counts from here on, so posts made during the payment are left out.
        PostCounter checks("check_show_layer");
        const auto before = ghosts();
        ASSERT_TRUE(press(thanks->closeButton()));
        press(thanks->closeButton());
        EXPECT_EQ(ghosts() - before, 1) << "the second press does nothing";
        EXPECT_EQ(thanks->timeline()->getStartFrame(), 80);
        EXPECT_EQ(thanks->timeline()->getEndFrame(), 100);
        // 18 of the 20 closing frames have played, so the popup is still there; 0.1 seconds later
        // it is at 24 and gone.
        advance(0.3);
        EXPECT_EQ(thanksOn(scene), thanks);
        advance(0.1);
        EXPECT_EQ(thanksOn(scene), nullptr);
        EXPECT_EQ(checks.count, offerOpen ? 1 : 0);
    }
}

// --- all the way through

TEST_F(TimedSaleTest, AFreshPlayerAtLevel19MeetsBuysAndWaitsForTheNextSale) {
    // Has to come before completePurchase() below, whose result reaches the game through these
    // callbacks.
    registerNativeCallbacks();
    MainMapScene* map = enterMap(19);
    EXPECT_EQ(S::currentType(), 0);
    EXPECT_EQ(S::secondsLeft(), 1800);
    // Kept for the rest of the test, which sets the clock relative to this end.
    const int64_t end = storedEnd();
    MapEventIcon* icon = salesIcon(map);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->countdownLabel()->getString(), "30:00");
    EXPECT_EQ(shownImages(icon), std::vector<int>{3});

    // The chain's step opens the sale's popup through the layer switch; its buy asks for slot 17.
    MainMapScene::layerToShow = -1;
    advance(0.6);
    EXPECT_EQ(MainMapScene::layerToShow, kLayerProgramSale);
    auto* offer = dynamic_cast<ProgramSaleLayer*>(map->getChildByName(nameOf(2798)));
    ASSERT_NE(offer, nullptr) << "the program sale is on the map";
    advance(1.0);
    // Drops the messages sent while the map and the offer opened, so the list compared below holds
    // the buy's alone.
    platform::Device::instance().clearRecords();
    ASSERT_TRUE(press(offer->buyButton()));
    EXPECT_EQ(platform::Device::instance().messages(), std::vector<int>{67});

    const std::vector<int> before = boosters();
    const int coins = CoinWallet::balance();
    platform::Device::instance().completePurchase(17);
    // Waits until the device is done with the purchase; the second after it lets the map deliver
    // the goods.
    platform::Device::instance().waitIdle();
    advance(1.0);
    std::vector<int> expected = before;
    // Slot 17 grants two of each booster, seven kinds in all.
    for (int& n : expected) n += 2;
    EXPECT_EQ(boosters(), expected);
    EXPECT_EQ(CoinWallet::balance() - coins, 70000);
    EXPECT_EQ(map->getChildByName(nameOf(2798)), nullptr);
    LayerPurchaseComplete* thanks = thanksOn(map);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->root()->getName(), "purchaseComplete0") << "layout 2074";
    EXPECT_TRUE(thanks->isVisible());

    // The sale runs on to its end; the icon hides at its first refresh from then on.
    engine::WallClock::advance(static_cast<double>(end - 2 - now()));
    // The clock stood two seconds before the end. After one second one is left and the icon stays;
    // two more lead one second past the end, and it hides.
    advance(1.0);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    advance(2.0);
    EXPECT_FALSE(icon->iconNode()->isVisible());

    // One second short of the full wait: building a map now starts nothing and leaves the old end
    // in the store. One second later the 86400 are full, and the next map starts a sale.
    engine::WallClock::advance(static_cast<double>(end + 86399 - now()));
    icon = salesIcon(enterMap(19));
    EXPECT_FALSE(icon->iconNode()->isVisible());
    EXPECT_EQ(storedEnd(), end);
    engine::WallClock::advance(1.0);
    // A start is decided when the map is built, so the test enters again, and the icon has to be
    // fetched from the new map.
    icon = salesIcon(enterMap(19));
    // Type 0 has been started once and the others not at all, so the lowest of those, type 1,
    // follows.
    EXPECT_EQ(S::currentType(), 1);
    EXPECT_EQ(S::secondsLeft(), 1800);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(shownImages(icon), std::vector<int>{1});
    MainMapScene::layerToShow = -1;
    advance(0.6);
    // The new sale cleared the shown flag, so the chain asks for a popup again, this time for type
    // 1.
    EXPECT_EQ(MainMapScene::layerToShow, kLayerBundleSale);
}

}  // namespace
