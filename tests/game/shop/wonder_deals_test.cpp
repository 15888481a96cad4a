// The wonder deals: the chain of deals and its table, the layer's seven cells, a free deal taken at
// the press and its move, a paid deal bought through slot 46 and its thanks, the icon, the auto-popup
// step, and a run from the first deal through the first paid one.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/native_callbacks.h"
#include "game/services/game_clock.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_wonder_deals_complete.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/shop/wonder_deals_icon.h"
#include "game/shop/wonder_deals_item.h"
#include "game/shop/wonder_deals_layer.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::PostCounter;
using tilecore::testing::PurchaseTest;
using W = WonderDealsLayer;
using Complete = LayerWonderDealsComplete;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }
std::string row(int r) { return TextFormatter::getCsvString(W::kTextTable, r); }
platform::Device& device() { return platform::Device::instance(); }

int timesPlayed(const std::string& cue) {
    const auto files = tilecore::testing::playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

bool tapOn(engine::Node* node) { return node && engine::Director::instance().tap(node->worldPosition()); }

// The counts a player sees of the items the deals give.
struct Holdings {
    int coins = 0;
    std::vector<int> items;
    static Holdings now() {
        Holdings h;
        h.coins = CoinWallet::balance();
        for (int item = 0; item <= 8; ++item) h.items.push_back(ItemInventory::count(static_cast<GameItem>(item)));
        return h;
    }
    int item(int i) const { return items[static_cast<std::size_t>(i)]; }
};

// A free deal's flights take 1.9 s, the cells' move 2.1 s more.
constexpr double kFlightSeconds = 1.9;
constexpr double kMoveSeconds = 2.1;

class WonderDealsTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        LevelStore::setCurrentLevel(32);
        tilecore::testing::keepOnlyChainSteps({W::kChainStep});
        store().setBool("complete_pet_4", true);
        store().setDouble(PiggyBankLayer::kEndTimeKey, static_cast<double>(secondsNow()) - 1);
        running(100000);
        CoinWallet::add(5000);
    }
    static void running(int secondsLeft) { tilecore::testing::openEventWindow<W>(secondsLeft); }
    static void progress(const std::string& text) { tilecore::testing::storeEventConfig<W>(text); }
    static std::string stored() { return tilecore::testing::storedEventConfig<W>(); }

    // The layer on a scene that delivers purchases, as the map's layer switch adds it.
    W* open() {
        if (!scene_) scene_ = runScene();
        W* layer = W::create();
        if (layer) scene_->addChild(layer, 0, nameOf(W::kNameId));
        return layer;
    }
    static W* layerOn(engine::Node* scene) {
        return scene ? dynamic_cast<W*>(scene->getChildByName(nameOf(W::kNameId))) : nullptr;
    }
    static int layersOn(engine::Node* scene) {
        int n = 0;
        for (engine::Node* child : scene->getChildren()) n += dynamic_cast<W*>(child) != nullptr;
        return n;
    }
    static std::vector<int> shownDeals(W* layer) {
        std::vector<int> deals;
        for (int i = 0; i < W::kCellCount; ++i) deals.push_back(layer->cell(i)->index());
        return deals;
    }
    static std::vector<int> dealsFrom(int first) {
        std::vector<int> deals;
        for (int i = 0; i < W::kCellCount; ++i) deals.push_back(first + i);
        return deals;
    }
    // The reward effects flying from a cell.
    static int flights(WonderDealsItem* cell) {
        int n = 0;
        for (engine::Node* child : cell->cellNode()->getChildren())
            n += child->getName() == WonderDealsItem::kFlightName;
        return n;
    }
    MainMapScene* enterMap(int from) {
        MainMapScene* map = tilecore::testing::runMap(from, &kept_);
        frame();
        return map;
    }

    PurchaseAwareScene* scene_ = nullptr;
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the chain and its table

