// The five offers of the rotating timed sale as a player meets them: their texts and prices, the buy
// that asks once for the offer's store slot and gets what the offer draws, the close that lets the
// map's chain go on once, the purchase offer's repeating part, and the map's layer switch.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/native_callbacks.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/bundle_sale_layer.h"
#include "game/shop/layer_purchase_complete.h"
#include "game/shop/offer_popup_layer.h"
#include "game/shop/program_sale_layer.h"
#include "game/shop/purchase_offer_layer.h"
#include "game/shop/sale_leaflet_layer.h"
#include "game/shop/timed_sales_manager.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::press;

using tilecore::testing::PostCounter;

std::string name(int id) { return getNameTableString(id); }
platform::Device& device() { return platform::Device::instance(); }
std::string row(int r) { return TextFormatter::getCsvString("exciting_sales.csv", r); }

// Counts the id in the device's message record, which builds up until clearRecords().
int messages(int id) {
    const std::vector<int> m = device().messages();
    return static_cast<int>(std::count(m.begin(), m.end(), id));
}

// Matches the whole path of a played cue. The list also holds earlier plays, so callers take a
// count first and compare with that.
int timesPlayed(const std::string& cue) {
    const auto files = tilecore::testing::playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

// Takes out spaces and line feeds alone, so a label that breaks its lines elsewhere than the csv
// row still compares equal, while a changed letter does not.
std::string withoutBlanks(std::string text) {
    std::erase_if(text, [](char ch) { return ch == ' ' || ch == '\n'; });
    return text;
}

// Line feeds plus one: "a\nb" gives 2, and an empty text gives 1.
int lineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// What an offer's layout draws: the count of each item and the coins.
struct Goods {
    // Item id to count. Equality compares the whole map, so an entry with count 0 is not equal to
    // a missing entry. Leave out items that an offer does not hold.
    std::map<int, int> items;
    int coins = 0;
    bool operator==(const Goods&) const = default;
};

// Joins the digits and skips the rest, so "x2" gives 2 and "70,000" gives 70000. A text without
// digits gives -1, which matches no count in the offer table.
int digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoi(digits);
}

// Reads the goods from the node names and labels of the built layout, not from a sale table.
// Without an "offerGoods" node the result is empty; a good without a "Text" child counts as -1, so
// the comparison fails instead of passing unseen.
Goods drawnGoods(const SaleOfferPopup* offer) {
    Goods goods;
    engine::Node* drawn = offer->panel()->getChildByName("offerGoods");
    if (!drawn) return goods;
    for (engine::Node* good : drawn->getChildren()) {
        auto* label = good->getChildByName<engine::Text>("Text");
        const int n = label ? digitsOf(label->getString()) : -1;
        const std::string& id = good->getName();
        // The coins have to be tested first: "good_coins" also begins with "good_", and std::stoi
        // would throw on "coins". For an item, substr(5) cuts the prefix, so "good_3" becomes 3.
        if (id == "good_coins")
            goods.coins = n;
        else if (id.rfind("good_", 0) == 0)
            goods.items[std::stoi(id.substr(5))] = n;
    }
    return goods;
}

// Enters every item of the range, those with count 0 too, because gained() looks each one up with
// at(), which throws on a missing key.
Goods owned() {
    Goods goods;
    for (int item = kItemShuffle; item <= kItemPreLevel6; ++item) goods.items[item] = ItemInventory::count(static_cast<GameItem>(item));
    goods.coins = CoinWallet::balance();
    return goods;
}

// Keeps just the items whose count changed, so the result compares directly with an offer's goods.
// Going from 3 to 5 of item 0 gives {0: 2}; an unchanged item gets no entry.
Goods gained(const Goods& before, const Goods& after) {
    Goods goods;
    for (const auto& [item, n] : after.items)
        if (n != before.items.at(item)) goods.items[item] = n - before.items.at(item);
    goods.coins = after.coins - before.coins;
    return goods;
}

// One row per offer, as a player sees it.
struct Offer {
    // Every other number of an offer follows from its type: layer kLayerProgramSale + type, node
    // name 2798 + type, store slot 17 - type.
    int type;
    const char* typeName;
    // Last frame of the opening, which starts at 0. The tests' timings fit 60 frames a second, so
    // 20 frames take a third of a second and 355 take about 5.9 seconds.
    int openTo;
    // The closing frames need not follow the opening's directly: type 1 opens with 0..20 and
    // closes with 80..100.
    int closeFrom;
    int closeTo;
    // Row numbers in exciting_sales.csv. Offers may share one: types 0, 2 and 4 all take plain row
    // 1.
    int titleRow;
    int styledRow;  // -1: none
    // Lines the label shows once its text is broken to fit; 0 where there is no styled label.
    int styledLines;
    int plainRow;
    const char* price;
    Goods goods;  // what the slot's delivery grants
};

