// The treasure express: its stored round, the spin decided at the press and its marker run, the
// cargo refresh, the train's purchase from the buy press to the delivery and the departure, the help
// and completion popups, and the icon that opens the layer on the main map.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_sale_treasure_express_complete.h"
#include "game/shop/layer_sale_treasure_express_help.h"
#include "game/shop/treasure_express_layer.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::press;
using tilecore::testing::messages;
using tilecore::testing::sounds;

using L = TreasureExpressLayer;
using Complete = LayerSaleTreasureExpressComplete;
using Help = LayerSaleTreasureExpressHelp;
using tilecore::testing::PostCounter;
using tilecore::testing::warningsAbout;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(L::kTextTable, n); }

// The fields, split by '*', are the tickets, the free refreshes left, the marker's cell, the
// number of loaded rewards, four cargo cells and the round. In "10*1*8*0*0*0*0*0*1" that is ten
// tickets, one free refresh, the marker on cell 8, an empty train and round 1. The parsed entries
// are cleared along with the write, so that none of an earlier string stays in the static
// L::configs.
void setConfig(const std::string& text) {
    store().setString(L::kConfigKey, text);
    L::configs.clear();
}

// The fallback "-" tells a key that was never written from one that holds an empty string.
std::string storedConfig() { return store().getString(L::kConfigKey, "-"); }

// A seed after which the next spin, with the state as it stands, runs offset a.
bool seedOffset(int a) {
    // Tries seeds in turn and gives up with false after 4999. The draw depends on the loaded
    // cargo, so the config has to be in place before the call.
    for (uint32_t s = 1; s < 5000; ++s) {
        engine::Random::seed(s);
        if (L::drawSpinOffset() == a) {
            // The trial draw has used up numbers, so the same seed is set again; the spin that
            // follows then repeats that draw. Anything that draws in between would change the
            // offset.
            engine::Random::seed(s);
            return true;
        }
    }
    return false;
}

// A seed after which the next spin lands on cell.
bool seedLanding(int cell) {
    for (uint32_t s = 1; s < 5000; ++s) {
        engine::Random::seed(s);
        // The landing depends on the marker's present cell as well as on the offset, so a seed
        // found here holds for the next spin alone and has to be looked for again after it.
        if (L::landingCell(L::index(), L::drawSpinOffset()) == cell) {
            engine::Random::seed(s);
            return true;
        }
    }
    return false;
}

// The run's times: x before the jump, 2x after it; n counts the steps still to come.
double stepTime(int n) { return n > 7 ? 0.025 : (8 - n) * 0.025; }

class TreasureExpressTest : public tilecore::testing::PurchaseTest {
protected:
    // The round lives in statics that outlast a test, so reset comes last and gives every test of
    // this fixture the same first round.
    void SetUp() override {
        PurchaseTest::SetUp();
        scene_ = runScene();
        L::reset();
    }
    // The layer as its icon adds it, past its opening.
    L* openLayer() {
        // openOn hands back a layer that is already on the scene, so a test that wants a new one
        // must remove the old one first. The opening ends at frame 35, about 0.58 s at 60 frames a
        // second, which the 0.6 s here just covers.
        L* layer = L::openOn(scene_);
        advance(0.6);
        return layer;
    }
    L* layerOnScene() const { return dynamic_cast<L*>(scene_->getChildByName(name(L::kNameId))); }
    Complete* popupOnScene() const { return dynamic_cast<Complete*>(scene_->getChildByName(L::kCompleteNodeName)); }
    // The cell the marker node stands on, or -1 between cells.
    static int markerCell(L* layer) {
        // Compares positions exactly, so a cell is reported when the marker node has been put
        // right on it. This is what the screen shows; L::index() can already be the landing cell
        // while the run is still going.
        for (int i = 0; i < L::kCellCount; ++i)
            if (layer->markerNode()->getPosition() == layer->cellNode(i)->getPosition()) return i;
        return -1;
    }
    // Counts the visible cargo labels, not the stored rewards. The two differ on purpose while a
    // prize is in flight and while a sold train waits to leave, and the tests compare them.
    static int shownCargo(L* layer) {
        int n = 0;
        for (int i = 0; i < L::kCargoSlots; ++i) n += layer->cargoLabel(i)->isVisible();
        return n;
    }
    // A spin pressed and shown to its end.
    void spinThrough(L* layer) {
        // A failed assertion leaves this helper but not the test that called it. The 8 s leave
        // room for the run and the prize's flight: 30 cells take 4.35 s, and the flight adds 0.8
        // s.
        ASSERT_TRUE(press(layer->spinButton()));
        ASSERT_TRUE(layer->isSpinning());
        advance(8.0);
        ASSERT_FALSE(layer->isSpinning());
    }
    // Index 0 shows the drawn titles, and the other index used here shows the text titles. A layer
    // or popup has to be made after this call to be checked in that language.
    static void setLanguage(int index) { store().setInt("exciting_index", index); }

    // The scene that the helpers look in. It must be replaced after a restart, as the spin that is
    // cut short does, or they would go on searching the earlier one.
    PurchaseAwareScene* scene_ = nullptr;
};

// --- the stored round