TEST_F(WonderDealsTest, PastTheLastRowTheCellsShowTheRowsFrom12Again) {
    struct Case {
        int deal;
        int items;
        std::string price;
        int firstItem, firstCount;
    } cases[] = {
        {32, 1, row(22), 3, 1},     // the last row
        {33, 4, "$2.99", 4, 2},     // row 12
        {53, 1, row(22), 3, 1},     // row 32 again
        {54, 4, "$2.99", 4, 2},     // row 12 again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deal);
        progress(std::to_string(c.deal) + "*0*0");
        W* layer = open();
        ASSERT_NE(layer, nullptr);
        WonderDealsItem* cell = layer->cell(0);
        EXPECT_EQ(cell->index(), c.deal);
        EXPECT_EQ(W::itemCount(c.deal), c.items);
        EXPECT_EQ(W::dealItem(c.deal, 0), (std::pair<GameItem, int>{static_cast<GameItem>(c.firstItem), c.firstCount}));
        for (int panel = 0; panel < WonderDealsItem::kPanels; ++panel) {
            EXPECT_EQ(cell->priceLabel(panel)->getString(), c.price);
            for (int n : {1, 2, 4}) EXPECT_EQ(cell->group(panel, n)->isVisible(), n == c.items) << n;
            for (int k = 0; k < c.items; ++k) EXPECT_EQ(cell->slot(panel, c.items, k)->getChildrenCount(), 1u) << k;
        }
        layer->removeFromParent();
    }
}

TEST_F(WonderDealsTest, BothPriceLabelsShowTheDollarPriceOrFree) {
    progress("0*0*0");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(row(22), "Free");
    struct Case {
        int cell;
        std::string text;
    } cases[] = {{0, row(22)}, {4, "$2.99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(layer->cell(c.cell)->index(), c.cell);
        EXPECT_EQ(layer->cell(c.cell)->priceLabel(0)->getString(), c.text);
        EXPECT_EQ(layer->cell(c.cell)->priceLabel(1)->getString(), c.text);
    }
}

TEST_F(WonderDealsTest, TheStoredChainReadsAtLeastZeroWithOneLogLine) {
    struct Case {
        const char* text;
        int deal, pending;
        int warnings;
    } cases[] = {{"5*0*3", 5, 3, 0}, {"-4*0*-1", 0, 0, 2}, {"2*x*-9", 2, 0, 1}, {"7", 0, 0, 0}, {"", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Log::clearHistory();
        progress(c.text);
        EXPECT_EQ(W::dealIndex(), c.deal);
        EXPECT_EQ(W::pendingDeal(), c.pending);
        EXPECT_EQ(W::dealIndex(), c.deal);
        EXPECT_EQ(tilecore::testing::warningsAbout("wonder deals: stored"), c.warnings) << "once per read list";
    }
    // A broken deal index is the first deal: the layer opens on it.
    progress("-4*0*0");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(shownDeals(layer), dealsFrom(0));
}

// --- the layer

TEST_F(WonderDealsTest, TheLayerShowsItsTextsCountdownAndSevenDeals) {
    running(90061);
    progress("3*0*0");
    for (int language : {0, 3}) {
        SCOPED_TRACE(language);
        selectLanguage(language);
        W* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(timesPlayed("aad_int_variable"), 1);
        EXPECT_EQ(layer->timeline()->getEndFrame(), 55);
        EXPECT_EQ(layer->titleLabel()->getString(), row(21));
        EXPECT_EQ(layer->titleImage()->isVisible(), language == 0);
        EXPECT_EQ(layer->titleLabel()->isVisible(), language != 0);
        EXPECT_EQ(layer->detailLabel()->getString(), row(23));
        EXPECT_FALSE(layer->overlay()->isVisible());
        EXPECT_FLOAT_EQ(layer->scrollView()->getScrollBarWidth(), 0);
        EXPECT_EQ(shownDeals(layer), dealsFrom(3));
        for (int i = 0; i < W::kCellCount; ++i) {
            const int frame = i == 0 ? WonderDealsItem::kCurrentFrame
                                     : i == W::kCellCount - 1 ? WonderDealsItem::kLastPreviewFrame
                                                              : WonderDealsItem::kPreviewFrame;
            EXPECT_EQ(layer->cell(i)->timeline()->getCurrentFrame(), frame) << i;
            EXPECT_EQ(layer->cell(i)->isCurrent(), i == 0) << i;
        }
        ASSERT_NE(layer->countdown(), nullptr);
        EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(90061));
        advance(1.0);
        EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(90060));
        layer->removeFromParent();
        engine::AudioEngine::clear();
        running(90061);
    }
}