// Kept in the order of the types, so that the index equals the type; the payment test on the map
// relies on this when it takes kOffers[0].
const Offer kOffers[] = {
    {0, "ProgramSaleLayer", 65, 100, 120, 0, 2, 2, 1, "$19.99", {{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}, 70000}},
    {1, "BundleSaleLayer", 20, 80, 100, 5, 6, 2, 7, "$14.99", {{{3, 2}, {4, 2}, {5, 2}, {6, 2}}, 92000}},
    {2, "OfferPopupLayer", 20, 80, 100, 8, -1, 0, 1, "$9.99", {{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}, 12000}},
    {3, "SaleLeafletLayer", 20, 80, 100, 11, 12, 1, 7, "$14.99", {{{0, 11}}, 96000}},
    {4, "PurchaseOfferLayer", 355, 355, 375, 9, 10, 1, 1, "$19.99", {{}, 135000}},
};

class SaleOfferPopupsTest : public tilecore::testing::PurchaseTest {
protected:
    // The offer of type t as the map's layer switch makes it, under its node name on a running scene.
    SaleOfferPopup* open(int type) {
        // The scene is made at the first call and shared by later ones, so a test removes one
        // offer before it opens the next.
        if (!scene_) scene_ = runScene();
        const MapLayerEntry* entry = findMapLayer(kLayerProgramSale + type);
        if (!entry) return nullptr;
        // A null result covers both a failed create and a layer of another class; callers assert
        // on it before they use the offer.
        auto* offer = dynamic_cast<SaleOfferPopup*>(entry->create());
        if (!offer) return nullptr;
        scene_->addChild(offer, 0, name(entry->nodeNameId));
        return offer;
    }
    // Looks the offer up by name again, so it answers null once the offer has left the scene, when
    // an old pointer can no longer be asked.
    SaleOfferPopup* onScene(int type) const {
        return dynamic_cast<SaleOfferPopup*>(scene_->getChildByName(name(2798 + type)));
    }

    PurchaseAwareScene* scene_ = nullptr;
};

TEST_F(SaleOfferPopupsTest, EachOfferShowsItsTitleTextsAndPriceAndPlaysItsOpening) {
    // Language 0 shows the title as a picture, language 3 as a text label, so the two cover both
    // branches.
    for (const int language : {0, 3}) {
        selectLanguage(language);
        for (const Offer& c : kOffers) {
            SCOPED_TRACE(std::string(c.typeName) + ", language " + std::to_string(language));
            const int opened = timesPlayed("aad_int_variable");
            SaleOfferPopup* offer = open(c.type);
            ASSERT_NE(offer, nullptr);
            EXPECT_STREQ(offer->typeName(), c.typeName);
            EXPECT_EQ(timesPlayed("aad_int_variable"), opened + 1);
            EXPECT_EQ(offer->timeline()->getStartFrame(), 0);
            EXPECT_EQ(offer->timeline()->getEndFrame(), c.openTo);
            EXPECT_FALSE(offer->timeline()->isLooping());

            EXPECT_EQ(offer->titlePicture()->isVisible(), language == 0);
            EXPECT_EQ(offer->titleLabel()->isVisible(), language != 0);
            // The label holds its text in language 0 too, where it is hidden.
            EXPECT_EQ(offer->titleLabel()->getString(), row(c.titleRow));
            // Without this check, a missing row and an empty label would compare equal and pass.
            EXPECT_FALSE(row(c.titleRow).empty());
            EXPECT_EQ(offer->plainLabel()->getString(), row(c.plainRow));
            EXPECT_FALSE(row(c.plainRow).empty());
            // Type 2 has no styled text, and its accessor must answer null.
            if (c.styledRow < 0) {
                EXPECT_EQ(offer->styledLabel(), nullptr);
            } else {
                ASSERT_NE(offer->styledLabel(), nullptr);
                const std::string shown = offer->styledLabel()->getString();
                EXPECT_EQ(lineCount(shown), c.styledLines) << shown;
                EXPECT_EQ(withoutBlanks(shown), withoutBlanks(row(c.styledRow)));
            }
            auto* price = engine::Layout::child<engine::Text>(offer->buyButton(), "Text");
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(price->getString(), c.price);
            EXPECT_EQ(drawnGoods(offer), c.goods) << "the offer draws what its slot grants";
            offer->removeFromParent();
        }
    }
}