TEST_F(TreasureExpressTest, ARoundStoresItsStartAndShowsThePriceOfItsParity) {
    EXPECT_EQ(storedConfig(), "10*1*8*0*0*0*0*0*1") << "a fresh install starts on round 1";
    struct Case {
        const char* stored;
        const char* price;
        std::vector<std::string> labels;
    } cases[] = {
        {"10*1*8*0*0*0*0*0*1",
         "US$6.99",
         {"X3", "X4", TextFormatter::formatNumber(50000), "X4", "X3", "X5", "X5", "X4", TextFormatter::formatNumber(30000),
          "X4", "X5", "X5"}},
        {"10*1*8*0*0*0*0*0*2",
         "US$2.99",
         {"X1", "X2", TextFormatter::formatNumber(20000), "X2", "X1", "X5", "X3", "X2", TextFormatter::formatNumber(10000),
          "X2", "X3", "X5"}},
    };
    // The two rows differ in the round alone, so the change of price and of all reward counts
    // comes from its parity: cell 2 pays 50000 on round 1 and 20000 on round 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setConfig(c.stored);
        L* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->priceLabel()->getString(), c.price);
        for (int i = 0; i < L::kCellCount; ++i) EXPECT_EQ(layer->cellLabel(i)->getString(), c.labels[i]) << i;
        EXPECT_EQ(layer->headerCount()->getString(), "x10");
        EXPECT_EQ(layer->ticketLabel()->getString(), row(12) + "10/10");
        EXPECT_EQ(markerCell(layer), 8);
        EXPECT_EQ(shownCargo(layer), 0);
        // Ten tickets pay for one spin, while an empty train leaves nothing to buy or to refresh.
        EXPECT_TRUE(layer->spinButton()->isEnabled());
        EXPECT_FALSE(layer->buyButton()->isEnabled());
        EXPECT_FALSE(layer->refreshButton()->isEnabled());
        EXPECT_TRUE(layer->freeLabel()->isVisible());
        EXPECT_EQ(layer->freeCountLabel()->getString(), "1/1");
        EXPECT_FALSE(layer->coinMark()->isVisible());
        EXPECT_FLOAT_EQ(layer->fullNotice()->getScale(), 0.0f);
        EXPECT_FALSE(layer->toast()->isVisible());
        // Without the removal, openOn would return this layer again and the second row would be
        // checked against the screen of round 1.
        layer->removeFromParent();
    }
}