// On a tall screen the layer, its countdown bar, its close button and the flights' points sit 80 higher.
TEST_F(WonderDealsTest, ATallScreenLiftsTheLayerAndTheFlights) {
    progress("0*0*0");
    W* flat = open();
    ASSERT_NE(flat, nullptr);
    const float closeY = flat->closeButton()->getPositionY();
    const float barY = flat->countdown()->layoutNode()->getParent()->getPositionY();
    EXPECT_FLOAT_EQ(flat->root()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(barY, 0);
    flat->removeFromParent();

    setTallScreen(1);
    W* tall = open();
    ASSERT_NE(tall, nullptr);
    EXPECT_FLOAT_EQ(tall->root()->getPositionY(), 80);
    EXPECT_FLOAT_EQ(tall->countdown()->layoutNode()->getParent()->getPositionY(), 80);
    EXPECT_FLOAT_EQ(tall->closeButton()->getPositionY(), closeY + 80);
    advance(1.0);
    ASSERT_TRUE(tapOn(tall->cell(0)->button()));
    advance(1.0);
    engine::Node* flight = tall->cell(0)->cellNode()->getChildByName(WonderDealsItem::kFlightName);
    ASSERT_NE(flight, nullptr);
    const engine::Vec2 at = flight->getParent()->convertToWorldSpace(flight->getPosition());
    EXPECT_NEAR(at.x, 360.0f, 0.01f) << "one item stands in the middle";
    EXPECT_NEAR(at.y, 720.0f, 0.01f);
    advance(1.05);
    ASSERT_TRUE(tall->isMoving());
    EXPECT_EQ(W::dealIndex(), 1);
}

// A free deal of four items: all four are granted and the chain moves on in the frame of the press;
// the flights and the move show it, and only the first flight starts the move.
TEST_F(WonderDealsTest, AFourItemFreeDealIsGrantedWholeAtThePressAndTheChainMovesOnce) {
    progress("7*0*0");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    advance(1.0);  // opened
    const Holdings before = Holdings::now();
    ASSERT_TRUE(tapOn(layer->cell(0)->button()));
    const Holdings after = Holdings::now();
    EXPECT_EQ(after.item(6), before.item(6) + 2);
    EXPECT_EQ(after.item(4), before.item(4) + 2);
    EXPECT_EQ(after.item(0), before.item(0) + 1);
    EXPECT_EQ(after.item(5), before.item(5) + 2);
    EXPECT_EQ(after.coins, before.coins);
    EXPECT_EQ(W::dealIndex(), 8);
    EXPECT_EQ(stored(), "8*0*0") << "saved at the press";
    EXPECT_EQ(flights(layer->cell(0)), 4);
    EXPECT_FALSE(layer->cell(0)->button()->isEnabled());

    // Each item jumps to its place in a row across the screen, rests, then flies to the top corner.
    advance(1.0);
    for (int k = 0; k < 4; ++k) {
        const engine::Node* flight = nullptr;
        int seen = 0;
        for (engine::Node* child : layer->cell(0)->cellNode()->getChildren())
            if (child->getName() == WonderDealsItem::kFlightName && seen++ == k) flight = child;
        ASSERT_NE(flight, nullptr) << k;
        const engine::Vec2 at = flight->getParent()->convertToWorldSpace(flight->getPosition());
        EXPECT_NEAR(at.x, 135.0f + 150.0f * static_cast<float>(k), 0.01f) << k;
        EXPECT_NEAR(at.y, 640.0f, 0.01f) << k;
        EXPECT_FLOAT_EQ(flight->getScale(), 0.8f) << k;
    }
    EXPECT_EQ(timesPlayed("aad_par_edge"), 0);

    // A close, or cell 0 again, while the items fly does nothing.
    advance(0.1);
    EXPECT_TRUE(layer->overlay()->isVisible());
    ASSERT_TRUE(tapOn(layer->closeButton()));
    layer->cell(0)->onButtonTouch(layer->cell(0)->button(), engine::TouchEventType::Ended);
    EXPECT_FALSE(layer->isClosing());
    EXPECT_EQ(W::dealIndex(), 8);
    EXPECT_EQ(shownDeals(layer), dealsFrom(7)) << "the cells show the taken deal until the move";

    advance(kFlightSeconds - 1.3);
    EXPECT_FALSE(layer->isMoving());
    EXPECT_EQ(timesPlayed("aad_par_edge"), 4);
    advance(0.2);
    EXPECT_TRUE(layer->isMoving());
    EXPECT_FALSE(layer->overlay()->isVisible());
    EXPECT_EQ(flights(layer->cell(0)), 0);
    EXPECT_EQ(layer->cell(0)->timeline()->getEndFrame(), 205) << "the taken deal leaves";
    for (int i = 1; i < W::kCellCount; ++i) EXPECT_FALSE(layer->cell(i)->button()->isEnabled()) << i;
    ASSERT_TRUE(tapOn(layer->closeButton()));
    EXPECT_FALSE(layer->isClosing()) << "nor during the move";
    advance(0.6);
    EXPECT_EQ(timesPlayed("wonder_deal_unlock"), 1);
    EXPECT_EQ(layer->cell(1)->cellNode()->getPosition(), layer->cellPosition(0));
    EXPECT_EQ(layer->cell(1)->timeline()->getEndFrame(), 110);
    EXPECT_EQ(shownDeals(layer), dealsFrom(7));

    advance(kMoveSeconds - 0.5);
    EXPECT_FALSE(layer->isMoving());
    EXPECT_EQ(shownDeals(layer), dealsFrom(8));
    for (int i = 0; i < W::kCellCount; ++i) {
        EXPECT_EQ(layer->cell(i)->cellNode()->getPosition(), layer->cellPosition(i)) << i;
        EXPECT_TRUE(layer->cell(i)->button()->isEnabled()) << i;
    }
    EXPECT_EQ(W::dealIndex(), 8) << "moved once";
    const Holdings end = Holdings::now();
    EXPECT_EQ(end.items, after.items);
}

// Only the current cell takes its deal: a preview cell's button, free or paid, does nothing.
TEST_F(WonderDealsTest, APreviewCellPressedDoesNothing) {
    progress("0*0*0");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    device().clearRecords();
    engine::AudioEngine::clear();
    const Holdings before = Holdings::now();
    for (int i = 1; i < W::kCellCount; ++i) {
        SCOPED_TRACE(i);
        WonderDealsItem* cell = layer->cell(i);
        cell->onButtonTouch(cell->button(), engine::TouchEventType::Began);
        cell->onButtonTouch(cell->button(), engine::TouchEventType::Ended);
        EXPECT_EQ(flights(cell), 0);
    }
    EXPECT_EQ(Holdings::now().items, before.items);
    EXPECT_EQ(Holdings::now().coins, before.coins);
    EXPECT_EQ(stored(), "0*0*0");
    EXPECT_TRUE(device().messages().empty()) << "cell 4's paid deal is not bought";
    EXPECT_EQ(timesPlayed("aad_far_if"), 0);
    advance(3.0);
    EXPECT_FALSE(layer->isMoving());
    EXPECT_EQ(shownDeals(layer), dealsFrom(0));
}

// A layer that goes mid-flight or mid-move, or a process killed then, has the deal taken once; the
// next layer opens on the next deal.
TEST_F(WonderDealsTest, ALayerGoneBeforeTheMoveEndsReopensOnTheNextDealAndNothingIsPaidTwice) {
    for (const double at : {0.5, kFlightSeconds + 1.0}) {
        for (const bool kill : {false, true}) {
            SCOPED_TRACE(std::to_string(at) + (kill ? " killed" : " removed"));
            useMemoryDisk();
            progress("0*0*0");
            scene_ = nullptr;
            W* layer = open();
            ASSERT_NE(layer, nullptr);
            const int coins = CoinWallet::balance();
            ASSERT_TRUE(tapOn(layer->cell(0)->button()));
            EXPECT_EQ(CoinWallet::balance(), coins + 1000);
            advance(at);
            if (kill) {
                restartOn(committedSettings());
                scene_ = nullptr;
            } else {
                layer->removeFromParent();
                advance(kMoveSeconds + kFlightSeconds);
            }
            EXPECT_EQ(CoinWallet::balance(), coins + 1000);
            layer = open();
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(shownDeals(layer), dealsFrom(1));
            advance(kMoveSeconds + kFlightSeconds);
            EXPECT_EQ(CoinWallet::balance(), coins + 1000);
            EXPECT_EQ(W::dealIndex(), 1);
            engine::Director::instance().reset();
        }
    }
}

TEST_F(WonderDealsTest, TheCloseGoesOnceAndLetsTheChainGoOn) {
    progress("0*0*0");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(tapOn(layer->closeButton()));
    EXPECT_TRUE(layer->isClosing());
    EXPECT_EQ(layer->timeline()->getStartFrame(), 188);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 211);
    tapOn(layer->closeButton());
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    advance(0.36);
    EXPECT_NE(layerOn(scene_), nullptr);
    advance(0.05);
    EXPECT_EQ(layerOn(scene_), nullptr);
    EXPECT_EQ(checks.count, 1);
}

