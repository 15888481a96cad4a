// The flower sale: its stored choices and counts, the layer with its three bundles, the choice popup,
// the purchase of a bundle from the press to the thanks, its map icon and its auto-popup.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/purchase_aware_scene.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/coin_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/flower_sale_icon.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/flower_sale_popups.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;
using tilecore::testing::PostCounter;
using tilecore::testing::warningsAbout;
using F = FlowerSaleLayer;
using Select = LayerFlowerSaleSelect;
using Complete = LayerFlowerSaleComplete;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }
std::string row(int r) { return TextFormatter::getCsvString(F::kTextTable, r); }
platform::Device& device() { return platform::Device::instance(); }

// Counts among the files that playedFiles() reports, so a test calls AudioEngine::clear() before a
// step whose sounds it counts. The whole file name has to match: "aad_far_if" counts
// "light/aad_far_if.ogg" and no other cue.
int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

// The tap goes to a point on the screen through the director, not straight to the node, so a popup
// lying over the node has to be gone first. A null node gives false instead of a crash. Where a
// test expects the press to be ignored, it leaves the result unchecked.
bool tapOn(engine::Node* node) { return node && engine::Director::instance().tap(node->worldPosition()); }

// Thirteen entries: nine choices, three per bundle, with -1 for a slot not picked; then the bought
// counts of the three bundles; then the shown entry of the auto-popup. A choice sits at entry 3 *
// bundle + slot, so bundle 1, slot 0 is entry 3.
constexpr const char* kFresh = "-1*-1*-1*-1*-1*-1*-1*-1*-1*0*0*0*0";

class FlowerSaleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Leaves step 3 as the one step of the map's chain, so that a screen of another step
        // cannot come up in place of the sale or on top of it.
        tilecore::testing::keepOnlyChainSteps({3});
        store().setBool("complete_pet_4", true);
        // With 80000 of the day's 86400 seconds left, 6400 have passed. A test therefore starts in
        // the sale's second hour and has to set its own time when it needs the first.
        runningSale(80000);
    }
    static void runningSale(int secondsLeft) { tilecore::testing::openEventWindow<F>(secondsLeft); }
    static void config(const std::string& text) { tilecore::testing::storeEventConfig<F>(text); }
    static std::string stored() { return tilecore::testing::storedEventConfig<F>(); }

    // The sale's layer on a scene that delivers purchases, as the map's layer switch adds it.
    F* open() {
        // The scene is built on the first call and kept for later ones, so a test can remove a
        // layer and open another on the same scene. After a simulated restart the pointer is
        // stale, and the test must set scene_ to null before it calls open() again.
        if (!scene_) {
            scene_ = PurchaseAwareScene::create();
            engine::Director::instance().runWithScene(scene_);
            frame();
        }
        F* layer = F::create();
        // create() may return null, and then nothing is added and the caller's ASSERT_NE reports
        // it. The name given here is the one clearScreens() and saleOn() search for, so the three
        // have to agree.
        if (layer) scene_->addChild(layer, 0, nameOf(F::kNameId));
        return layer;
    }
    Select* selectPopup() const {
        return scene_ ? scene_->getChildByName<Select>(Select::kNodeName) : nullptr;
    }
    Complete* thanks() const { return scene_ ? scene_->getChildByName<Complete>(Complete::kNodeName) : nullptr; }
    // Clears the scene of the sale's screens between cases.
    void clearScreens() {
        // The popups are children of the scene, beside the layer and not under it. Removing the
        // layer alone would leave them in place, where selectPopup() and thanks() would still find
        // them in the next case.
        for (const char* n : {Select::kNodeName, Complete::kNodeName})
            if (engine::Node* s = scene_ ? scene_->getChildByName(n) : nullptr) s->removeFromParent();
        if (engine::Node* s = scene_ ? scene_->getChildByName(nameOf(F::kNameId)) : nullptr) s->removeFromParent();
    }
    // Marks the store slot as paid and grants nothing by itself. The running PurchaseAwareScene
    // delivers the bundle during the frames that follow, so a test has to advance the time before
    // it looks at balances.
    static void pay(int slot) { CoinStore::setItemBought(slot, true); }
    // The slot must exist in the bundle: slotNode() gives null for the third slot of bundles 0 and
    // 1, and the result is used here without a check.
    static bool showsPick(F* layer, int bundle, int slot) {
        return layer->slotNode(bundle, slot)->getChildByName(F::kContentName) != nullptr;
    }

    // The 0.6 seconds let the map's chain run, so a sale that the chain opens is already on the
    // map when this returns. They are also less than one tick of the icon's countdown, which still
    // shows the starting time afterwards.
    MainMapScene* enterMap(int from) {
        MainMapScene* map = tilecore::testing::runMap(from, &kept_);
        advance(0.6);
        return map;
    }
    static F* saleOn(engine::Node* scene) {
        return scene ? dynamic_cast<F*>(scene->getChildByName(nameOf(F::kNameId))) : nullptr;
    }

    PurchaseAwareScene* scene_ = nullptr;
    // Holds references to the maps that runMap() builds. A test that resets the director between
    // cases clears this list as well, or the old map would live on into the next case.
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the stored state