TEST_F(TreasureExpressTest, AStoredConfigLoadsFieldByFieldAndClampsWhatItReads) {
    // The result has nine entries whatever the string holds. Missing fields become 0, and a field
    // that is empty or no number becomes 0 but keeps its place, so "3*x*4**7" still puts 7 in the
    // fifth entry. A string without any '*' loads as all zeros, even "5".
    struct Case {
        const char* stored;
        std::vector<int> entries;
    } cases[] = {
        {"12*0", {12, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"5", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"3*x*4**7", {3, 0, 4, 0, 7, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        setConfig(c.stored);
        L::loadConfig();
        EXPECT_EQ(L::configs, c.entries) << c.stored;
    }
    // A damaged round: each entry read in its range, each logged once.
    engine::Log::clearHistory();
    // Six fields are out of range: tickets -4 read as 0, marker 15 as 11, count 7 as 4, cargo -3
    // as 0, cargo 12 as 11 and round -2 as 0. The loop reads them all twice, yet the log must hold
    // six warnings and not twelve.
    setConfig("-4*0*15*7*-3*12*0*0*-2");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(L::ticket(), 0);
        EXPECT_EQ(L::index(), 11);
        EXPECT_EQ(L::ItemCount(), 4);
        EXPECT_EQ(L::cargoCell(0), 0);
        EXPECT_EQ(L::cargoCell(1), 11);
        EXPECT_EQ(L::roundNumber(), 0);
    }
    EXPECT_EQ(warningsAbout("treasure express: the stored"), 6);
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(markerCell(layer), 11);
    EXPECT_EQ(shownCargo(layer), 4);
    // Round 0 counts as even, so it has the lower price.
    EXPECT_EQ(layer->priceLabel()->getString(), "US$2.99");
}

// --- the spin

TEST_F(TreasureExpressTest, ShortTicketsOrAFullTrainOnlyShowTheirToast) {
    // Nine tickets are one short of a spin. The second row has tickets for three spins but four
    // rewards loaded, so the full train alone must stop it and choose the other text.
    struct Case {
        const char* stored;
        int toastRow;
    } cases[] = {{"9*1*8*0*0*0*0*0*1", 15}, {"30*1*8*4*0*1*2*3*1", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setConfig(c.stored);
        L* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        engine::AudioEngine::clear();
        // A full train's spin button is disabled; its press reaches the handler all the same.
        layer->onButtonTouch(layer->spinButton(), engine::TouchEventType::Ended);
        EXPECT_EQ(sounds("aad_far_if"), 1);
        EXPECT_FALSE(layer->isSpinning());
        EXPECT_EQ(storedConfig(), c.stored) << "nothing spent, nothing loaded";
        EXPECT_EQ(layer->toastLabel()->getString(), breakLongString(row(c.toastRow), 3));
        EXPECT_TRUE(layer->toast()->isVisible());
        // The toast has grown to full size by 0.34 s, still stands at 1.84 s and is gone by 2.19
        // s.
        advance(0.34);
        EXPECT_NEAR(layer->toast()->getScale(), 1.0f, 0.001f);
        advance(1.5);
        EXPECT_TRUE(layer->toast()->isVisible());
        advance(0.35);
        EXPECT_FALSE(layer->toast()->isVisible());
        layer->removeFromParent();
    }
}

// Cells 2 and 8 hold coins. With three rewards loaded and no coins among them, the last spin must
// land on one of the two; with two such rewards, half of the spins are forced there. Coins already
// on board, or a single reward, leave the plain chance of 2 in 12.
TEST_F(TreasureExpressTest, TheCoinCellRuleSendsTheLastSpinsToCoins) {
    struct Case {
        const char* what;
        std::vector<int> cargo;
        // The bounds surround the expected share. Two rewards without coins give 0.5 + 0.5 * 2 /
        // 12, about 0.583, and an unforced spin gives about 0.167. Over 3000 spins the spread is
        // below 0.01, so the margins of about 0.04 and more are wide, and the fixed seeds make the
        // result repeat.
        double low, high;  // the share of spins that land on cell 2 or 8
    } cases[] = {
        {"three rewards without coins", {0, 1, 3}, 1.0, 1.0},
        // Half of them forced, and 2 of 12 of the others.
        {"two rewards without coins", {4, 9}, 0.54, 0.63},
        {"two rewards with coins", {2, 9}, 0.12, 0.22},
        {"three rewards with coins", {0, 8, 3}, 0.12, 0.22},
        {"one reward", {0}, 0.12, 0.22},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One stream of draws per case, the marker going round.
        engine::Random::seed(seed++);
        int coins = 0;
        const int runs = 3000;
        for (int run = 1; run <= runs; ++run) {
            // Over 3000 runs each of the 12 cells is the start 250 times, so the share does not
            // hang on where the marker stands.
            const int marker = run % 12;
            std::string stored = "10*1*";
            stored += std::to_string(marker);
            stored += '*';
            stored += std::to_string(c.cargo.size());
            // Slots past the count are filled with 0, which is also a real cell, so the count
            // field alone tells loaded from empty. Cargo {4, 9} with the marker on 1 gives
            // "10*1*1*2*4*9*0*0*1".
            for (int i = 0; i < 4; ++i) {
                stored += '*';
                stored += std::to_string(i < static_cast<int>(c.cargo.size()) ? c.cargo[i] : 0);
            }
            // Written afresh for every run, because deciding a spin changes the round: it loads
            // the cell into the next free slot, and a second spin would then start from a fuller
            // train.
            setConfig(stored + "*1");
            L::Spin spin;
            ASSERT_TRUE(L::decideSpin(spin));
            ASSERT_EQ(spin.from, marker);
            ASSERT_EQ(spin.slot, static_cast<int>(c.cargo.size()));
            ASSERT_EQ(L::cargoCell(spin.slot), spin.cell);
            coins += spin.cell == 2 || spin.cell == 8;
        }
        const double share = static_cast<double>(coins) / runs;
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
    }
}

TEST_F(TreasureExpressTest, StepMarkerOfZeroMovesOneCell) {
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    layer->stepMarker(0);
    // marker() already gives the target cell, while the node stays on cell 8 until the jump. The
    // argument is the number of steps still to come, so 0 is the last and slowest step, with its
    // jump at 0.2 s.
    EXPECT_EQ(layer->marker(), 9);
    advance(0.15);
    EXPECT_EQ(markerCell(layer), 8);
    advance(0.07);
    EXPECT_EQ(markerCell(layer), 9) << "the one step jumps after 0.2 s";
    EXPECT_EQ(storedConfig(), "10*1*8*0*0*0*0*0*1") << "a run alone stores nothing";
}

// A spin pressed from cell 8: the tickets, the landing and the cargo are stored at once; the marker
// runs a + 25 cells, the last eight slowing until the last step lasts 0.6 s, then the prize flies 0.8 s.
TEST_F(TreasureExpressTest, ASpinIsStoredAtThePressAndItsRunOnlyShowsIt) {
    // A run covers a + 25 cells of a ring of 12. From cell 8, offset 5 gives 8 + 30 = 38, which is
    // cell 2, and offset 0 gives 8 + 25 = 33, which is cell 9. The stored string then has no
    // tickets left, the marker on that cell, a count of 1 and the cell in the first cargo slot.
    struct Case {
        int a;
        int lands;
        const char* stored;
    } cases[] = {{5, 2, "0*1*2*1*2*0*0*0*1"}, {0, 9, "0*1*9*1*9*0*0*0*1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        setConfig("10*1*8*0*0*0*0*0*1");
        L* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        engine::AudioEngine::clear();
        // Seeded right before the press, after the config is set and the layer is open, so that
        // the press makes the very draw that was tried.
        ASSERT_TRUE(seedOffset(c.a));
        ASSERT_TRUE(press(layer->spinButton()));
        EXPECT_EQ(storedConfig(), c.stored);
        EXPECT_TRUE(layer->isSpinning());
        EXPECT_FALSE(layer->spinButton()->isEnabled());
        EXPECT_FALSE(layer->closeButton()->isEnabled());
        EXPECT_EQ(layer->ticketLabel()->getString(), row(12) + "0/10");
        EXPECT_EQ(shownCargo(layer), 0) << "the prize is not loaded on screen yet";
        // The close button is disabled, so the handler is called directly: it has to refuse by
        // itself while the run is shown.
        layer->onButtonTouch(layer->closeButton(), engine::TouchEventType::Ended);
        EXPECT_FALSE(layer->isClosing()) << "no close while the run is shown";

        const int steps = c.a + 25;
        std::vector<double> expected;
        double start = 0;
        // A step lasts three times its stepTime and the marker jumps after the first third. With
        // offset 5, 22 steps of 0.075 s take 1.65 s and the last eight take 2.7 s, so the run ends
        // at 4.35 s; with offset 0 it ends at 3.975 s.
        for (int j = 0; j < steps; ++j) {
            const int n = steps - 1 - j;
            expected.push_back(start + stepTime(n));
            start += 3 * stepTime(n);
        }
        EXPECT_NEAR(3 * stepTime(0), 0.6, 1e-9);
        std::vector<double> seen;
        int last = markerCell(layer);
        int frames = 0;
        // Steps frame by frame until the prize takes off, noting the time whenever the marker
        // reaches another cell. The limit of 600 frames, ten seconds, ends the loop if no prize
        // ever flies.
        while (layer->flyingIcon() == nullptr && frames < 600) {
            frame();
            ++frames;
            const int now = markerCell(layer);
            if (now != last && now >= 0) {
                seen.push_back(frames / 60.0);
                last = now;
            }
        }
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t j = 0; j < seen.size(); ++j) {
            // A jump can be seen only at the end of a frame, so it may appear up to 1/60 s late
            // but never early. The tiny extra allows for rounding in the sums.
            EXPECT_GE(seen[j], expected[j] - 1e-6) << "jump " << j;
            EXPECT_LT(seen[j], expected[j] + 1.0 / 60 + 1e-6) << "jump " << j;
        }
        EXPECT_EQ(markerCell(layer), c.lands);
        EXPECT_GE(frames / 60.0, start - 1e-6);
        EXPECT_LT(frames / 60.0, start + 1.0 / 60 + 1e-6) << "the landing comes 0.4 s after the last jump";
        // One step is left out of this sound: offset 5 plays it 29 times over 30 steps, and the
        // two sounds below come once in a run.
        EXPECT_EQ(sounds("aad_eng_pooling"), steps - 1);
        EXPECT_EQ(sounds("aad_wor_context"), 1);
        EXPECT_EQ(sounds("aad_dim_tomb"), 1);

        // The two waits, to 0.78 s and 0.82 s, stand on either side of the 0.8 s flight.
        advance(0.78);
        EXPECT_EQ(shownCargo(layer), 0);
        advance(0.04);
        EXPECT_EQ(shownCargo(layer), 1) << "loaded on screen as the prize arrives";
        EXPECT_FALSE(layer->isSpinning());
        EXPECT_TRUE(layer->spinButton()->isEnabled());
        EXPECT_TRUE(layer->closeButton()->isEnabled());
        EXPECT_EQ(storedConfig(), c.stored) << "the run stored nothing more";
        layer->removeFromParent();
    }
}

TEST_F(TreasureExpressTest, AKillMidSpinReadsAsDecided) {
    useMemoryDisk();
    // Tickets for two spins and two rewards on board, so the decided spin must show as 10 tickets
    // left and as a third reward behind the two that were there.
    store().setString(L::kConfigKey, "20*1*8*2*0*1*0*0*1");
    L::configs.clear();
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(seedOffset(5));
    ASSERT_TRUE(press(layer->spinButton()));
    frame();
    advance(1.0);
    ASSERT_TRUE(layer->isSpinning());
    // Restarts from the settings that were committed while the marker was still running. What is
    // read next can come from the press alone, since the end of the run was not reached: 20 - 10
    // tickets, and 8 + 30 steps to cell 2.
    restartOn(committedSettings());
    EXPECT_EQ(L::ticket(), 10);
    EXPECT_EQ(L::index(), 2);
    EXPECT_EQ(L::ItemCount(), 3);
    EXPECT_EQ(L::cargoCell(2), 2);
    // The restart needs a new scene, and the layer opened on it stands at the landing cell without
    // playing the rest of the run.
    scene_ = runScene();
    layer = openLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(markerCell(layer), 2);
    EXPECT_EQ(shownCargo(layer), 3);
    EXPECT_EQ(layer->headerCount()->getString(), "x10");
}

// --- the cargo refresh

TEST_F(TreasureExpressTest, TheFirstRefreshIsFreeAndTheNextCost2000CoinsFromMoreThan2000) {
    // A free refresh leaves the coins alone. A paid one needs a balance above 2000, so 2001 is
    // enough and 2000 is not. A free count of -1 is what a paid refresh leaves behind, and it must
    // read as none left.
    struct Case {
        int free;
        int balance;
        bool done;
        int paid;
    } cases[] = {{1, 5000, true, 0}, {0, 5000, true, 2000}, {0, 2001, true, 2000}, {0, 2000, false, 0}, {-1, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.free) + " / " + std::to_string(c.balance));
        const std::string stored = "0*" + std::to_string(c.free) + "*2*4*2*0*1*3*1";
        setConfig(stored);
        // Adds the difference, which may be negative, so that the balance is exact whatever it was
        // before.
        CoinWallet::add(c.balance - CoinWallet::balance());
        L* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->refreshButton()->isEnabled());
        EXPECT_EQ(layer->coinMark()->isVisible(), c.free < 1);
        EXPECT_EQ(layer->freeLabel()->isVisible(), c.free > 0);
        // Made after the layer is open, so it counts what the press posts: a refused refresh asks
        // once for the coin store and changes nothing else.
        PostCounter store_("show_coins_store");
        engine::AudioEngine::clear();
        ASSERT_TRUE(press(layer->refreshButton()));
        EXPECT_EQ(CoinWallet::balance(), c.balance - c.paid);
        EXPECT_EQ(store_.count, c.done ? 0 : 1);
        EXPECT_EQ(sounds("aad_fir_inspector"), c.done ? 1 : 0);
        if (c.done) {
            // The free count goes down on paid refreshes too, from 0 to -1. The reward count
            // becomes 0, but the cells stay in the string, where they mean nothing until a spin
            // loads the slot again.
            EXPECT_EQ(storedConfig(), "0*" + std::to_string(c.free - 1) + "*2*0*2*0*1*3*1");
            EXPECT_EQ(shownCargo(layer), 0);
            EXPECT_FALSE(layer->freeLabel()->isVisible()) << "no free refresh is left";
            EXPECT_TRUE(layer->coinMark()->isVisible());
            // There are no tickets in this round, so the button follows the room on the train and
            // not the tickets; a press without enough tickets is answered by the toast.
            EXPECT_TRUE(layer->spinButton()->isEnabled());
        } else {
            EXPECT_EQ(storedConfig(), stored);
            EXPECT_EQ(shownCargo(layer), 4);
        }
        // The layer and the coin store the post opened.
        scene_->removeAllChildren();
    }
}

// --- the train's purchase

TEST_F(TreasureExpressTest, FromTheBuyPressSpinAndRefreshDoNothingUntilTheDelivery) {
    // Tickets and a free refresh are both at hand, so nothing but the lock of the buy press can
    // hold the refresh back.
    setConfig("30*1*2*4*2*8*0*5*1");
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(press(layer->buyButton()));
    EXPECT_EQ(messages(83), 1);
    // The record holds the four cells, the round and a last field that is 1 while the recorded
    // train is still on the rails. The refresh below turns it to 0 but keeps the record, since the
    // payment may still arrive.
    EXPECT_EQ(store().getString(L::kPurchaseKey, ""), "2*8*0*5*1*1");
    press(layer->buyButton());
    EXPECT_EQ(messages(83), 1) << "locked until delivered";
    ASSERT_TRUE(press(layer->refreshButton()));
    layer->onButtonTouch(layer->spinButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(storedConfig(), "30*1*2*4*2*8*0*5*1") << "the refresh did nothing";
    EXPECT_EQ(shownCargo(layer), 4);
    // A full train would normally answer this press with its toast, so its absence shows that the
    // lock is asked first.
    EXPECT_FALSE(layer->toast()->isVisible());

    // A layer made again takes presses again: the purchase may have been cancelled.
    layer->removeFromParent();
    layer = openLayer();
    ASSERT_NE(layer, nullptr);
    // The lock belongs to the layer and is not stored, unlike the record.
    EXPECT_FALSE(layer->isBuyLocked());
    ASSERT_TRUE(press(layer->refreshButton()));
    EXPECT_EQ(L::ItemCount(), 0);
    EXPECT_EQ(store().getString(L::kPurchaseKey, ""), "2*8*0*5*1*0") << "the sold train left the rails";
}

TEST_F(TreasureExpressTest, EvenRoundsSellSlot32) {
    setConfig("0*1*2*4*1*2*3*4*2");
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(press(layer->buyButton()));
    EXPECT_EQ(messages(82), 1);
    EXPECT_EQ(messages(83), 0);
    const int coins = CoinWallet::balance();
    const int lightning = ItemInventory::count(kItemLightning);
    pay(L::kEvenSlot);
    pass();
    // The even counts apply: cell 2 pays 20000 here, against 50000 on an odd round.
    EXPECT_EQ(CoinWallet::balance(), coins + 20000);
    EXPECT_EQ(ItemInventory::count(kItemLightning), lightning + 2);
    EXPECT_EQ(L::ItemCount(), 0);
}

// A round played through: four spins fill the train, the buy sends 83, the device pays slot 33, and
// the cargo 2, 8, 0, 5 is granted at once; the popup's close sends the full train away.
TEST_F(TreasureExpressTest, FourSpinsFillTheTrainThatIsBoughtAndLeaves) {
    // Added to the 10 tickets of the first round, this makes 40, enough for exactly four spins.
    L::changeTickets(30);
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    // The coin cells come first for a reason: with coins on board the later spins are not forced,
    // so seeds that land on 0 and 5 can be found.
    for (int cell : {2, 8, 0, 5}) {
        SCOPED_TRACE(cell);
        // Looked for inside the loop, because each spin starts where the last one landed and has
        // other cargo on board.
        ASSERT_TRUE(seedLanding(cell));
        spinThrough(layer);
    }
    EXPECT_EQ(storedConfig(), "0*1*5*4*2*8*0*5*1");
    EXPECT_EQ(shownCargo(layer), 4);
    EXPECT_EQ(layer->cargoLabel(0)->getString(), TextFormatter::formatNumber(50000));
    EXPECT_EQ(layer->cargoLabel(1)->getString(), TextFormatter::formatNumber(30000));
    EXPECT_EQ(layer->cargoLabel(2)->getString(), "x3");
    EXPECT_EQ(layer->cargoLabel(3)->getString(), "x5");
    EXPECT_FALSE(layer->spinButton()->isEnabled());
    EXPECT_TRUE(layer->buyButton()->isEnabled());
    EXPECT_TRUE(layer->refreshButton()->isEnabled());
    EXPECT_TRUE(layer->fullNotice()->isVisible());
    advance(0.4);
    EXPECT_NEAR(layer->fullNotice()->getScale(), 1.0f, 0.001f);

    ASSERT_TRUE(press(layer->buyButton()));
    EXPECT_EQ(messages(83), 1);
    // The counts are read before the payment, so the checks below measure what the delivery adds.
    const int coins = CoinWallet::balance();
    const int rockets = ItemInventory::count(kItemRocket);
    const int hints = ItemInventory::count(kItemHint);
    pay(L::kOddSlot);
    pass();
    EXPECT_EQ(CoinWallet::balance(), coins + 50000 + 30000);
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 3);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints + 5);
    // The delivery sets the reward count to 0 and leaves the old cells, marker and round as they
    // were. The screen still has the four rewards, because the layer keeps the sold train until
    // the popup is closed.
    EXPECT_EQ(storedConfig(), "0*1*5*0*2*8*0*5*1") << "the train is empty at once";
    EXPECT_EQ(store().getString(L::kPurchaseKey, "-"), "-");
    Complete* popup = popupOnScene();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shownCargo(layer), 4) << "the sold train is seen until it leaves";
    EXPECT_FALSE(layer->isBuyLocked());
    // The layer is behind the popup and takes no press meanwhile.
    layer->onButtonTouch(layer->buyButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(messages(83), 1);

    engine::AudioEngine::clear();
    ASSERT_TRUE(press(popup->closeButton()));
    press(popup->closeButton());
    EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
    // The popup is still closing at 0.3 s and gone by 0.35 s; the departure begins with its end
    // and not with the press.
    advance(0.3);
    EXPECT_FALSE(layer->isDeparting());
    advance(0.05);
    EXPECT_EQ(popupOnScene(), nullptr);
    ASSERT_TRUE(layer->isDeparting());
    EXPECT_EQ(sounds("aad_sur_beeper"), 1);
    EXPECT_FALSE(layer->fullNotice()->isVisible());
    EXPECT_FALSE(layer->closeButton()->isEnabled());
    EXPECT_FALSE(layer->buyButton()->isEnabled());
    EXPECT_TRUE(layer->trainTimeline()->isLooping());
    const float y = layer->train()->getPositionY();
    // Two seconds into the departure the train is near x -300 with its cargo still on. By 2.55 s
    // it is beyond 1200 on the other side, now empty, and by 4.6 s it is back at its resting place
    // of 318.
    advance(2.0);
    EXPECT_NEAR(layer->train()->getPositionX(), -300.0f, 6.0f);
    EXPECT_EQ(shownCargo(layer), 4);
    advance(0.55);
    EXPECT_EQ(shownCargo(layer), 0) << "an empty train comes in";
    EXPECT_EQ(sounds("aad_xml_authentication"), 1);
    EXPECT_GT(layer->train()->getPositionX(), 1200.0f);
    advance(2.05);
    EXPECT_FALSE(layer->isDeparting());
    EXPECT_FLOAT_EQ(layer->train()->getPositionX(), 318.0f);
    EXPECT_FLOAT_EQ(layer->train()->getPositionY(), y);
    // The looping animation must be stopped and put back to frame 0, and the height restored, so
    // that the new train stands just as the first one did.
    EXPECT_FALSE(layer->trainTimeline()->isPlaying());
    EXPECT_EQ(layer->trainTimeline()->getCurrentFrame(), 0);
    EXPECT_TRUE(layer->closeButton()->isEnabled());
    EXPECT_TRUE(layer->spinButton()->isEnabled());
    EXPECT_FALSE(layer->buyButton()->isEnabled());
    EXPECT_EQ(storedConfig(), "0*1*5*0*2*8*0*5*1") << "the departure stores nothing";
}