// --- a paid deal

TEST_F(WonderDealsTest, APaidPressRecordsTheDealSendsSlot46OnceAndTheDeliveryGrantsIt) {
    progress("4*0*0");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    device().clearRecords();
    const Holdings before = Holdings::now();
    ASSERT_TRUE(tapOn(layer->cell(0)->button()));
    EXPECT_EQ(stored(), "4*0*4");
    EXPECT_EQ(device().messages(), std::vector<int>{96});
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    tapOn(layer->cell(0)->button());
    layer->refresh();
    tapOn(layer->cell(0)->button());
    EXPECT_EQ(device().messages(), std::vector<int>{96}) << "locked until delivered";
    EXPECT_EQ(Holdings::now().items, before.items) << "nothing before the delivery";
    EXPECT_FALSE(layer->isMoving());

    pay(W::kStoreSlot);
    pass();
    const Holdings after = Holdings::now();
    EXPECT_EQ(after.item(3), before.item(3) + 2);
    EXPECT_EQ(after.item(4), before.item(4) + 2);
    EXPECT_EQ(after.item(1), before.item(1) + 2);
    EXPECT_EQ(after.coins, before.coins + 10000);
    EXPECT_EQ(stored(), "5*0*4");
    EXPECT_FALSE(layer->cell(0)->isBuyLocked());
    EXPECT_EQ(shownDeals(layer), dealsFrom(4)) << "no jump before the move";
    EXPECT_FALSE(layer->takesDeals());
    layer->cell(0)->onButtonTouch(layer->cell(0)->button(), engine::TouchEventType::Ended);
    EXPECT_EQ(device().messages(), std::vector<int>{96}) << "the shown deal is taken already";

    auto* thanks = scene_->getChildByName<Complete>(Complete::kNodeName);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->deal(), 4);
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(thanks->itemIcon(k), nullptr) << k;
        EXPECT_FLOAT_EQ(thanks->itemIcon(k)->getScale(), 0.55f);
        const engine::Node* place = engine::Layout::child(thanks->panel(), "Item" + std::to_string(k + 1));
        EXPECT_EQ(thanks->itemIcon(k)->getPosition(), place->getPosition() + engine::Vec2(0, 10)) << k;
    }
    EXPECT_EQ(engine::Layout::child<engine::Text>(thanks->okButton(), "Text")->getString(), getStringById(3));
    EXPECT_EQ(engine::Layout::child<engine::Text>(thanks->panel(), nameOf(221))->getString(), getStringById(17));

    // Its close plays the move on the open layer; nothing more is granted.
    advance(0.5);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(tapOn(thanks->okButton()));
    tapOn(thanks->okButton());
    EXPECT_EQ(thanks->timeline()->getEndFrame(), 100);
    advance(0.3);
    EXPECT_FALSE(layer->isMoving());
    advance(0.05);
    EXPECT_TRUE(layer->isMoving());
    EXPECT_EQ(scene_->getChildByName(Complete::kNodeName), nullptr);
    EXPECT_EQ(layersOn(scene_), 1);
    advance(kMoveSeconds);
    EXPECT_EQ(shownDeals(layer), dealsFrom(5));
    EXPECT_TRUE(layer->takesDeals());
    EXPECT_EQ(Holdings::now().items, after.items);
    EXPECT_EQ(Holdings::now().coins, after.coins);
    EXPECT_EQ(checks.count, 0) << "it hands over to the layer";
}