TEST_F(FlowerSaleTest, StoredChoicesAndCountsReadInTheirRangesWithALogLine) {
    struct Case {
        const char* text;
        F::Choices bundle0, bundle2;
        int bought0, bought2;
        // One warning is expected per entry out of range. In the second case these are 3 and 9 of
        // bundle 0, 3 of bundle 1 and 4 of bundle 2, four in all. Bundle 1's entry counts although
        // the loop asks for no choice of bundle 1, because the whole text is checked when it is
        // read.
        int warnings;
    } cases[] = {
        {"0*2*-1*1*1*-1*3*0*2*1*0*2*0", {0, 2, -1}, {3, 0, 2}, 1, 2, 0},
        // Bundles 0 and 1 offer three choices, bundle 2 four.
        {"3*9*-1*3*0*-1*3*3*4*0*0*0*0", {2, 2, -1}, {3, 3, 3}, 0, 0, 4},
        {"-4*0*-1*-1*-1*-1*-2*0*0*-3*0*7*0", {-1, 0, -1}, {-1, 0, 0}, 0, 2, 4},
        // A short or unreadable text reads as zeros: choice 0 everywhere.
        {"", {0, 0, 0}, {0, 0, 0}, 0, 0, 0},
        {"1*x", {1, 0, 0}, {0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The history is emptied before the text is stored, so warnings of the previous case do
        // not add to the count of this one.
        engine::Log::clearHistory();
        config(c.text);
        EXPECT_EQ(F::choices(0), c.bundle0);
        EXPECT_EQ(F::choices(2), c.bundle2);
        EXPECT_EQ(F::boughtCount(0), c.bought0);
        EXPECT_EQ(F::boughtCount(2), c.bought2);
        EXPECT_EQ(warningsAbout("flower sale: stored"), c.warnings);
        // However short the text was, the list must come out with all 13 entries, because choices
        // and counts are read from it by position.
        EXPECT_EQ(F::configs.size(), 13u);
    }
}

TEST_F(FlowerSaleTest, TheAutoPopupShowsInTheFirstHourAndThenAnHourLaterEachTime) {
    F::reset();
    // 23.5 hours left means half an hour of the 24 has passed, which is the first hour.
    // markShown() then closes that hour: the popup is not due again until the next one begins.
    runningSale(23 * 3600 + 1800);
    EXPECT_TRUE(F::shouldShow());
    F::markShown();
    EXPECT_FALSE(F::shouldShow());
    runningSale(23 * 3600);
    EXPECT_FALSE(F::shouldShow()) << "23 hours left is still the first hour";
    // The hour changes one second past the full hour. With 82800 seconds left exactly 3600 have
    // passed and the first hour still counts; with 82799 left the second has begun and the popup
    // is due again.
    runningSale(23 * 3600 - 1);
    EXPECT_TRUE(F::shouldShow());
    runningSale(0);
    EXPECT_FALSE(F::shouldShow());
}

// --- the layer

TEST_F(FlowerSaleTest, AFreshRoundOpensTheChoiceForBundle0sFirstSlotHalfASecondIn) {
    F::reset();
    EXPECT_EQ(stored(), kFresh);
    F* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(layer->boughtLabel(n)->getString(), "0/2");
        EXPECT_TRUE(layer->buyButton(n)->isEnabled());
        EXPECT_FALSE(showsPick(layer, n, 0));
    }
    EXPECT_EQ(layer->slotNode(0, 2), nullptr) << "bundles 0 and 1 have two slots";
    EXPECT_NE(layer->slotNode(2, 2), nullptr);
    // The two steps bracket the half second: nothing at 0.45 s, the popup at 0.55 s.
    advance(0.45);
    EXPECT_EQ(selectPopup(), nullptr);
    advance(0.1);
    Select* popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    // The static index and subIndex name the bundle and the slot the popup works for. They are how
    // the layer tells the popup what to offer, so checking them shows which slot was asked for.
    EXPECT_EQ(Select::index, 0);
    EXPECT_EQ(Select::subIndex, 0);
    EXPECT_EQ(popup->shownPanel(), popup->choicePanel(3));
    EXPECT_FALSE(popup->choicePanel(4)->isVisible());
    const engine::Vec2 at = popup->shownPanel()->worldPosition() - layer->slotNode(0, 0)->worldPosition();
    EXPECT_LT(std::abs(at.x) + std::abs(at.y), 0.01f) << "the choices open at the slot";
    // Bundle 0 uses the panel with three choices, so cells 0 to 2 exist and a fourth does not.
    EXPECT_EQ(popup->cell(3), nullptr);
    for (int c = 0; c < 3; ++c) EXPECT_NE(popup->cell(c)->getChildByName(F::kContentName), nullptr) << c;
    EXPECT_EQ(popup->panelLabel(3)->getString(), row(3));
    EXPECT_EQ(stored(), kFresh) << "opening picks nothing";

    // Once something is picked the layer waits for the player.
    clearScreens();
    // One pick anywhere is enough to stop the popup from opening by itself. Here it is slot 1 of
    // bundle 1, while bundle 0's first slot is still empty.
    F::setChoice(1, 1, 0);
    layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(showsPick(layer, 1, 1));
    advance(1.0);
    EXPECT_EQ(selectPopup(), nullptr);
}

TEST_F(FlowerSaleTest, BuyingABundleWithASlotUnpickedAsksForThatSlotInstead) {
    // The slot asked for is the first unpicked one of the bundle that was pressed. In the third
    // case bundle 0 still lacks its slot 1, yet a press on bundle 1 asks for bundle 1's slot 0.
    struct Case {
        const char* what;
        const char* text;
        int bundle;
        int slot;
    } cases[] = {
        {"bundle 0 with only slot 1 picked", "-1*1*-1*-1*-1*-1*-1*-1*-1*0*0*0*0", 0, 0},
        {"bundle 0 with only slot 0 picked", "2*-1*-1*-1*-1*-1*-1*-1*-1*0*0*0*0", 0, 1},
        {"bundle 1 with nothing picked", "2*-1*-1*-1*-1*-1*-1*-1*-1*0*0*0*0", 1, 0},
        {"bundle 2 with slots 0 and 1 picked", "-1*-1*-1*-1*-1*-1*3*1*-1*0*0*0*0", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config(c.text);
        F* layer = open();
        ASSERT_NE(layer, nullptr);
        device().clearRecords();
        engine::AudioEngine::clear();
        ASSERT_TRUE(tapOn(layer->buyButton(c.bundle)));
        EXPECT_EQ(timesPlayed("aad_far_if"), 1);
        EXPECT_TRUE(device().messages().empty()) << "nothing is bought";
        ASSERT_NE(selectPopup(), nullptr);
        EXPECT_EQ(Select::index, c.bundle);
        EXPECT_EQ(Select::subIndex, c.slot);
        EXPECT_EQ(selectPopup()->shownPanel(), selectPopup()->choicePanel(c.bundle == 2 ? 4 : 3));
        EXPECT_EQ(stored(), c.text);
        // No purchase record may be left behind by a refused press, since a delivery takes its
        // choices from that record.
        EXPECT_FALSE(store().has(F::purchaseKey(c.bundle)));
        clearScreens();
    }
}

TEST_F(FlowerSaleTest, ACompleteBundleIsSentOnceAndItsChoicesRecorded) {
    config("2*0*-1*-1*-1*-1*-1*-1*-1*0*0*0*0");
    F* layer = open();
    ASSERT_NE(layer, nullptr);
    device().clearRecords();
    ASSERT_TRUE(tapOn(layer->buyButton(0)));
    // The press sends message 84 for bundle 0; bundle 2 sends 86 in a later test. The record
    // written with it holds just the bundle's own slots, "2*0", without the unused third entry.
    EXPECT_EQ(device().messages(), std::vector<int>{84});
    EXPECT_EQ(store().getString(F::purchaseKey(0), ""), "2*0");
    EXPECT_TRUE(layer->isBuyLocked(0));
    EXPECT_FALSE(layer->buyButton(0)->isEnabled());
    tapOn(layer->buyButton(0));
    // refresh() redraws the buttons and must not release the lock, or the next tap would send a
    // second request while the first is still waiting for its delivery.
    layer->refresh();
    tapOn(layer->buyButton(0));
    EXPECT_EQ(device().messages(), std::vector<int>{84}) << "locked until delivered";
    EXPECT_EQ(selectPopup(), nullptr);

    // A layer built again takes the press again.
    clearScreens();
    layer = open();
    ASSERT_NE(layer, nullptr);
    // The lock belongs to the layer object and is not stored. A player whose payment never came
    // through can thus press again after reopening the sale, and the message goes out a second
    // time.
    EXPECT_TRUE(layer->buyButton(0)->isEnabled());
    ASSERT_TRUE(tapOn(layer->buyButton(0)));
    EXPECT_EQ(device().messages(), (std::vector<int>{84, 84}));
}

TEST_F(FlowerSaleTest, TheChoicePopupStoresOnlyAPickedChoiceAndRedrawsTheLayer) {
    // Bundle 1 already has a pick, so the layer does not open a popup by itself while this test
    // advances the time.
    config("-1*-1*-1*0*-1*-1*-1*-1*-1*0*0*0*0");
    F* layer = open();
    ASSERT_NE(layer, nullptr);

    // A tap beside the choices closes without storing anything.
    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(layer->selectButton(0, 1)));
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    Select* popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Select::index, 0);
    EXPECT_EQ(Select::subIndex, 1);
    // Counts the posts that let the map's chain go on. Closing the sale layer makes one, but
    // closing the choice popup must not, because the sale is still on the screen.
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(engine::Director::instance().tap({20, 20}));
    EXPECT_EQ(timesPlayed("aad_far_if"), 2);
    // The closing animation runs from frame 75 to 100, 25 frames or about 0.42 seconds at 60
    // frames a second. The popup is therefore still there after 0.4 s and gone after 0.45 s.
    EXPECT_EQ(popup->timeline()->getStartFrame(), 75);
    EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
    // The popup is already closing, so this tap must change nothing; the stored text is compared
    // below.
    tapOn(popup->choiceButton(1));
    advance(0.4);
    EXPECT_NE(selectPopup(), nullptr);
    advance(0.05);
    EXPECT_EQ(selectPopup(), nullptr);
    EXPECT_EQ(stored(), "-1*-1*-1*0*-1*-1*-1*-1*-1*0*0*0*0");
    EXPECT_EQ(checks.count, 0) << "the sale layer stays open";

    // A choice is stored at once; the layer shows it as the popup goes.
    ASSERT_TRUE(tapOn(layer->selectButton(0, 1)));
    popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(popup->choiceButton(2)));
    EXPECT_EQ(stored(), "-1*2*-1*0*-1*-1*-1*-1*-1*0*0*0*0");
    EXPECT_TRUE(popup->selectionMark(2)->isVisible());
    EXPECT_FALSE(popup->selectionMark(0)->isVisible());
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    // The first pick is final for this popup. A second tap during the wait before it closes must
    // not replace choice 2 with choice 0.
    tapOn(popup->choiceButton(0));
    EXPECT_EQ(F::choice(0, 1), 2) << "one choice per popup";
    // The layer redraws between 0.3 and 0.35 s after the pick, at the moment the popup begins to
    // close. The 25 closing frames follow, which puts its end near 0.75 s: still there at 0.7 s,
    // gone at 0.8 s.
    advance(0.3);
    EXPECT_FALSE(showsPick(layer, 0, 1));
    advance(0.05);
    EXPECT_TRUE(showsPick(layer, 0, 1));
    EXPECT_FLOAT_EQ(layer->slotNode(0, 1)->getChildByName(F::kContentName)->getScale(), 0.47f);
    EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
    advance(0.35);
    EXPECT_NE(selectPopup(), nullptr);
    advance(0.1);
    EXPECT_EQ(selectPopup(), nullptr);
    EXPECT_EQ(checks.count, 0);

    // Bundle 2 offers four choices per slot.
    ASSERT_TRUE(tapOn(layer->selectButton(2, 2)));
    popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shownPanel(), popup->choicePanel(4));
    ASSERT_TRUE(tapOn(popup->choiceButton(3)));
    EXPECT_EQ(F::choice(2, 2), 3);
    EXPECT_EQ(F::slotReward(2, 3), (std::pair<GameItem, int>{static_cast<GameItem>(15), 3}));
}