// What the player paid for is the train of the buy press, whatever became of the train since.
TEST_F(TreasureExpressTest, TheRecordedCargoIsGrantedWhenTheTrainChangedAfterTheBuyPress) {
    // The second row loads the very cells that were bought. Comparing cells could not tell that
    // train from the sold one; the last field of the record, set to 0 by the refresh, does.
    struct Case {
        const char* what;
        const char* loadedAfter;  // the train loaded again after the refresh
    } cases[] = {{"other cells", "0*0*7*4*7*9*10*11*1"}, {"the same cells again", "0*0*5*4*2*8*0*5*1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().remove(L::kPurchaseKey);
        setConfig("0*1*5*4*2*8*0*5*1");
        L* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(press(layer->buyButton()));
        // The buy press locked this layer, so a new one is needed before the refresh can do
        // anything.
        layer->removeFromParent();
        layer = openLayer();
        ASSERT_TRUE(press(layer->refreshButton()));
        setConfig(c.loadedAfter);
        // setConfig writes behind the layer's back, so it has to be told to show the new train.
        layer->refresh();
        const int coins = CoinWallet::balance();
        const int rockets = ItemInventory::count(kItemRocket);
        const int hints = ItemInventory::count(kItemHint);
        pay(L::kOddSlot);
        pass();
        // Cells 2 and 8 of the recorded train pay 50000 + 30000 on round 1, though in the first
        // row no coin cell is on the rails any more.
        EXPECT_EQ(CoinWallet::balance(), coins + 80000);
        EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 3);
        EXPECT_EQ(ItemInventory::count(kItemHint), hints + 5);
        EXPECT_EQ(storedConfig(), c.loadedAfter) << "the train loaded since stays";
        Complete* popup = popupOnScene();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(press(popup->closeButton()));
        advance(0.4);
        // The layer's train is not the one that was paid for, so closing the popup must leave it
        // standing with its four rewards.
        EXPECT_FALSE(layer->isDeparting()) << "no sold train is on screen to leave";
        EXPECT_EQ(shownCargo(layer), 4);
        EXPECT_FLOAT_EQ(layer->train()->getPositionX(), 318.0f);
        layer->removeFromParent();
    }
}