// A purchase delivered while no layer is open: the thanks' close makes one, which shows the bought
// deal leave and opens on the next.
TEST_F(WonderDealsTest, TheThanksCloseMakesALayerWhenNoneIsOpen) {
    progress("4*0*4");
    runScene();
    pay(W::kStoreSlot);
    pass();
    EXPECT_EQ(W::dealIndex(), 5);
    auto* thanks = engine::Director::instance().getRunningScene()->getChildByName<Complete>(Complete::kNodeName);
    ASSERT_NE(thanks, nullptr);
    ASSERT_TRUE(tapOn(thanks->okButton()));
    advance(0.35);
    W* layer = layerOn(engine::Director::instance().getRunningScene());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isMoving());
    EXPECT_EQ(layer->cell(0)->index(), 4) << "the bought deal leaves";
    advance(kMoveSeconds);
    EXPECT_EQ(shownDeals(layer), dealsFrom(5));
    EXPECT_EQ(W::dealIndex(), 5);
}

// A new run keeps the pending deal: its purchase, delivered then, grants that deal and the new run's
// chain stays where it is.
TEST_F(WonderDealsTest, Slot46AfterANewRunGrantsThePendingDealWithoutMovingTheChain) {
    progress("9*0*4");
    W::reset();
    EXPECT_EQ(stored(), "0*0*4");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    const Holdings before = Holdings::now();
    pay(W::kStoreSlot);
    pass();
    const Holdings after = Holdings::now();
    EXPECT_EQ(after.item(3), before.item(3) + 2);
    EXPECT_EQ(after.item(1), before.item(1) + 2);
    EXPECT_EQ(after.coins, before.coins + 10000);
    EXPECT_EQ(stored(), "0*0*4");
    auto* thanks = scene_->getChildByName<Complete>(Complete::kNodeName);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->deal(), 4);
    EXPECT_TRUE(layer->takesDeals());
    ASSERT_TRUE(tapOn(thanks->okButton()));
    advance(0.5);
    EXPECT_FALSE(layer->isMoving()) << "no deal of this run was taken";
    EXPECT_EQ(shownDeals(layer), dealsFrom(0));
}