TEST_F(FlowerSaleTest, CloseAndTextsOfTheLayer) {
    runningSale(80061);
    // Every slot in use is picked. No choice popup opens during the second that the countdown is
    // watched, and bundle 0 is complete, so a press on it would really buy.
    config("0*0*-1*0*0*-1*0*0*0*0*0*0*0");
    for (int language : {0, 3}) {
        SCOPED_TRACE(language);
        selectLanguage(language);
        F* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->titlePicture()->isVisible(), language == 0);
        EXPECT_EQ(layer->titleText()->isVisible(), language != 0);
        // The text is filled in for language 0 too, where the picture stands in its place, so its
        // content is checked in both passes and not just where it shows.
        EXPECT_EQ(layer->titleText()->getString(), row(0));
        EXPECT_EQ(layer->panelLabel()->getString(), row(5));
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(layer->bundleTitle(n)->getString(), row(1));
            EXPECT_EQ(layer->bundleNote(n)->getString(), row(2));
        }
        layer->removeFromParent();
    }
    F* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->countdown(), nullptr);
    EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(80061));
    advance(1.0);
    EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(80060));

    PostCounter checks("check_show_layer");
    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(layer->closeButton()));
    EXPECT_EQ(layer->timeline()->getStartFrame(), 80);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 100);
    // From the first press on, the layer is closing. A second close would post check_show_layer
    // twice and move the chain two steps; a purchase would be sent from a layer about to vanish.
    // The closing takes 20 frames, about 0.33 s.
    tapOn(layer->closeButton());
    tapOn(layer->buyButton(0));
    advance(0.3);
    EXPECT_NE(saleOn(scene_), nullptr);
    advance(0.05);
    EXPECT_EQ(saleOn(scene_), nullptr);
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    EXPECT_EQ(timesPlayed("aad_far_if"), 0) << "a closing layer takes no press";
}