TEST_F(TreasureExpressTest, AMissingOrDamagedRecordGrantsTheCurrentTrainOfTheRound) {
    // A good record has six fields. These are missing, no record at all, one field short, with
    // cell 99, with a negative round, one field too long and with a field that is no number. Any
    // one defect rejects the whole record, and the stored train is granted instead.
    const char* records[] = {"", "garbage", "2*8*0*5*2", "2*8*0*99*2*1", "2*8*0*5*-2*1", "2*8*0*5*2*1*9", "2*8*x*5*2*1"};
    for (const char* record : records) {
        SCOPED_TRACE(record);
        engine::Log::clearHistory();
        // Round 2: the even counts.
        setConfig("0*1*5*4*1*3*7*9*2");
        if (*record)
            store().setString(L::kPurchaseKey, record);
        else
            store().remove(L::kPurchaseKey);
        std::vector<int> before;
        for (GameItem item : {kItemLightning, kItemPreLevel4, kItemPreLevel5, kItemPreLevel6})
            before.push_back(ItemInventory::count(item));
        const int coins = CoinWallet::balance();
        // No layer is open in this test: the payment alone grants the rewards and empties the
        // stored train.
        pay(L::kEvenSlot);
        pass();
        int i = 0;
        for (GameItem item : {kItemLightning, kItemPreLevel4, kItemPreLevel5, kItemPreLevel6})
            EXPECT_EQ(ItemInventory::count(item), before[static_cast<std::size_t>(i++)] + 2) << item;
        // Most of the damaged records name the coin cells 2 and 8, so an unchanged balance shows
        // that no part of them was used.
        EXPECT_EQ(CoinWallet::balance(), coins) << "no coin cell is loaded";
        EXPECT_EQ(warningsAbout("treasure express"), 1);
        EXPECT_EQ(store().getString(L::kPurchaseKey, "-"), "-");
        EXPECT_EQ(L::ItemCount(), 0);
        // A popup left on the scene would still be there in the next case.
        if (Complete* popup = popupOnScene()) popup->removeFromParent();
    }
}