TEST_F(WonderDealsTest, WithoutItsThanksTheOpenLayerShowsTheNextDealsAtOnce) {
    engine::Layout::setStrict(false);
    writeAsset("layouts/wonder_deals_complete.json", R"({"version": 1, "root": {"type": "Node", "name": "bare"}})");
    progress("4*0*0");
    W* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(tapOn(layer->cell(0)->button()));
    const int coins = CoinWallet::balance();
    pay(W::kStoreSlot);
    pass();
    EXPECT_EQ(CoinWallet::balance(), coins + 10000);
    EXPECT_EQ(scene_->getChildByName(Complete::kNodeName), nullptr);
    EXPECT_EQ(shownDeals(layer), dealsFrom(5));
    EXPECT_TRUE(layer->takesDeals());
    engine::Layout::setStrict(true);
}

// --- the map

TEST_F(WonderDealsTest, TheClockAndTheIconShowTheTwoDayWindow) {
    struct Case {
        int left;
        int secondsLeft;
    } cases[] = {{172801, -1}, {172800, 172800}, {1, 1}, {0, -1}, {-30, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        running(c.left);
        EXPECT_EQ(W::secondsLeft(), c.secondsLeft);
        MainMapScene* map = enterMap(kEnterAfterStartUp);
        auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(WonderDealsIcon::kNodeNameId));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getName(), "WonderDealsIcon");
        EXPECT_EQ(icon->iconNode()->isVisible(), c.secondsLeft > 0);
        if (c.secondsLeft > 0) {
            EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(c.secondsLeft));
        }
        engine::Director::instance().reset();
        kept_.clear();
    }

    running(172800);
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(WonderDealsIcon::kNodeNameId));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->timeline()->isPlaying());
    EXPECT_EQ(icon->timeline()->getStartFrame(), 0);
    EXPECT_EQ(icon->timeline()->getEndFrame(), 90);
    engine::Node* holder = engine::Layout::child(icon->button(), nameOf(WonderDealsIcon::kLightHolderId));
    auto* light = holder->getChildByName<engine::SkeletonAnimation>("light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getSkeletonFile(), "los_land/los_league/wonder_deals_light.skel");
    EXPECT_EQ(light->getAtlasFile(), "los_land/los_league/wonder_deals_light.atlas");
    EXPECT_EQ(light->getCurrentAnimationName(), "animation");
    EXPECT_TRUE(light->isLooping());
    advance(2.0);
    EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(172800 - 2));
    EXPECT_TRUE(icon->timeline()->isPlaying()) << "it loops";

    // A tap opens one layer; a second tap keeps it the only one.
    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(icon->button()));
    W* layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(timesPlayed("aad_far_if"), 0) << "the icon plays no sound";
    tapOn(icon->button());
    EXPECT_EQ(layersOn(map), 1);
}