// Ties together the goods on the screen, the goods delivered and the table, for each offer in
// turn.
TEST_F(SaleOfferPopupsTest, ABuyAsksOnceForItsSlotAndTheDeliveryTakesTheOfferAndGrantsWhatItDrew) {
    for (const Offer& c : kOffers) {
        SCOPED_TRACE(c.typeName);
        device().clearRecords();
        SaleOfferPopup* offer = open(c.type);
        ASSERT_NE(offer, nullptr);
        // Half a second is 30 frames. Types 1 to 3 have finished opening by then, but types 0 and
        // 4 are still playing, so the buy has to work during an opening as well.
        advance(0.5);
        const int cues = timesPlayed("aad_far_if");
        ASSERT_TRUE(press(offer->buyButton()));
        ASSERT_TRUE(press(offer->buyButton()));
        // Slots run against the types: type 0 is slot 17 and asks with message 67, type 4 is slot
        // 13 and asks with 63.
        const int slot = 17 - c.type;
        EXPECT_EQ(device().messages(), std::vector<int>{50 + slot}) << "one message for two presses";
        EXPECT_EQ(timesPlayed("aad_far_if"), cues + 1);
        // No payment yet: the offer stays, and its close still works.
        pass();
        EXPECT_EQ(onScene(c.type), offer);

        // Read before the payment, because the delivery removes the offer and its nodes with it.
        const Goods drawn = drawnGoods(offer);
        const Goods before = owned();
        pay(slot);
        pass();
        EXPECT_EQ(onScene(c.type), nullptr) << "the delivery takes the offer away";
        EXPECT_EQ(gained(before, owned()), drawn);
        EXPECT_EQ(gained(before, owned()), c.goods);
        // The delivery has used up the payment, so nothing is left to be granted a second time.
        EXPECT_EQ(pending(slot), 0);
        // The thanks of the purchase would lie over the next offer.
        scene()->removeChildByName(LayerPurchaseComplete::kNodeName);
        frame();
    }
}

// The limit of one request belongs to the single popup, not to the offer's type: the first popup
// sends one message and the second sends one for its two presses, 2 in all. Message 64 is 50 +
// slot 14, the slot of type 3.
TEST_F(SaleOfferPopupsTest, AnOfferOpenedAgainSellsAgain) {
    SaleOfferPopup* offer = open(3);
    ASSERT_NE(offer, nullptr);
    press(offer->buyButton());
    offer->removeFromParent();
    offer = open(3);
    ASSERT_NE(offer, nullptr);
    press(offer->buyButton());
    press(offer->buyButton());
    EXPECT_EQ(messages(64), 2);
}

TEST_F(SaleOfferPopupsTest, TheClosePlaysItsFramesAndPostsTheChainCheckOnceAsItGoes) {
    for (const Offer& c : kOffers) {
        SCOPED_TRACE(c.typeName);
        device().clearRecords();
        SaleOfferPopup* offer = open(c.type);
        ASSERT_NE(offer, nullptr);
        advance(0.5);
        // Made after the opening, so the count covers the close alone.
        PostCounter chain("check_show_layer");
        const int ghosts = timesPlayed("aad_abs_ghost");
        ASSERT_TRUE(press(offer->closeButton()));
        // Both presses come while the closing frames run. The checks below show that they bring no
        // second cue, no restart and no purchase message.
        press(offer->closeButton());
        press(offer->buyButton());
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), ghosts + 1);
        EXPECT_EQ(offer->timeline()->getStartFrame(), c.closeFrom);
        EXPECT_EQ(offer->timeline()->getEndFrame(), c.closeTo);
        EXPECT_TRUE(device().messages().empty()) << "a closing offer sells nothing";
        // 0.3 seconds are 18 of the 20 closing frames, so the offer must still be there. The next
        // 0.05 bring it to 21, past the end, and the offer goes with its one post.
        advance(0.3);
        EXPECT_EQ(chain.count, 0);
        EXPECT_EQ(onScene(c.type), offer);
        advance(0.05);
        EXPECT_EQ(chain.count, 1);
        EXPECT_EQ(onScene(c.type), nullptr);
        // A further second would bring out a late second post.
        advance(1.0);
        EXPECT_EQ(chain.count, 1);
    }
}