TEST_F(TreasureExpressTest, WithoutItsPopupTheOpenLayerShowsTheEmptyTrainAtOnce) {
    setConfig("0*1*5*4*2*8*0*5*1");
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(press(layer->buyButton()));
    // The popup's layout is broken: it cannot be made.
    writeAsset("layouts/treasure_express_complete.json", "{");
    // Strict layouts are off just for this payment, since the broken file is intended, and on
    // again before the checks.
    engine::Layout::setStrict(false);
    const int coins = CoinWallet::balance();
    pay(L::kOddSlot);
    pass();
    engine::Layout::setStrict(true);
    EXPECT_EQ(CoinWallet::balance(), coins + 80000);
    EXPECT_EQ(popupOnScene(), nullptr);
    // The close of the popup is what normally sends the sold train away. Without a popup nothing
    // would start that departure, so the layer must show the empty train at once and take spins
    // again. The payment has been granted all the same.
    EXPECT_EQ(shownCargo(layer), 0);
    EXPECT_TRUE(layer->spinButton()->isEnabled());
    EXPECT_FALSE(layer->buyButton()->isEnabled());
    EXPECT_FALSE(layer->isDeparting());
}

// --- the popups and the layer's own buttons

TEST_F(TreasureExpressTest, TheHelpPageOpensOnceShowsItsLinesAndCloses) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        L* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        engine::AudioEngine::clear();
        ASSERT_TRUE(press(layer->helpButton()));
        auto* help = dynamic_cast<Help*>(scene_->getChildByName(L::kHelpNodeName));
        ASSERT_NE(help, nullptr);
        // The handler is called directly because the page now lies over the layer; a second page
        // must not be made.
        layer->onButtonTouch(layer->helpButton(), engine::TouchEventType::Ended);
        int pages = 0;
        for (engine::Node* child : scene_->getChildren()) pages += dynamic_cast<Help*>(child) != nullptr;
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(sounds("aad_int_variable"), 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(help->line(i)->getString(), breakLongString(row(6 + i), 3));
        EXPECT_EQ(help->titlePicture()->isVisible(), language == 0);
        EXPECT_EQ(help->titleText()->isVisible(), language != 0);
        EXPECT_EQ(help->titleText()->getString(), breakLongString(row(5), 1));
        EXPECT_EQ(help->timeline()->getEndFrame(), 108);
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(press(help->closeButton()));
        EXPECT_EQ(help->timeline()->getStartFrame(), 120);
        EXPECT_EQ(help->timeline()->getEndFrame(), 140);
        EXPECT_EQ(sounds("aad_abs_ghost"), 1);
        // The closing runs from frame 120 to 140, a third of a second, so the page is still there
        // at 0.3 s and gone at 0.35 s.
        advance(0.3);
        EXPECT_NE(scene_->getChildByName(L::kHelpNodeName), nullptr);
        advance(0.05);
        EXPECT_EQ(scene_->getChildByName(L::kHelpNodeName), nullptr);
        EXPECT_EQ(checks.count, 0) << "the layer is still open behind it";
        layer->removeFromParent();
    }
}

