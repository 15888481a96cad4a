/*
 * Pins down the rules of the piggy bank's clock, coins and offer stages, then checks the screen
 * that shows them. The rules are static calls working on four keys of the settings store, so the
 * tests write those keys, move the clock and read the result back. Asking for the time left is not
 * a plain read: it can start a new period, which sets the coins, the bought flag and the stage
 * back to zero. The screen tests build on the same fixture, open the layer over a prepared period
 * and tap its buttons through the director.
 */
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_piggy_bank_help.h"
#include "game/shop/piggy_bank_layer.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The pause after a period is just as long, so a full cycle takes 2 * kPeriod.
constexpr int kPeriod = PiggyBankLayer::kPeriodSeconds;

// -7 stands for a missing key. It differs from the -1 that secondsLeft gives for a locked or
// paused bank, so the two cannot be confused in a failure message.
int storedEnd() { return store().getInt("piggy_endtime", -7); }

class PiggyBankTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(30);
    }
    // A running period with its end seconds from now and the coins, not bought, at stage 0.
    static void runningPeriod(int endFromNow, int coins) {
        // Writes the end relative to the current clock. A negative endFromNow puts it in the past,
        // which is how tests reach the pause: -10 means the period ended ten seconds ago.
        store().setDouble("piggy_endtime", static_cast<double>(secondsNow()) + endFromNow);
        store().setInt("piggy_coins", coins);
        store().setInt("piggy_buy", 0);
        store().setInt("piggy_show", 0);
    }
};

TEST_F(PiggyBankTest, BelowLevel25TheBankStaysLockedAndWritesNothing) {
    LevelStore::setCurrentLevel(24);
    EXPECT_EQ(PiggyBankLayer::secondsLeft(), -1);
    for (const char* key : {"piggy_endtime", "piggy_coins", "piggy_buy", "piggy_show"})
        EXPECT_FALSE(store().has(key)) << key;

    LevelStore::setCurrentLevel(25);
    // This call itself starts the period and writes all four keys; the checks that follow only
    // read what it left behind.
    EXPECT_EQ(PiggyBankLayer::secondsLeft(), kPeriod);
    EXPECT_EQ(storedEnd(), secondsNow() + kPeriod);
    EXPECT_EQ(store().getInt("piggy_coins", -1), 0);
    EXPECT_EQ(store().getInt("piggy_buy", -1), 0);
    EXPECT_EQ(store().getInt("piggy_show", -1), 0);
}