// Step 6 of the chain: after a level, at level 32 or above, and at most once every 1200 s.
TEST_F(WonderDealsTest, TheChainOpensTheLayerAfterALevelAtMostOnceEvery1200Seconds) {
    EXPECT_TRUE(popupChainStepIsEnteredOnly(W::kChainStep));
    const int now = secondsNow();
    struct Gate {
        int level;
        int shownAgo;
        bool due;
    } gates[] = {{32, 1201, true}, {32, 1200, false}, {31, 5000, false}, {80, 5000, true}};
    for (const Gate& g : gates) {
        LevelStore::setCurrentLevel(g.level);
        progress("0*" + std::to_string(now - g.shownAgo) + "*0");
        EXPECT_EQ(W::shouldShow(), g.due) << "level " << g.level << ", shown " << g.shownAgo << " s ago";
    }

    struct Case {
        const char* what;
        int level;
        int shownAgo;
        int from;
        bool opens;
    } cases[] = {
        {"a win at level 32", 32, 5000, kEnterAfterWin, true},
        {"shown 1100 s ago", 32, 1100, kEnterAfterWin, false},
        {"level 31", 31, 5000, kEnterAfterWin, false},
        {"the map at start-up", 40, 5000, kEnterAfterStartUp, false},
        {"after a loss", 40, 5000, kEnterAfterLoss, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelStore::setCurrentLevel(c.level);
        progress("2*" + std::to_string(secondsNow() - c.shownAgo) + "*0");
        const int before = secondsNow();
        MainMapScene* map = enterMap(c.from);
        advance(0.6);
        W* layer = layerOn(map);
        EXPECT_EQ(layer != nullptr, c.opens);
        if (layer) {
            EXPECT_EQ(shownDeals(layer), dealsFrom(2));
            EXPECT_GE(W::configs[W::kShownEntry], before) << "marked shown";
            EXPECT_LE(W::configs[W::kShownEntry], secondsNow());
            EXPECT_FALSE(W::shouldShow());
            PostCounter checks("check_show_layer");
            ASSERT_TRUE(tapOn(layer->closeButton()));
            advance(0.5);
            EXPECT_EQ(checks.count, 1);
        }
        engine::Director::instance().reset();
        kept_.clear();
    }
    running(0);
    progress("0*0*0");
    EXPECT_FALSE(W::shouldShow()) << "not once the deals have ended";
}

// The layouts hold every part the screens look up (the fixture runs in strict mode).
TEST_F(WonderDealsTest, EveryScreenFindsEveryPartItLooksUp) {
    progress("4*0*4");
    EXPECT_NE(open(), nullptr);
    EXPECT_NE(Complete::create(), nullptr);
    engine::Timeline* cell = engine::Layout::loadTimeline(nameOf(WonderDealsItem::kTimelineId));
    ASSERT_NE(cell, nullptr);
    EXPECT_GE(cell->getDuration(), 205);
    engine::Timeline* layer = engine::Layout::loadTimeline(nameOf(W::kLayoutId));
    ASSERT_NE(layer, nullptr);
    EXPECT_GE(layer->getDuration(), 211);
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    EXPECT_NE(map->controllerOf(WonderDealsIcon::kNodeNameId), nullptr);
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

// --- a run

// The schedule starts the deals; after a win the chain opens them; deal 0 is taken at the press, a
// layer closed by force during the move reopens on deal 1, deals 1..3 are taken, deal 4 is bought
// and delivered, and the chain stands at deal 5.
TEST_F(WonderDealsTest, FromTheSchedulesStartThroughAPaidDealToDeal5) {
    store().remove(W::kEndTimeKey);
    W::endTime = -1;
    for (int type = 1; type < ActivityScheduleLoader::kTypeCount; ++type)
        if (type != static_cast<int>(EActivitiesType::WonderDeals))
            store().setDouble(ActivityScheduleLoader::endTimeKey(static_cast<EActivitiesType>(type)),
                              static_cast<double>(secondsNow()) - 1);
    enterMap(kEnterAfterStartUp);
    EXPECT_EQ(W::secondsLeft(), W::kWindowSeconds);
    EXPECT_EQ(W::dealIndex(), 0);
    kept_.clear();
    engine::Director::instance().reset();

    MainMapScene* map = enterMap(kEnterAfterWin);
    advance(0.6);
    W* layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(shownDeals(layer), dealsFrom(0));

    const int coins = CoinWallet::balance();
    ASSERT_TRUE(tapOn(layer->cell(0)->button()));
    EXPECT_EQ(CoinWallet::balance(), coins + 1000) << "deal 0 is paid at the press";
    advance(kFlightSeconds + 0.5);
    ASSERT_TRUE(layer->isMoving());
    tapOn(layer->closeButton());
    EXPECT_FALSE(layer->isClosing());
    layer->removeFromParent();
    MainMapScene::showLayer(kLayerWonderDeals);
    layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(shownDeals(layer), dealsFrom(1));
    EXPECT_EQ(CoinWallet::balance(), coins + 1000) << "nothing paid twice";

    for (int deal = 1; deal <= 3; ++deal) {
        SCOPED_TRACE(deal);
        ASSERT_TRUE(tapOn(layer->cell(0)->button()));
        advance(kFlightSeconds + kMoveSeconds + 0.1);
        EXPECT_EQ(layer->cell(0)->index(), deal + 1);
    }
    EXPECT_EQ(layer->cell(0)->priceLabel(0)->getString(), "$2.99");
    EXPECT_EQ(layer->cell(0)->priceLabel(1)->getString(), "$2.99");
    device().clearRecords();
    ASSERT_TRUE(tapOn(layer->cell(0)->button()));
    EXPECT_EQ(W::pendingDeal(), 4);
    EXPECT_EQ(device().messages(), std::vector<int>{96});

    const Holdings before = Holdings::now();
    registerNativeCallbacks();
    device().completePurchase(W::kStoreSlot);
    device().waitIdle();
    advance(1.0);
    const Holdings after = Holdings::now();
    EXPECT_EQ(after.item(3), before.item(3) + 2);
    EXPECT_EQ(after.item(4), before.item(4) + 2);
    EXPECT_EQ(after.coins, before.coins + 10000);
    EXPECT_EQ(after.item(1), before.item(1) + 2);
    EXPECT_EQ(W::dealIndex(), 5);
    auto* thanks = map->getChildByName<Complete>(Complete::kNodeName);
    ASSERT_NE(thanks, nullptr);
    ASSERT_TRUE(tapOn(thanks->okButton()));
    advance(0.4 + kMoveSeconds);
    EXPECT_EQ(shownDeals(layer), dealsFrom(5));
    EXPECT_EQ(W::dealIndex(), 5);
}

}  // namespace