TEST_F(TreasureExpressTest, TheCompletePopupShowsTheCargoAtItsRoundsCounts) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        // The train is built by hand and no purchase is made, so the popup shows what it is given,
        // and the unchanged balance at the end proves that it pays nothing itself.
        L::Train train;
        train.cells = {2, 8, 0, 5};
        train.round = 1;
        Complete* popup = Complete::create(train);
        ASSERT_NE(popup, nullptr);
        scene_->addChild(popup, 0, L::kCompleteNodeName);
        EXPECT_EQ(popup->closeLabel()->getString(), getStringById(3));
        EXPECT_EQ(popup->titlePicture()->isVisible(), language == 0);
        EXPECT_EQ(popup->titleText()->isVisible(), language != 0);
        EXPECT_EQ(popup->titleText()->getString(), row(13));
        EXPECT_EQ(popup->textLabel()->getString(), breakLongString(row(10), 2));
        for (int i = 0; i < 4; ++i) {
            engine::Node* icon = popup->icon(i);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getPosition(), Complete::iconPosition(i));
            EXPECT_FLOAT_EQ(icon->getScale(), 0.6f);
            auto* bitmap = engine::Layout::child<engine::TextBMFont>(icon, "bitmapLabel");
            ASSERT_NE(bitmap, nullptr);
            EXPECT_TRUE(bitmap->isVisible());
            EXPECT_EQ(bitmap->getString(), ItemInventory::amountText(L::rewardItems[train.cells[i]],
                                                                      L::rewardCount1[train.cells[i]]));
        }
        // Fixed numbers for the first and last icon: the comparison with iconPosition above would
        // still pass if that function itself changed.
        EXPECT_EQ(popup->icon(0)->getPositionX(), 113.0f);
        EXPECT_EQ(popup->icon(3)->getPositionX(), 437.0f);
        EXPECT_EQ(popup->icon(3)->getPositionY(), 238.0f);
        const int coins = CoinWallet::balance();
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(press(popup->closeButton()));
        advance(0.4);
        EXPECT_EQ(popupOnScene(), nullptr);
        EXPECT_EQ(CoinWallet::balance(), coins) << "the popup grants nothing";
        EXPECT_EQ(checks.count, 0);
    }
}