// --- the purchase

TEST_F(FlowerSaleTest, TheDeliveryGrantsTheChoicesTheBuyWasSentWith) {
    config("-1*-1*-1*-1*-1*-1*3*0*0*0*0*0*0");
    F* layer = open();
    ASSERT_NE(layer, nullptr);
    device().clearRecords();
    ASSERT_TRUE(tapOn(layer->buyButton(2)));
    EXPECT_EQ(device().messages(), std::vector<int>{86});

    // The player picks another first item before the store reports the payment.
    ASSERT_TRUE(tapOn(layer->selectButton(2, 0)));
    ASSERT_NE(selectPopup(), nullptr);
    ASSERT_TRUE(tapOn(selectPopup()->choiceButton(1)));
    // Lets the popup run to its end, about 0.75 s after the pick, so that it no longer covers the
    // layer.
    advance(0.8);
    EXPECT_EQ(F::choice(2, 0), 1);

    const int coins = CoinWallet::balance();
    const int item1 = ItemInventory::count(static_cast<GameItem>(1));
    const int item2 = ItemInventory::count(static_cast<GameItem>(2));
    const int item6 = ItemInventory::count(static_cast<GameItem>(6));
    pay(36);
    advance(1.0);
    // 66000 coins come with bundle 2 itself and 24000 are choice 0 of its third slot. The recorded
    // "3*0*0" also gives 28 of item 6 for the first slot and 50 of item 2 for the second. The new
    // pick, choice 1, would have added item 1 instead of item 6.
    EXPECT_EQ(CoinWallet::balance(), coins + 66000 + 24000);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(6)), item6 + 28);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(2)), item2 + 50);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(1)), item1) << "the later pick is not what was bought";
    // The delivery removes the record, so the next purchase cannot be granted from old choices.
    EXPECT_FALSE(store().has(F::purchaseKey(2)));
    EXPECT_EQ(layer->boughtLabel(2)->getString(), "1/2");
    EXPECT_FALSE(layer->isBuyLocked(2));
    EXPECT_TRUE(layer->buyButton(2)->isEnabled());

    // The thanks show what was granted.
    Complete* popup = thanks();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Complete::buyIndex, 2);
    EXPECT_EQ(popup->coinLabel()->getString(), TextFormatter::formatNumber(66000));
    EXPECT_EQ(popup->titleText()->getString(), row(4));
    // The three granted items sit in placeholders 2 to 4; 0 and 1 stay empty for this bundle.
    EXPECT_EQ(engine::Layout::child<engine::Text>(popup->closeButton(), "Text")->getString(), getStringById(48));
    for (int number = 0; number < 5; ++number)
        EXPECT_EQ(popup->placeholder(number)->getChildren().size(), number >= 2 ? 1u : 0u) << number;
    EXPECT_FLOAT_EQ(popup->placeholder(2)->getChildren().front()->getScale(), 0.8f);
    PostCounter checks("check_show_layer");
    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(popup->closeButton()));
    EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
    advance(0.35);
    EXPECT_EQ(thanks(), nullptr);
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    EXPECT_EQ(checks.count, 0) << "the sale layer is still open";

    // The second purchase takes the choices now picked, and is the last.
    device().clearRecords();
    ASSERT_TRUE(tapOn(layer->buyButton(2)));
    // The record is written anew at the press and now holds choice 1, which brings 13 of item 1.
    // The count of item 6 therefore stays at the 28 from the first delivery.
    EXPECT_EQ(store().getString(F::purchaseKey(2), ""), "1*0*0");
    pay(36);
    advance(1.0);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(1)), item1 + 13);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(6)), item6 + 28);
    EXPECT_EQ(CoinWallet::balance(), coins + 2 * (66000 + 24000));
    EXPECT_EQ(layer->boughtLabel(2)->getString(), "2/2");
    EXPECT_FALSE(layer->buyButton(2)->isEnabled());
    ASSERT_NE(thanks(), nullptr);
    // The thanks would catch the next tap, so they are taken away first. Otherwise the test could
    // not tell a refused third purchase from a press that never reached the button.
    thanks()->removeFromParent();
    tapOn(layer->buyButton(2));
    EXPECT_EQ(device().messages(), std::vector<int>{86}) << "no third purchase";
    EXPECT_EQ(F::boughtCount(2), 2);
}