TEST_F(SaleOfferPopupsTest, ThePurchaseOfferRepeatsFromFrame115AfterItsOpening) {
    SaleOfferPopup* offer = open(4);
    ASSERT_NE(offer, nullptr);
    engine::Timeline* timeline = offer->timeline();
    // 5.9 seconds reach about frame 354, one short of the end at 355; the next 0.05 pass it and
    // start the repeat.
    advance(5.9);
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_GT(timeline->getCurrentFrame(), 340);
    advance(0.05);
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 115);
    EXPECT_EQ(timeline->getEndFrame(), 355);
    // Several rounds later it still repeats the same part.
    advance(10.0);
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_GE(timeline->getCurrentFrame(), 115);
    EXPECT_LE(timeline->getCurrentFrame(), 355);
    // Closing out of the repeat must also switch looping off, or the closing frames would play
    // over and over.
    ASSERT_TRUE(press(offer->closeButton()));
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 355);
    EXPECT_EQ(timeline->getEndFrame(), 375);
}

TEST_F(SaleOfferPopupsTest, APurchaseOfferClosedJustBeforeItsRepeatKeepsItsClosingFrames) {
    SaleOfferPopup* offer = open(4);
    ASSERT_NE(offer, nullptr);
    engine::Timeline* timeline = offer->timeline();
    // Frame 345, ten frames before the repeat is due. The next 0.25 seconds carry the time past
    // that point while the 20 closing frames still run, so a repeat left waiting would overwrite
    // the range checked below.
    advance(5.75);
    ASSERT_TRUE(press(offer->closeButton()));
    advance(0.25);
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 355);
    EXPECT_EQ(timeline->getEndFrame(), 375);
}

// --- on the map

class SaleOfferMapTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        tilecore::testing::keepOnlyChainSteps();
    }
    MainMapScene* enterMap() {
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp, &kept_);
        advance(0.6);
        return map;
    }
    // Looks at the map's direct children and counts by class, so a second offer under another name
    // would be found too.
    static int offersOn(MainMapScene* map) {
        int n = 0;
        for (engine::Node* child : map->getChildren()) n += dynamic_cast<SaleOfferPopup*>(child) != nullptr;
        return n;
    }
    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(SaleOfferMapTest, TheStoredSaleTypeOpensItsOfferOnceUnderItsName) {
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    for (const Offer& c : kOffers) {
        SCOPED_TRACE(c.typeName);
        // The stored type alone decides which popup opens; no running sale is set up here.
        engine::SettingsStore::instance().setInt(TimedSalesManager::kTypeKey, c.type);
        TimedSalesManager::openCurrentLayer();
        TimedSalesManager::openCurrentLayer();
        EXPECT_EQ(offersOn(map), 1) << "never open twice";
        auto* offer = dynamic_cast<SaleOfferPopup*>(map->getChildByName(name(2798 + c.type)));
        ASSERT_NE(offer, nullptr);
        EXPECT_STREQ(offer->typeName(), c.typeName);
        // Leaves the map empty of offers, so the count of 1 holds for the next type as well.
        offer->removeFromParent();
    }
}

// Goes through the device and the native callbacks, where the tests above call pay(). The
// callbacks must be registered before the device completes the purchase.
TEST_F(SaleOfferMapTest, APaymentOnThePhoneTakesTheOfferAwayWithinASecond) {
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    MainMapScene::showLayer(kLayerProgramSale);
    auto* offer = dynamic_cast<ProgramSaleLayer*>(map->getChildByName(name(ProgramSaleLayer::kNodeNameId)));
    ASSERT_NE(offer, nullptr);
    advance(0.5);
    device().clearRecords();
    ASSERT_TRUE(press(offer->buyButton()));
    ASSERT_EQ(device().messages(), std::vector<int>{67});
    const Goods before = owned();
    registerNativeCallbacks();
    device().completePurchase(17);
    // Lets the device finish its work first; the second that follows gives the map time to pick up
    // the delivery.
    device().waitIdle();
    advance(1.0);
    EXPECT_EQ(map->getChildByName(name(ProgramSaleLayer::kNodeNameId)), nullptr);
    EXPECT_EQ(gained(before, owned()), kOffers[0].goods);
}

}  // namespace