TEST_F(PiggyBankTest, TheClockRunsPeriodsAndPauses) {
    // The edges decide this table. An end exactly kPeriod ahead is accepted, but one second more
    // is not, since no period started by now can end that late. On the other side, an end 0 to
    // kPeriod - 1 seconds ago means the pause, and at kPeriod seconds the next period starts.
    struct Case {
        const char* what;
        std::optional<int> endFromNow;  // none: never started
        int result;
        bool newPeriod;
    } cases[] = {
        {"never started", {}, kPeriod, true},
        {"running", 100, 100, false},
        {"one second left", 1, 1, false},
        {"a whole period ahead", kPeriod, kPeriod, false},
        {"the clock set back past the period", kPeriod + 1, kPeriod, true},
        {"the period's end is the pause's start", 0, -1, false},
        {"last second of the pause", -(kPeriod - 1), -1, false},
        {"the pause is over", -kPeriod, kPeriod, true},
        {"long ago", -10 * kPeriod, kPeriod, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        LevelStore::setCurrentLevel(30);
        if (c.endFromNow) {
            runningPeriod(*c.endFromNow, 12345);
            store().setInt("piggy_buy", 1);
            store().setInt("piggy_show", 2);
        }
        const int endBefore = storedEnd();
        EXPECT_EQ(PiggyBankLayer::secondsLeft(), c.result);
        if (c.newPeriod) {
            EXPECT_EQ(storedEnd(), secondsNow() + kPeriod);
            EXPECT_EQ(store().getInt("piggy_coins", -1), 0);
            EXPECT_FALSE(PiggyBankLayer::isBought());
            EXPECT_EQ(store().getInt("piggy_show", -1), 0);
        } else {
            EXPECT_EQ(storedEnd(), endBefore);
            EXPECT_EQ(store().getInt("piggy_coins", -1), 12345);
            EXPECT_TRUE(PiggyBankLayer::isBought());
        }
    }
}

TEST_F(PiggyBankTest, ADamagedEndStartsANewPeriod) {
    // The first value is further ahead than a period can end, the other two lie far in the past.
    // All three lead to a new period, so the 500 coins written in each pass must be gone
    // afterwards.
    for (double end : {1e12, -1e12, 0.5}) {
        SCOPED_TRACE(end);
        store().setDouble("piggy_endtime", end);
        store().setInt("piggy_coins", 500);
        EXPECT_EQ(PiggyBankLayer::secondsLeft(), kPeriod);
        EXPECT_EQ(storedEnd(), secondsNow() + kPeriod);
        EXPECT_EQ(PiggyBankLayer::coins(), 0);
    }
}

TEST_F(PiggyBankTest, APeriodEndsAndTheNextStartsAfterThePause) {
    ASSERT_EQ(PiggyBankLayer::secondsLeft(), kPeriod);
    const int firstEnd = storedEnd();
    PiggyBankLayer::addCoins(3000);
    engine::WallClock::advance(kPeriod - 1);
    EXPECT_EQ(PiggyBankLayer::secondsLeft(), 1);
    engine::WallClock::advance(1);
    EXPECT_EQ(PiggyBankLayer::secondsLeft(), -1);
    engine::WallClock::advance(kPeriod - 1);
    EXPECT_EQ(PiggyBankLayer::secondsLeft(), -1);
    EXPECT_EQ(PiggyBankLayer::coins(), 3000) << "the coins stay through the pause";
    engine::WallClock::advance(1);
    EXPECT_EQ(PiggyBankLayer::secondsLeft(), kPeriod);
    // The clock has moved 2 * kPeriod in all since the first period began. The new period counts
    // from the moment it is asked for, so its end lies exactly two periods after the first one.
    EXPECT_EQ(storedEnd(), firstEnd + 2 * kPeriod);
    EXPECT_EQ(PiggyBankLayer::coins(), 0);
}

TEST_F(PiggyBankTest, CoinsAreCappedAndNeverNegative) {
    // The rows show that addCoins starts from the stored value cut to 0 through 65000, adds, and
    // stores the sum without the upper cap. So 70000 plus 3000 gives 65000 + 3000 = 68000, and -50
    // plus 100 gives 100. A sum below 0 is stored as 0, and one too large for an int becomes
    // INT_MAX.
    struct Case {
        std::optional<int> stored;
        int add;
        int storedAfter;
        int coinsBefore, coinsAfter;
    } cases[] = {
        {{}, 3500, 3500, 0, 3500},
        {64000, 3500, 67500, 64000, 65000},
        {64000, 3000, 67000, 64000, 65000},
        {70000, 3000, 68000, 65000, 65000},
        {-50, 100, 100, 0, 100},
        {100, -500, 0, 100, 0},
        {INT_MAX, INT_MAX, INT_MAX, 65000, 65000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        store().useMemory();
        if (c.stored) store().setInt("piggy_coins", *c.stored);
        EXPECT_EQ(PiggyBankLayer::coins(), c.coinsBefore);
        int posts = 0;
        engine::NotificationCenter::instance().addObserver(this, "piggy_count_change",
                                                           [&posts](engine::Object*) { ++posts; });
        PiggyBankLayer::addCoins(c.add);
        engine::NotificationCenter::instance().removeAllObservers(this);
        EXPECT_EQ(store().getInt("piggy_coins", -1), c.storedAfter);
        EXPECT_EQ(PiggyBankLayer::coins(), c.coinsAfter);
        // One post per call, also where the visible count stays at 65000, so a listener cannot
        // take a post as proof of a change.
        EXPECT_EQ(posts, 1);
    }
}

TEST_F(PiggyBankTest, TheChainOpensTheBankAtFourStages) {
    // Stage 0 asks only for a running period, stage 1 for 40000 coins, stage 2 for a full bank and
    // stage 3 for less than 86400 seconds left; stage 4 shows nothing more. The rows for stages 1
    // and 3 also show that a bought bank is not offered again, while stage 0 ignores the purchase.
    struct Case {
        const char* what;
        int stage, endFromNow, coins;
        bool bought;
        bool shows;
    } cases[] = {
        {"stage 0 while running", 0, 5000, 0, false, true},
        {"stage 0 also when bought", 0, 5000, 0, true, true},
        {"stage 0 in the pause", 0, -10, 0, false, false},
        {"stage 1 from 40000", 1, 200000, 50000, false, true},
        {"stage 1 below 40000", 1, 200000, 39999, false, false},
        {"stage 1 bought", 1, 200000, 50000, true, false},
        {"stage 2 below full", 2, 200000, 64999, false, false},
        {"stage 2 full as stored", 2, 200000, 67500, false, true},
        {"stage 3 on the last day", 3, 86399, 0, false, true},
        {"stage 3 before the last day", 3, 86400, 0, false, false},
        {"stage 3 bought", 3, 100, 0, true, false},
        {"stage 4", 4, 100, 70000, false, false},
        {"a damaged stage reads as the last", 99, 100, 70000, false, false},
        {"a negative stage reads as the first", -3, 100, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        LevelStore::setCurrentLevel(30);
        runningPeriod(c.endFromNow, c.coins);
        store().setInt("piggy_show", c.stage);
        // Has to follow runningPeriod, which writes piggy_buy as 0 and would undo it.
        if (c.bought) PiggyBankLayer::setBought();
        EXPECT_EQ(PiggyBankLayer::shouldShow(), c.shows);
    }

    store().useMemory();
    LevelStore::setCurrentLevel(30);
    runningPeriod(200000, 50000);
    store().setInt("piggy_show", 1);
    EXPECT_TRUE(PiggyBankLayer::shouldShow());
    PiggyBankLayer::markShown();
    EXPECT_EQ(store().getInt("piggy_show", -1), 2);
    EXPECT_FALSE(PiggyBankLayer::shouldShow()) << "stage 2 waits for 65000 coins";
    // Two of the five calls move the stage from 2 to 4; the other three must leave it there, so
    // the stage does not run past the last.
    for (int i = 0; i < 5; ++i) PiggyBankLayer::markShown();
    EXPECT_EQ(store().getInt("piggy_show", -1), 4);
}

// The play layer's test after a won level, through the three reads it makes.
bool savesAfterWin() {
    // The order matters: secondsLeft can start a new period and empty the bank, so the coins and
    // the bought flag have to be read after it, or they would belong to the old period.
    return PiggyBankLayer::secondsLeft() >= 1 && PiggyBankLayer::coins() < PiggyBankLayer::fullCoinsCount &&
           !PiggyBankLayer::isBought();
}

TEST_F(PiggyBankTest, AFullOrBoughtBankSkipsTheSaveScreen) {
    struct Case {
        const char* what;
        int level, endFromNow, coins;
        bool bought;
        bool saves;
    } cases[] = {
        {"running and filling", 30, 1000, 20000, false, true},
        {"one coin short of full", 30, 1000, 64999, false, true},
        {"full", 30, 1000, 65000, false, false},
        {"stored above full", 30, 1000, 67500, false, false},
        {"bought", 30, 1000, 45000, true, false},
        {"in the pause", 30, -1000, 20000, false, false},
        {"below level 25", 24, 1000, 20000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        LevelStore::setCurrentLevel(c.level);
        runningPeriod(c.endFromNow, c.coins);
        if (c.bought) PiggyBankLayer::setBought();
        // One failing read is enough to skip the screen. At level 24 the keys describe a running,
        // half-empty bank, yet secondsLeft gives -1 because the bank is locked, and the answer is
        // no.
        EXPECT_EQ(savesAfterWin(), c.saves);
    }
}

// --- the screen

class PiggyBankLayerTest : public PiggyBankTest {
protected:
    PiggyBankLayer* open() {
        PiggyBankLayer* layer = PiggyBankLayer::create();
        if (layer) scene()->addChild(layer, 0, getNameTableString(PiggyBankLayer::kNameId));
        return layer;
    }
    static engine::Node* panel(PiggyBankLayer* layer) {
        return engine::Layout::child(layer->getChildren().front(), getNameTableString(3));
    }
    template <class T = engine::Node>
    static T* part(PiggyBankLayer* layer, int nameId) {
        return engine::Layout::child<T>(panel(layer), getNameTableString(nameId));
    }
    static engine::Button* buy(PiggyBankLayer* layer) { return part<engine::Button>(layer, 276); }
    static bool tapOn(engine::Node* node) { return engine::Director::instance().tap(node->worldPosition()); }
};

TEST_F(PiggyBankLayerTest, TheBuyButtonAndProgressFollowTheCoins) {
    // The missing coins are counted up to 40000, not up to the cap: 39999 stored leaves 1. The bar
    // is measured against 65000 instead, so 40000 coins stand at about 61.5 percent, and 67500 is
    // cut to 100.
    struct Case {
        int stored;
        bool buyable;
        std::string progress;
        float bar;
    } cases[] = {
        {39999, false, getStringById(580) + " 1 " + getStringById(581), 39999 * 100.0f / 65000},
        {0, false, getStringById(580) + " 40000 " + getStringById(581), 0},
        {40000, true, getStringById(584), 40000 * 100.0f / 65000},
        {64999, true, getStringById(584), 64999 * 100.0f / 65000},
        {67500, true, getStringById(589), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        runningPeriod(200000, c.stored);
        PiggyBankLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(buy(layer)->isEnabled(), c.buyable);
        EXPECT_EQ(engine::Layout::child(buy(layer), getNameTableString(2404))->isVisible(), !c.buyable);
        EXPECT_EQ(buy(layer)->getTitleRenderer()->isVisible(), c.buyable);
        EXPECT_TRUE(part(layer, 248)->isVisible());
        EXPECT_FALSE(part(layer, 2400)->isVisible());
        EXPECT_EQ(part<engine::Text>(layer, 248)->getString(), c.progress);
        auto* bar = engine::Layout::child<engine::LoadingBar>(part(layer, 133), getNameTableString(134));
        EXPECT_FLOAT_EQ(bar->getPercent(), c.bar);
        layer->removeFromParent();
    }
}

TEST_F(PiggyBankLayerTest, TheLastDayShowsItsPanelAndTheCountdownTicks) {
    runningPeriod(86399, 52000);
    PiggyBankLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(part(layer, 2400)->isVisible());
    EXPECT_FALSE(part(layer, 248)->isVisible());
    EXPECT_EQ(engine::Layout::child<engine::Text>(part(layer, 2400), getNameTableString(30))->getString(),
              TextFormatter::formatNumber(52000));
    auto* clock = engine::Layout::childByPath<engine::Text>(part(layer, 250), "frame/Text");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getString(), formatCountdown(86399));
    advance(1.0);
    EXPECT_EQ(clock->getString(), formatCountdown(86398));
}

TEST_F(PiggyBankLayerTest, HeadlinesArePicturesInEnglishAndTextsElsewhere) {
    // Within the last day, so one layer shows both headline pairs: the main one and the one inside
    // the last-day panel.
    runningPeriod(86000, 1000);
    for (int language : {0, 3}) {
        SCOPED_TRACE(language);
        // Chosen before the layer is opened, and the layer is built anew for each language. The
        // labels hold their text in English as well; only the visibility differs.
        selectLanguage(language);
        PiggyBankLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        const bool english = language == 0;
        EXPECT_EQ(part(layer, 8)->isVisible(), english);
        EXPECT_EQ(part(layer, 221)->isVisible(), !english);
        EXPECT_EQ(part<engine::Text>(layer, 221)->getString(), getStringById(579));
        engine::Node* lastDay = part(layer, 2400);
        EXPECT_EQ(engine::Layout::child(lastDay, getNameTableString(1913))->isVisible(), english);
        auto* label = engine::Layout::child<engine::Text>(lastDay, getNameTableString(2408));
        EXPECT_EQ(label->isVisible(), !english);
        EXPECT_EQ(label->getString(), getStringById(582));
        layer->removeFromParent();
    }
}

TEST_F(PiggyBankLayerTest, BuySendsThePurchaseOnceAndLocksTheButton) {
    runningPeriod(200000, 45000);
    PiggyBankLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    platform::Device::instance().clearRecords();
    EXPECT_TRUE(tapOn(buy(layer)));
    EXPECT_EQ(platform::Device::instance().messages(), std::vector<int>{68});
    EXPECT_TRUE(layer->isBuyLocked());
    tapOn(buy(layer));
    // 45000 coins would allow buying, so a refresh must not bring the button back while the lock
    // is set. Otherwise the third tap would send message 68 again.
    layer->refresh();
    tapOn(buy(layer));
    EXPECT_EQ(platform::Device::instance().messages(), std::vector<int>{68}) << "locked until rebuilt";
    EXPECT_FALSE(buy(layer)->isEnabled());
}

TEST_F(PiggyBankLayerTest, BuyBelow40000DoesNothing) {
    runningPeriod(200000, 39999);
    PiggyBankLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    platform::Device::instance().clearRecords();
    tapOn(buy(layer));
    EXPECT_TRUE(platform::Device::instance().messages().empty());
}

TEST_F(PiggyBankLayerTest, CloseActsOnceAndPostsTheChainsCheck) {
    runningPeriod(200000, 1000);
    PiggyBankLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    int checks = 0;
    engine::NotificationCenter::instance().addObserver(this, "check_show_layer",
                                                       [&checks](engine::Object*) { ++checks; });
    auto* close = part<engine::Button>(layer, 5);
    EXPECT_TRUE(tapOn(close));
    // No time passes between these taps, so the layer is still there to be hit. Only the first may
    // act; a help page opened now would outlive the layer, as it hangs on the layer's parent.
    tapOn(close);
    tapOn(part(layer, 1170));
    EXPECT_EQ(scene()->getChildByName(LayerPiggyBankHelp::kNodeName), nullptr) << "no help once closing";
    advance(0.5);
    engine::NotificationCenter::instance().removeAllObservers(this);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(scene()->getChildByName(getNameTableString(PiggyBankLayer::kNameId)), nullptr);
}

TEST_F(PiggyBankLayerTest, HelpOpensOnceOnTheLayersParent) {
    runningPeriod(200000, 1000);
    PiggyBankLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    auto* help = part<engine::Button>(layer, 1170);
    EXPECT_TRUE(tapOn(help));
    auto* page = scene()->getChildByName<LayerPiggyBankHelp>(LayerPiggyBankHelp::kNodeName);
    ASSERT_NE(page, nullptr);
    // With the page out of the way of the touch, a second press still adds none while it is open.
    page->setVisible(false);
    EXPECT_TRUE(tapOn(help));
    int pages = 0;
    // Counts by name among the scene's children, hidden ones included, so the page made invisible
    // above is still found. A second page would bring the count to 2.
    for (engine::Node* n : scene()->getChildren()) pages += n->getName() == LayerPiggyBankHelp::kNodeName;
    EXPECT_EQ(pages, 1);
}

}  // namespace