TEST_F(FlowerSaleTest, ABundleBoughtBeforeAKillIsDeliveredAsRecorded) {
    useMemoryDisk();
    config("1*2*-1*-1*-1*-1*-1*-1*-1*0*0*0*0");
    F* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(tapOn(layer->buyButton(0)));
    // Changes the pick after the press, so the stored choices say 2 while the record says 1. The
    // delivery after the restart shows which of the two was used.
    F::setChoice(0, 0, 2);
    advance(0.1);
    // Starts again from what had reached the disk; whatever lived in memory alone is lost, the
    // layer's lock included. The record "1*2" must have been committed within the 0.1 s before.
    restartOn(committedSettings());
    scene_ = nullptr;
    const int item0 = ItemInventory::count(static_cast<GameItem>(0));
    const int item6 = ItemInventory::count(static_cast<GameItem>(6));
    const int coins = CoinWallet::balance();
    pay(34);
    layer = open();
    ASSERT_NE(layer, nullptr);
    advance(1.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 30000);
    // Choice 1 of the first slot is 5 of item 0, and choice 2 of the second slot is 8 of item 6.
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(0)), item0 + 5);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(6)), item6 + 8);
    EXPECT_EQ(layer->boughtLabel(0)->getString(), "1/2");
}

// A record that is missing or does not read as a pick of the bundle's table gives way to the choices
// picked now; a record never grants what the tables do not offer.
TEST_F(FlowerSaleTest, AMissingOrDamagedRecordGrantsTheChoicesPickedNow) {
    struct Case {
        const char* what;
        int bundle;
        const char* record;  // null: none
        GameItem item;       // the item of the first slot granted
        int count;
        bool warned;
    } cases[] = {
        {"a sound record", 0, "1*1", static_cast<GameItem>(0), 5, false},
        {"no record", 0, nullptr, static_cast<GameItem>(1), 8, true},
        {"a choice the bundle does not offer", 0, "3*1", static_cast<GameItem>(1), 8, true},
        {"too few choices", 2, "3*0", static_cast<GameItem>(0), 9, true},
        {"too many choices", 2, "3*0*0*1", static_cast<GameItem>(0), 9, true},
        {"not a number", 2, "x*0*0", static_cast<GameItem>(0), 9, true},
        {"a sign", 2, "-0*0*0", static_cast<GameItem>(0), 9, true},
        {"an empty text", 2, "", static_cast<GameItem>(0), 9, true},
        {"a sound record of bundle 2", 2, "3*1*1", static_cast<GameItem>(6), 28, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The current picks are 0 everywhere, and no sound record here begins with 0. The first
        // slot thus tells the two sources apart: for bundle 0, choice 0 gives 8 of item 1, while
        // the recorded choice 1 gives 5 of item 0.
        config("0*0*-1*0*0*-1*0*0*0*0*0*0*0");
        if (c.record)
            store().setString(F::purchaseKey(c.bundle), c.record);
        else
            store().remove(F::purchaseKey(c.bundle));
        engine::Log::clearHistory();
        const int before = ItemInventory::count(c.item);
        const int coins = CoinWallet::balance();
        const F::Choices granted = F::deliverPurchase(c.bundle);
        // The third slot of bundle 2 pays coins for choice 0. The fallback picks include it, so
        // 24000 come on top; the sound record "3*1*1" does not.
        const int extraCoins = c.bundle == 2 && granted[2] == 0 ? 24000 : 0;
        EXPECT_EQ(CoinWallet::balance(), coins + F::rewardCoins[c.bundle] + extraCoins);
        EXPECT_EQ(ItemInventory::count(c.item), before + c.count);
        EXPECT_EQ(warningsAbout("flower sale: ") > 0, c.warned);
        EXPECT_EQ(F::boughtCount(c.bundle), 1);
        EXPECT_FALSE(store().has(F::purchaseKey(c.bundle)));
        // Goes over the slots the bundle has. For bundle 0 the third entry is no pick and would
        // fail the check against 0.
        for (int k = 0; k < F::itemSlots(c.bundle); ++k) {
            EXPECT_GE(granted[static_cast<std::size_t>(k)], 0);
            EXPECT_LT(granted[static_cast<std::size_t>(k)], F::choiceCount(c.bundle));
        }
    }
}

// --- the map

TEST_F(FlowerSaleTest, TheIconShowsWhileTheSaleRunsAndOpensTheLayerOnce) {
    // The ends of the window: no time left, and one second more than the day of 86400 seconds that
    // the sale lasts. The icon is hidden in both.
    for (int left : {0, 86401}) {
        SCOPED_TRACE(left);
        runningSale(left);
        MainMapScene* map = enterMap(kEnterAfterStartUp);
        auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(FlowerSaleIcon::kNodeNameId));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->iconNode()->isVisible());
        engine::Director::instance().reset();
        kept_.clear();
    }

    runningSale(50000);
    F::reset();
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(FlowerSaleIcon::kNodeNameId));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(50000));
    EXPECT_EQ(icon->timeline()->getCurrentFrame(), 0);
    advance(1.0);
    EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(49999));
    EXPECT_EQ(saleOn(map), nullptr);

    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(icon->button()));
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    F* sale = saleOn(map);
    ASSERT_NE(sale, nullptr);
    // Asks for the layer again while it is open. The children are counted because a lookup by name
    // would not notice a second layer.
    MainMapScene::showLayer(kLayerFlowerSale);
    int sales = 0;
    for (engine::Node* child : map->getChildren()) sales += dynamic_cast<F*>(child) != nullptr;
    EXPECT_EQ(sales, 1) << "never open twice";
    advance(0.6);
    EXPECT_NE(map->getChildByName(Select::kNodeName), nullptr) << "nothing picked yet";
    EXPECT_EQ(store().getString(F::kConfigKey, ""), kFresh) << "the icon's opening is no auto-show";
}

