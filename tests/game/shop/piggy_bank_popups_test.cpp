/*
 * Drives the piggy bank's popups with real layouts, taps and stepped time, and checks labels,
 * sounds, log lines and stored settings. The save popup is tested beside a play layer: it puts its
 * coins in the bank as it is made, counts them down and then hands over to that layer's win
 * screen. The open popup pays through the reward journal into the coin wallet, and the help page
 * shows texts and closes. The settings store is shared by tests and popups, so piggy_coins has to
 * be written before a popup is created.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "game/shop/layer_piggy_bank_help.h"
#include "game/shop/layer_piggy_bank_open.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/shop/piggy_bank_save_layer.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"

using tilecore::testing::playedFiles;
using tilecore::testing::PuzzleTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string nameOf(int id) { return getNameTableString(id); }

// Matches the whole file path, so a longer cue that merely contains this one is not counted.
// Repeats add up, which lets a test tell one play from two.
int countPlayed(const std::string& cue) {
    const std::vector<std::string> files = playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

int winScreens(engine::Node* game) {
    int n = 0;
    for (engine::Node* child : game->getChildren()) n += dynamic_cast<LayerLevelWin*>(child) != nullptr;
    return n;
}

// Gives each test a play layer and a running bank period, but sets neither piggy_guide nor
// piggy_coins. A test picks the later behaviour by writing piggy_guide before it makes the popup,
// and gets the first-time behaviour otherwise.
class PiggySaveTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        game_ = board(30, {{0, 0, 0}, {4, 0, 0}}, {1, 1});
        ASSERT_NE(game_, nullptr);
        store().setDouble("piggy_endtime", static_cast<double>(secondsNow()) + 200000);
    }
    // The save popup on the play layer's parent, as the play layer adds it after a win.
    PiggyBankSaveLayer* save() {
        PiggyBankSaveLayer* popup = PiggyBankSaveLayer::create();
        if (popup) scene()->addChild(popup, 0, nameOf(PiggyBankSaveLayer::kNameId));
        return popup;
    }
    // Finds the popup by name, so null means it has left the scene. Tests ask this way once the
    // popup should be gone, when their own pointer may no longer be valid.
    engine::Node* popupNode() { return scene()->getChildByName(nameOf(PiggyBankSaveLayer::kNameId)); }
    static engine::Node* panel(PiggyBankSaveLayer* popup) {
        return engine::Layout::child(popup->getChildren().front(), nameOf(3));
    }
    static engine::Text* amountLabel(PiggyBankSaveLayer* popup) {
        return engine::Layout::childByPath<engine::Text>(panel(popup), nameOf(827) + "/" + nameOf(2445));
    }
    static engine::Text* bankLabel(PiggyBankSaveLayer* popup) {
        return engine::Layout::childByPath<engine::Text>(panel(popup), nameOf(2442) + "/" + nameOf(1152) + "/Text");
    }
    static engine::Button* continueButton(PiggyBankSaveLayer* popup) {
        return engine::Layout::child<engine::Button>(panel(popup), nameOf(2441));
    }
    static bool tapBackdrop() { return engine::Director::instance().tap({100, 1100}); }

    LayerMahjongGame* game_ = nullptr;
};

TEST_F(PiggySaveTest, TheDropIsInTheBankInTheFrameThePopupIsMade) {
    store().setInt("piggy_guide", 1);
    store().setInt("piggy_coins", 10000);
    PiggyBankSaveLayer* popup = save();
    ASSERT_NE(popup, nullptr);
    const int a = popup->amount();
    EXPECT_GE(a, 3000);
    EXPECT_LE(a, 3999);
    // No time has been advanced since save(), so the coins must be stored while the popup is made.
    // A player who leaves during the countdown therefore keeps them.
    EXPECT_EQ(store().getInt("piggy_coins", -1), 10000 + a) << "before any frame";
    EXPECT_EQ(bankLabel(popup)->getString(), std::to_string(10000 + a));
    EXPECT_EQ(amountLabel(popup)->getString(), std::to_string(a));
    EXPECT_FALSE(continueButton(popup)->isVisible());
    EXPECT_EQ(countPlayed("aad_int_variable"), 1);
}

TEST_F(PiggySaveTest, AFullDropShowsTheCappedBank) {
    store().setInt("piggy_guide", 1);
    store().setInt("piggy_coins", 64000);
    PiggyBankSaveLayer* popup = save();
    ASSERT_NE(popup, nullptr);
    // The store keeps the sum above the cap while the reads cut it: with a drop of 3200 it holds
    // 67200, yet the label and coins() give 65000. Even the smallest drop, 3000, passes the cap
    // from 64000.
    EXPECT_EQ(store().getInt("piggy_coins", -1), 64000 + popup->amount());
    EXPECT_EQ(bankLabel(popup)->getString(), "65000");
    EXPECT_EQ(PiggyBankLayer::coins(), 65000);
}

TEST_F(PiggySaveTest, ALaterPopupCountsDownAndContinuesToTheWinScreenOnce) {
    store().setInt("piggy_guide", 1);
    PiggyBankSaveLayer* popup = save();
    ASSERT_NE(popup, nullptr);
    const int a = popup->amount();
    // Starts with the full amount and grows only when the label changes, so it holds the distinct
    // texts in order. The 0.05 s step has to be shorter than the time a text stays up, or one
    // would be missed.
    std::vector<std::string> shown{amountLabel(popup)->getString()};
    for (int step = 0; step < 30; ++step) {
        advance(0.05);
        if (shown.back() != amountLabel(popup)->getString()) shown.push_back(amountLabel(popup)->getString());
    }
    // The product is taken before the division, which matters for the rounding: for a = 3459, 4 *
    // a / 5 is 2767, while 4 * (a / 5) would be 2764.
    const std::vector<std::string> expected{std::to_string(a),         std::to_string(4 * a / 5),
                                            std::to_string(3 * a / 5), std::to_string(2 * a / 5),
                                            std::to_string(a / 5),     "0"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(countPlayed("aad_col_wind"), 1);
    EXPECT_EQ(countPlayed("aad_sdk_factoring"), 0);
    advance(0.3);
    EXPECT_EQ(countPlayed("aad_sdk_factoring"), 1);

    // Brings the total to 3.0 s, as 1.5 s and 0.3 s have already passed. The next 0.2 s crosses
    // the hand-over, so the checks bracket it between 3.0 and 3.2 s.
    advance(3.0 - 1.8);
    EXPECT_EQ(winScreens(game_), 0) << "still before 3.14 s";
    EXPECT_NE(popupNode(), nullptr);
    advance(0.2);
    EXPECT_EQ(winScreens(game_), 1);
    EXPECT_EQ(popupNode(), nullptr);
    advance(5.0);
    EXPECT_EQ(winScreens(game_), 1);
    EXPECT_EQ(store().getInt("piggy_coins", -1), a) << "one drop";
}

TEST_F(PiggySaveTest, TheFirstPopupEverWaitsForOneTap) {
    PiggyBankSaveLayer* popup = save();
    ASSERT_NE(popup, nullptr);
    const int a = popup->amount();
    EXPECT_FALSE(tapBackdrop()) << "the backdrop takes no tap yet";
    advance(0.5);
    EXPECT_FALSE(store().has("piggy_guide"));
    EXPECT_FALSE(continueButton(popup)->isVisible());
    // The total is now 0.55 s. The button appears and the guide flag is written between 0.5 and
    // 0.55 s, so the flag is stored even if the player never taps.
    advance(0.05);
    EXPECT_EQ(store().getInt("piggy_guide", -1), 1);
    EXPECT_TRUE(continueButton(popup)->isVisible());
    advance(10.0);
    EXPECT_EQ(winScreens(game_), 0) << "it waits for the tap";
    EXPECT_EQ(amountLabel(popup)->getString(), std::to_string(a));

    EXPECT_TRUE(tapBackdrop());
    EXPECT_FALSE(continueButton(popup)->isVisible());
    // The result is not checked, because only the lack of a second effect counts: both cue counts
    // below stay at 1.
    tapBackdrop();
    EXPECT_EQ(countPlayed("aad_abs_ghost"), 1) << "a second tap does nothing";
    EXPECT_EQ(countPlayed("aad_col_wind"), 1);
    advance(0.1);
    EXPECT_EQ(amountLabel(popup)->getString(), std::to_string(4 * a / 5));
    // Now 2.5 s after the tap. The hand-over falls between this point and 2.65 s, whereas a popup
    // that waits for no tap takes just over 3 s from its creation.
    advance(2.4);
    EXPECT_EQ(winScreens(game_), 0);
    advance(0.15);
    EXPECT_EQ(winScreens(game_), 1);
    EXPECT_EQ(popupNode(), nullptr);
    EXPECT_EQ(store().getInt("piggy_coins", -1), a);

    // Every later one plays through by itself.
    PiggyBankSaveLayer* next = save();
    ASSERT_NE(next, nullptr);
    // This is past the 0.55 s by which the first popup had shown its button, so a hidden button
    // here means that the stored guide flag was honoured.
    advance(0.6);
    EXPECT_FALSE(continueButton(next)->isVisible());
    advance(3.0);
    EXPECT_EQ(popupNode(), nullptr);
}

TEST_F(PiggySaveTest, WithoutAPlayLayerItLogsAndGoes) {
    store().setInt("piggy_guide", 1);
    game_->removeFromParent();
    frame();
    ASSERT_EQ(LayerMahjongGame::instance, nullptr);
    ASSERT_NE(save(), nullptr);
    // Longer than the 3.14 s hand-over, so the popup has reached the point where it would add the
    // win screen. Without a play layer it must still remove itself.
    advance(3.5);
    EXPECT_EQ(popupNode(), nullptr);
    EXPECT_TRUE(engine::Log::contains("no play layer", engine::LogLevel::Warning));
}

// --- the open popup and the help page

class PiggyPopupTest : public tilecore::testing::EngineTest {
protected:
    // Goes through the director's touch handling instead of calling the button, so a node lying
    // above this one can take the tap first. True means that something took it.
    static bool tapOn(engine::Node* node) { return engine::Director::instance().tap(node->worldPosition()); }
    static engine::Node* panelOf(engine::Node* popup) {
        return engine::Layout::child(popup->getChildren().front(), nameOf(3));
    }
};

TEST_F(PiggyPopupTest, TheOpenPopupPaysTheCappedBankOnce) {
    store().setInt("piggy_coins", 70000);
    store().setInt("piggy_buy", 1);
    const int before = CoinWallet::balance();
    auto* popup = LayerPiggyBankOpen::create();
    ASSERT_NE(popup, nullptr);
    scene()->addChild(popup, 0, LayerPiggyBankOpen::kNodeName);
    engine::Node* panel = panelOf(popup);
    EXPECT_EQ(engine::Layout::childByPath<engine::TextBMFont>(panel, nameOf(872) + "/" + nameOf(37))->getString(),
              "65,000");
    auto* collect = engine::Layout::child<engine::Button>(panel, nameOf(1490));
    EXPECT_EQ(collect->getTitleRenderer()->getString(), getStringById(580));
    advance(1.2);
    EXPECT_EQ(countPlayed("aad_sur_thing"), 1);

    EXPECT_TRUE(tapOn(collect));
    // The journal entry exists before any time is advanced, so the reward is on record although
    // the wallet is checked only later. By then the coins are credited and the entry is gone.
    EXPECT_EQ(RewardJournal::pendingEntries(), 1) << "claimed in the frame of the press";
    tapOn(collect);
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    advance(0.5);
    EXPECT_EQ(scene()->getChildByName(LayerPiggyBankOpen::kNodeName), nullptr);
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), before + 65000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_EQ(store().getInt("piggy_coins", -1), 70000) << "the bank keeps its coins until the next period";
}

TEST_F(PiggyPopupTest, CoinsPaidAtDeliveryOnlyFlyForShow) {
    store().setInt("piggy_coins", 50000);
    const int before = CoinWallet::balance();
    // With true the coins count as already paid: the burst and its sound still run, but neither
    // the wallet nor the journal may change, or the player would be paid twice.
    auto* popup = LayerPiggyBankOpen::create(true);
    ASSERT_NE(popup, nullptr);
    scene()->addChild(popup, 0, LayerPiggyBankOpen::kNodeName);
    EXPECT_TRUE(tapOn(engine::Layout::child(panelOf(popup), nameOf(1490))));
    EXPECT_EQ(countPlayed("aad_sol_cladssify"), 1) << "the burst flies";
    advance(4.0);
    EXPECT_EQ(CoinWallet::balance(), before);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

// The collected coins fly into the running scene: to the map's own coin counter when that is the map,
// though a counter elsewhere was attached since; elsewhere to where coins flew last, with a log line.
TEST_F(PiggyPopupTest, TheCoinsFlyToTheMapsCounterOrWhereCoinsFlewLast) {
    const auto logged = [] {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::history())
            n += line.text.find("piggy bank: no coin counter of the main map here") != std::string::npos ? 1 : 0;
        return n;
    };
    for (const bool onMap : {false, true}) {
        SCOPED_TRACE(onMap ? "on the map" : "elsewhere");
        store().useMemory();
        store().setBool("complete_pet_4", true);
        LevelStore::setCurrentLevel(7);
        store().setInt("piggy_coins", 50000);
        tilecore::testing::keepOnlyChainSteps();
        engine::Ref<MainMapScene> map;
        if (onMap) {
            map = MainMapScene::create();
            ASSERT_TRUE(map);
            engine::Director::instance().runWithScene(map.get());
            advance(0.6);
        }
        engine::Node* screen = onMap ? static_cast<engine::Node*>(map.get()) : scene();
        ASSERT_EQ(engine::Director::instance().getRunningScene(), screen);
        // Where coins flew last: the counter attached last, here not the map's.
        CoinWallet::endPos = {640, 1200};
        engine::Vec2 target = CoinWallet::endPos;
        if (onMap) {
            engine::Node* counter = map->iconNode(MainMapScene::kCoinCounterId);
            ASSERT_NE(counter, nullptr);
            target = counter->convertToWorldSpace({-84, 0});
            // If both targets coincided, coins flying to the wrong one would still pass the
            // distance check.
            ASSERT_GT(target.distance(CoinWallet::endPos), 1.0f);
        }
        const int loggedBefore = logged();
        auto* popup = LayerPiggyBankOpen::create();
        ASSERT_NE(popup, nullptr);
        screen->addChild(popup, 0, LayerPiggyBankOpen::kNodeName);
        engine::Node* collect = engine::Layout::child(panelOf(popup), nameOf(1490));
        ASSERT_NE(collect, nullptr);
        // At each credit, the coin that has just landed is the one nearest the target.
        std::vector<float> nearest;
        // Runs at each credit, while the landed coin is still a child of the screen. It captures
        // locals of this pass by reference, so the observer has to be removed before the pass
        // ends.
        engine::NotificationCenter::instance().addObserver(this, "gold_count_change", [&](engine::Object*) {
            float best = -1;
            for (engine::Node* child : screen->getChildren()) {
                if (child->getLocalZOrder() != 11) continue;
                const float d = child->worldPosition().distance(target);
                if (best < 0 || d < best) best = d;
            }
            // best stays at -1 when no coin is on the screen. Nothing is recorded then, and the
            // check for twelve entries fails instead of the distance check.
            if (best >= 0) nearest.push_back(best);
        });
        EXPECT_TRUE(tapOn(collect));
        advance(4.0);
        engine::NotificationCenter::instance().removeAllObservers(this);
        EXPECT_EQ(nearest.size(), 12u) << "the twelve coins of the burst";
        for (float d : nearest) EXPECT_LT(d, 1.0f);
        EXPECT_EQ(logged() - loggedBefore, onMap ? 0 : 1);
        engine::Director::instance().reset();
    }
}

TEST_F(PiggyPopupTest, TheHelpPageShowsItsTextsAndClosesOnce) {
    auto* help = LayerPiggyBankHelp::create();
    ASSERT_NE(help, nullptr);
    scene()->addChild(help, 0, LayerPiggyBankHelp::kNodeName);
    engine::Node* panel = panelOf(help);
    struct Line {
        // lines is the count handed to breakLongString, and -1 means the text is expected
        // unbroken. So label 432 must hold text 587 broken with 2, and label 221 must hold text
        // 585 as it is.
        int label, text, lines;
    } lines[] = {{431, 586, 1}, {432, 587, 2}, {433, 588, 2}, {221, 585, -1}};
    for (const Line& l : lines)
        EXPECT_EQ(engine::Layout::child<engine::Text>(panel, nameOf(l.label))->getString(),
                  l.lines < 0 ? getStringById(l.text) : breakLongString(getStringById(l.text), l.lines))
            << l.label;
    EXPECT_TRUE(engine::Layout::child(panel, nameOf(429))->isVisible());
    EXPECT_FALSE(engine::Layout::child(panel, nameOf(221))->isVisible());

    auto* close = engine::Layout::child<engine::Button>(panel, nameOf(5));
    EXPECT_TRUE(tapOn(close));
    EXPECT_TRUE(help->isClosing());
    tapOn(close);
    EXPECT_EQ(countPlayed("aad_abs_ghost"), 1);
    advance(0.4);
    EXPECT_EQ(scene()->getChildByName(LayerPiggyBankHelp::kNodeName), nullptr);
}

}  // namespace

namespace {

// The dim layer added behind a popup's content.
const engine::LayerColor* dimOf(engine::Node* popup) {
    engine::Node* backdrop = engine::Layout::child(popup->getChildren().front(), nameOf(1));
    for (engine::Node* child : backdrop->getChildren())
        if (auto* dim = dynamic_cast<engine::LayerColor*>(child)) return dim;
    return nullptr;
}

TEST_F(PiggySaveTest, EveryScreenIsRaisedOnATallScreenAndDimsItsBackdrop) {
    store().setInt("piggy_guide", 1);
    struct Case {
        const char* what;
        engine::Node* (*make)();
        int alpha;
    } cases[] = {
        {"bank", [] { return static_cast<engine::Node*>(PiggyBankLayer::create()); }, 200},
        {"save", [] { return static_cast<engine::Node*>(PiggyBankSaveLayer::create()); }, 200},
        {"open", [] { return static_cast<engine::Node*>(LayerPiggyBankOpen::create()); }, 200},
        {"help", [] { return static_cast<engine::Node*>(LayerPiggyBankHelp::create()); }, 250},
    };
    for (bool tall : {false, true}) {
        // Set before the popups of this pass are made, because the offset is checked right after
        // adding, with no frame in between: 80 on a tall screen, 0 otherwise.
        setTallScreen(tall ? 1 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (tall ? " tall" : ""));
            engine::Node* popup = c.make();
            ASSERT_NE(popup, nullptr);
            scene()->addChild(popup);
            EXPECT_EQ(popup->getChildren().front()->getPositionY(), tall ? 80 : 0);
            const engine::LayerColor* dim = dimOf(popup);
            ASSERT_NE(dim, nullptr);
            EXPECT_EQ(dim->getOpacity(), c.alpha);
            popup->removeFromParent();
        }
    }
}

TEST_F(PiggySaveTest, ASavePopupThatCannotBeMadeCostsNothing) {
    engine::Layout::setStrict(false);
    // Replaces the popup's layout with a bare root that has none of the named children the popup
    // uses, so create has to give up.
    writeAsset(nameOf(PiggyBankSaveLayer::kLayoutId), "{\"version\": 1, \"root\": {\"type\": \"Node\"}}");
    store().setInt("piggy_coins", 20000);
    EXPECT_EQ(PiggyBankSaveLayer::create(), nullptr);
    // The drop may be stored only once the layout has proved usable. The bank still holds 20000,
    // where a credit made too early would leave 23000 or more.
    EXPECT_EQ(store().getInt("piggy_coins", -1), 20000);
    EXPECT_TRUE(engine::Log::contains("piggy bank", engine::LogLevel::Error));
}

}  // namespace