TEST_F(TreasureExpressTest, TheCloseIsPlayedOncePostsOnceAndWaitsForARun) {
    setTallScreen(1);
    L* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->root()->getPositionY(), 80.0f);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 35);
    EXPECT_TRUE(layer->titlePicture()->isVisible());
    EXPECT_FALSE(layer->titleText()->isVisible());
    EXPECT_EQ(layer->spinLabel()->getString(), row(3));
    EXPECT_EQ(layer->fullNotice()->getString(), breakLongString(row(9), 3));
    EXPECT_EQ(layer->freeLabel()->getString(), row(11));
    // The spin button wobbles between (0.98, 1.02) and (1.02, 0.98) each second.
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 70; ++i) {
        frame();
        low = std::min(low, layer->spinButton()->getScaleX());
        high = std::max(high, layer->spinButton()->getScaleX());
    }
    EXPECT_NEAR(low, 0.98f, 0.002f);
    EXPECT_NEAR(high, 1.02f, 0.002f);
    // One of that name at a time.
    EXPECT_EQ(L::openOn(scene_), layer);

    PostCounter checks("check_show_layer");
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(layer->closeButton()));
    // A second touch while the layer is closing must neither restart the animation nor play the
    // sound again.
    layer->onButtonTouch(layer->closeButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(layer->timeline()->getStartFrame(), 73);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 100);
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
    // The closing takes 27 frames, from 73 to 100, which is 0.45 s. At 0.42 s the layer is still
    // there and nothing has been posted; the post comes together with the removal and is not
    // repeated in the second after it.
    advance(0.42);
    EXPECT_NE(layerOnScene(), nullptr);
    EXPECT_EQ(checks.count, 0);
    advance(0.03);
    EXPECT_EQ(layerOnScene(), nullptr);
    EXPECT_EQ(checks.count, 1);
    advance(1.0);
    EXPECT_EQ(checks.count, 1);
}

TEST_F(TreasureExpressTest, EveryLayoutHoldsTheChildrenItsScreenLooksUp) {
    for (int language : {0, 1}) {
        setLanguage(language);
        L* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(Help::open(scene_), nullptr);
        // A train with its default values is enough, because the test is about the children that
        // the screens look up in their layouts, in both languages.
        L::Train train;
        Complete* popup = Complete::create(train);
        ASSERT_NE(popup, nullptr);
        scene_->addChild(popup);
        EXPECT_EQ(engine::Layout::strictFailures(), 0);
        scene_->removeAllChildren();
    }
}

// --- on the main map

class TreasureExpressMapTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        tilecore::testing::keepOnlyChainSteps({});
        store().setBool("complete_pet_4", true);
        // The sale's guides are seen already.
        store().setInt("te_guide", 3);
    }
    MainMapScene* enterMap() {
        // The level is set before the map is made, and the wait lets the map settle before a test
        // looks for its icon.
        LevelStore::setCurrentLevel(30);
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp);
        advance(1.5);
        return map;
    }
};

TEST_F(TreasureExpressMapTest, TheIconCountsTheSpinsAndOpensOneLayerSilently) {
    store().setDouble(L::kEndTimeKey, static_cast<double>(secondsNow()) + 5000);
    L::endTime = -1;
    L::reset();
    // Added to the 10 tickets of the reset, this makes 25, which the badge shows as 2 whole spins.
    L::changeTickets(15);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(2950));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "2");
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(icon->button()));
    advance(0.6);
    auto* layer = dynamic_cast<L*>(map->getChildByName(name(L::kNameId)));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 0);
    EXPECT_EQ(sounds("aad_far_if"), 0) << "the tap plays no sound";
    // A second tap on the icon's own node (the layer covers the map) adds none.
    icon->onButton(icon->button(), engine::TouchEventType::Ended);
    int layers = 0;
    for (engine::Node* child : map->getChildren()) layers += dynamic_cast<L*>(child) != nullptr;
    EXPECT_EQ(layers, 1);
    // A spin spends ten: the badge follows.
    ASSERT_TRUE(press(layer->spinButton()));
    // Even the run of offset 0 takes 3.975 s, so the marker is still moving here. The badge
    // follows the stored tickets, 25 - 10 = 15, and not the end of the run.
    advance(1.0);
    EXPECT_EQ(icon->badgeLabel()->getString(), "1");
}

// The sale's own guides: the spin a third of a second after the layer opens, the train after the first
// prize has arrived.
TEST_F(TreasureExpressMapTest, TheLayerShowsItsSpinGuideThenItsTrainGuide) {
    store().setDouble(L::kEndTimeKey, static_cast<double>(secondsNow()) + 5000);
    L::endTime = -1;
    L::reset();
    store().setInt("te_guide", 1);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    // Opened without the 0.6 s wait of the other tests, which would already be past the moment of
    // the first guide.
    L* layer = L::openOn(map);
    ASSERT_NE(layer, nullptr);
    advance(0.3);
    EXPECT_EQ(store().getInt("te_guide", 0), 1);
    advance(0.05);
    EXPECT_EQ(store().getInt("te_guide", 0), 2) << "the spin guide is shown";
    layer->onButtonTouch(layer->spinButton(), engine::TouchEventType::Ended);
    ASSERT_TRUE(layer->isSpinning());
    // At 3.5 s the run is still being shown and the prize has not arrived, so the second guide
    // must wait. The further 4 s cover the rest of the run and the flight.
    advance(3.5);
    EXPECT_EQ(store().getInt("te_guide", 0), 2);
    advance(4.0);
    EXPECT_FALSE(layer->isSpinning());
    EXPECT_EQ(store().getInt("te_guide", 0), 3) << "the train guide follows the first prize";
}

}  // namespace