TEST_F(FlowerSaleTest, AWinInTheFirstHourOpensTheSaleFromTheChain) {
    // The chain opens the sale after a won or lost level but not at start-up. In the last case the
    // shown entry is 0 although the second hour runs: an hour that was missed is not made up for
    // later.
    struct Case {
        const char* what;
        int from;
        int secondsLeft;
        bool opens;
    } cases[] = {
        {"a win in the first hour", kEnterAfterWin, 23 * 3600 + 1800, true},
        {"a loss in the first hour", kEnterAfterLoss, 23 * 3600 + 1800, true},
        {"the start-up in the first hour", kEnterAfterStartUp, 23 * 3600 + 1800, false},
        {"a win in the second hour", kEnterAfterWin, 22 * 3600 + 1800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runningSale(c.secondsLeft);
        F::reset();
        MainMapScene* map = enterMap(c.from);
        F* sale = saleOn(map);
        EXPECT_EQ(sale != nullptr, c.opens);
        EXPECT_EQ(F::configs[F::kShownEntry], c.opens ? 1 : 0);
        if (sale) {
            PostCounter checks("check_show_layer");
            advance(0.6);
            ASSERT_NE(map->getChildByName(Select::kNodeName), nullptr);
            // With nothing picked, the choice popup has opened over the layer after half a second.
            // It has to go before a tap can reach the close button.
            map->getChildByName(Select::kNodeName)->removeFromParent();
            ASSERT_TRUE(tapOn(sale->closeButton()));
            advance(0.4);
            EXPECT_EQ(checks.count, 1);
            EXPECT_EQ(saleOn(map), nullptr);
            // Once shown, the same hour does not show it again.
            map = enterMap(kEnterAfterWin);
            EXPECT_EQ(saleOn(map), nullptr);
        }
        engine::Director::instance().reset();
        kept_.clear();
    }
}

// Every screen of the sale opens on its layout and finds every child it looks up; strict mode
// fails the test on a lookup that misses.
TEST_F(FlowerSaleTest, EveryScreenFindsTheChildrenItLooksUp) {
    // The counter runs on across tests, so the value at the start is compared with the value at
    // the end.
    const int failures = engine::Layout::strictFailures();
    config("0*1*-1*2*0*-1*3*2*1*0*1*2*0");
    F* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int n = 0; n < 3; ++n) {
        for (int k = 0; k < F::itemSlots(n); ++k) {
            SCOPED_TRACE(n * 10 + k);
            ASSERT_NE(layer->selectButton(n, k), nullptr);
            // The select buttons carry tags from 5 up, three per bundle: slot 2 of bundle 2 has 5
            // + 6 + 2 = 13. Tag 0 is the close button and 1 to 3 are the buy buttons, so no two
            // overlap.
            EXPECT_EQ(layer->selectButton(n, k)->getTag(), 5 + 3 * n + k);
            EXPECT_TRUE(showsPick(layer, n, k));
        }
        EXPECT_EQ(layer->buyButton(n)->getTag(), n + 1);
        EXPECT_EQ(layer->boughtLabel(n)->getString(), std::to_string(n) + "/2");
    }
    EXPECT_EQ(layer->closeButton()->getTag(), 0);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // create() reads the static index and subIndex, so both have to be set before the call.
        // The last slot of each bundle is used here.
        Select::index = n;
        Select::subIndex = F::itemSlots(n) - 1;
        Select* popup = Select::create();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->background()->getTag(), Select::kBackgroundTag);
        for (int c = 0; c < F::choiceCount(n); ++c) EXPECT_EQ(popup->choiceButton(c)->getTag(), c);
        Complete::buyIndex = n;
        Complete* thanks = Complete::create({0, 1, n == 2 ? 2 : -1});
        ASSERT_NE(thanks, nullptr);
        EXPECT_EQ(thanks->closeButton()->getTag(), 0);
    }
    Select::index = 0;
    Select::subIndex = 2;
    EXPECT_EQ(Select::create(), nullptr) << "bundle 0 has no third slot";

    runningSale(5000);
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(FlowerSaleIcon::kNodeNameId));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->countdownLabel(), nullptr);
    EXPECT_EQ(engine::Layout::strictFailures(), failures);
}

}  // namespace
