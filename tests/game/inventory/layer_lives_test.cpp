/*
 * Checks the rules for lives and then the popup that displays them. The state lives in settings
 * rows: the number of lives, the start of the running period and the end of unlimited time.
 * LivesTest moves the wall clock by hand and calls regenerate() as a display would, while
 * LivesPopupTest opens the popup and lets advance() drive its redraw every second. Rows are
 * written before the call or the opening under test, and loops over cases that share settings
 * begin with useMemory() so that one case can't leak into the next.
 */
#include <optional>
#include <string>

#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The default of -1 tells a missing row from a stopped clock, which is stored as 0.
int clockStart() { return store().getInt("lose_lives_time", -1); }

// The speed-up is kept as an item count, where the count is the percentage.
void setSpeedUp(int percent) { store().setInt(ItemInventory::countKey(kItemLivesSpeedUpPercent), percent); }

class LivesTest : public EngineTest {};

TEST_F(LivesTest, CountIsClampedWhenRead) {
    for (auto [stored, expected] : {std::pair{9, 5}, {-3, 0}, {2, 2}}) {
        store().setInt("livesNum", stored);
        EXPECT_EQ(LayerLives::count(), expected) << stored;
    }
    // A player with no stored row starts with full lives.
    store().remove("livesNum");
    EXPECT_EQ(LayerLives::count(), 5);
}

TEST_F(LivesTest, FallingFromFullStartsTheClock) {
    // The clock starts only on the step down from 5. Going from 4 to 3 must leave it alone, or
    // each further loss would throw away the time already waited. Setting 9 stores 5, so the limit
    // holds on writing as well as on reading.
    struct Case {
        int from, to;
        int stored;  // lives afterwards
        bool clockStarts;
    } cases[] = {{5, 4, 4, true}, {4, 3, 3, false}, {3, 4, 4, false}, {5, 5, 5, false}, {4, 9, 5, false}};
    for (const Case& c : cases) {
        store().useMemory();
        store().setInt("livesNum", c.from);
        // An arbitrary start that can be recognised: if it is still there afterwards, setCount()
        // did not touch the clock.
        store().setInt("lose_lives_time", 77);
        LayerLives::setCount(c.to);
        EXPECT_EQ(store().getInt("livesNum", -1), c.stored) << c.from << " to " << c.to;
        EXPECT_EQ(clockStart(), c.clockStarts ? secondsNow() : 77) << c.from << " to " << c.to;
    }
}

// The values agree with 1800 * 100 / (100 + percent), rounded down: 1 percent gives 180000 / 101 =
// 1782 and 50 percent gives 1200. A huge percentage would round to 0, but the period stops at 1
// second.
TEST_F(LivesTest, PeriodShortensWithTheSpeedUp) {
    for (auto [percent, period] : {std::pair{0, 1800}, {1, 1782}, {50, 1200}, {100, 900}, {2000000000, 1}}) {
        setSpeedUp(percent);
        EXPECT_EQ(LayerLives::period(), period) << percent;
    }
}

TEST_F(LivesTest, RegenerateAddsTheLivesOfWholePeriods) {
    // Whole periods since the start become lives. From 3 lives, 3700 seconds hold two periods of
    // 1800, which reaches 5 and stops the clock. From 2 lives, 2000 seconds hold one, and the
    // clock restarts at now, so the 200 seconds left over are dropped. 40000 seconds hold 22
    // periods, yet the lives stop at 5.
    struct Case {
        const char* what;
        int lives;
        // A negative value puts the start in the future.
        std::optional<int> startedAgo;  // none: no clock
        int speedUp;
        // Seconds until the next life, or -1 when no clock runs and also on the call that has just
        // added a life.
        int result;
        int livesAfter;
        std::optional<int> clockAgo;  // where the clock stands afterwards, from now; none: stopped (0)
        int nextResult;
    } cases[] = {
        {"two periods fill the lives", 3, 3700, 0, -1, 5, {}, -1},
        {"one period restarts the clock at now", 2, 2000, 0, -1, 3, 0, 1800},
        {"a period that has just passed counts", 2, 1800, 0, -1, 3, 0, 1800},
        {"one second short", 2, 1799, 0, 1, 2, 1799, 1},
        {"fresh clock", 4, 0, 0, 1800, 4, 0, 1800},
        {"no clock", 4, {}, 0, -1, 4, {}, -1},
        {"clock start in the future: it starts again now", 3, -50, 0, 1800, 3, 0, 1800},
        {"clock start a day ahead, no life left", 0, -86400, 0, 1800, 0, 0, 1800},
        {"speed-up 100: a period of 900", 2, 900, 100, -1, 3, 0, 900},
        {"speed-up 100, one second short", 2, 899, 100, 1, 2, 899, 1},
        {"speed-up 1: a period of 1782", 1, 1782, 1, -1, 2, 0, 1782},
        {"speed-up 1, one second short", 1, 1781, 1, 1, 1, 1781, 1},
        {"extra lives are dropped", 0, 40000, 0, -1, 5, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        store().setInt("livesNum", c.lives);
        setSpeedUp(c.speedUp);
        // Without a value the row stays absent, which counts as no clock.
        if (c.startedAgo) store().setInt("lose_lives_time", secondsNow() - *c.startedAgo);
        EXPECT_EQ(LayerLives::regenerate(), c.result);
        EXPECT_EQ(LayerLives::count(), c.livesAfter);
        EXPECT_EQ(store().getInt("lose_lives_time", 0), c.clockAgo ? secondsNow() - *c.clockAgo : 0);
        // No time passes between the two calls, so the second shows the state the first one left:
        // after a life was added below full it reports a whole new period.
        EXPECT_EQ(LayerLives::regenerate(), c.nextResult);
    }
}

// Follows one lost life through its whole period, then two lost lives.
TEST_F(LivesTest, ADisplayAskingEverySecondBringsLivesBack) {
    store().setInt("livesNum", 5);
    // Going from 5 to 4 is what starts the clock.
    LayerLives::setCount(4);
    int lastResult = 0;
    // Runs for three periods although one is enough, to show that nothing more happens once the
    // lives are full.
    for (int second = 1; second <= 3 * 1800; ++second) {
        engine::WallClock::advance(1);
        lastResult = LayerLives::regenerate();
        if (second == 1799) {
            EXPECT_EQ(lastResult, 1);
        }
        if (second == 1800) {
            EXPECT_EQ(LayerLives::count(), 5);
        }
    }
    EXPECT_EQ(lastResult, -1);
    EXPECT_EQ(clockStart(), 0);

    // Two losses at the same moment: the first starts the clock and the second leaves it running,
    // so both lives are back after two periods, 3600 seconds.
    LayerLives::setCount(4);
    LayerLives::setCount(3);
    for (int second = 1; second <= 3600; ++second) {
        engine::WallClock::advance(1);
        LayerLives::regenerate();
    }
    EXPECT_EQ(LayerLives::count(), 5);
}

TEST_F(LivesTest, UnlimitedTimeExtendsAndFillsTheLives) {
    // Time still running is added to: 600 + 3600 = 4200. An end that passed 30 seconds ago counts
    // as none, so the new time starts from now and the full 3600 remain.
    struct Case {
        std::optional<int> endFromNow;
        int add;
        int left;
    } cases[] = {{600, 3600, 4200}, {-30, 3600, 3600}, {{}, 60, 60}};
    for (const Case& c : cases) {
        store().useMemory();
        store().setInt("livesNum", 1);
        if (c.endFromNow) store().setInt("unlimitied_live_end_time", secondsNow() + *c.endFromNow);
        LayerLives::addUnlimitedTime(c.add);
        EXPECT_EQ(LayerLives::unlimitedSecondsLeft(), c.left);
        EXPECT_TRUE(LayerLives::isUnlimitedNow());
        // One life was stored, so adding unlimited time has filled them.
        EXPECT_EQ(LayerLives::count(), 5);
    }
    // The last row left exactly 60 seconds, so this lands on the end itself, which no longer
    // counts as unlimited.
    engine::WallClock::advance(60);
    EXPECT_FALSE(LayerLives::isUnlimitedNow());
    EXPECT_EQ(LayerLives::unlimitedSecondsLeft(), 0);
}

// The phone's clock set back a day while the lives refill: the clock starts again at the new now, so
// the next life comes one period later, not a day and a period later.
TEST_F(LivesTest, TheClockSetBackADayRefillsFromTheNewNow) {
    // Steps down from the default of 5, so the first pass starts the clock and the later ones
    // leave it alone.
    for (int lives = 4; lives >= 0; --lives) LayerLives::setCount(lives);
    engine::WallClock::advance(600);
    // The stored start now lies 86400 - 600 = 85800 seconds in the future.
    engine::WallClock::advance(-86400);
    EXPECT_EQ(LayerLives::regenerate(), 1800) << "a display asks at once: a whole period from now";
    for (int second = 1; second <= 1800; ++second) {
        engine::WallClock::advance(1);
        LayerLives::regenerate();
    }
    // One period counted from the new now brings one life, from 0 to 1.
    EXPECT_EQ(LayerLives::count(), 1);
    EXPECT_EQ(LayerLives::regenerate(), 1800);
}

// An unlimited period bought, then the phone's clock set back: what is left reads as the time bought,
// never as the time bought plus the time the clock went back. Time added meanwhile stacks on what was
// bought, and none of it is lost when the clock is put right again.
TEST_F(LivesTest, AClockSetBackReadsUnlimitedTimeAsTheTimeBought) {
    // The same timeline runs for three kinds of unlimited time. Lightning is bought under one item
    // id and read under another. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    struct Period {
        const char* what;
        void (*add)(int seconds);
        int (*left)();
    } periods[] = {
        {"unlimited lives", LayerLives::addUnlimitedTime, LayerLives::unlimitedSecondsLeft},
        {"unlimited lightning", [](int s) { ItemInventory::addUnlimitedTime(kItemUnlimitedLightning, s); },
         [] { return ItemInventory::unlimitedSecondsLeft(kItemLightning); }},
        {"level-coin bonus", [](int s) { ItemInventory::addUnlimitedTime(kItemLevelCoinBonusTime, s); },
         [] { return ItemInventory::unlimitedSecondsLeft(kItemLevelCoinBonusTime); }},
    };
    for (const Period& p : periods) {
        SCOPED_TRACE(p.what);
        store().useMemory();
        p.add(3600);
        engine::WallClock::advance(600);
        EXPECT_EQ(p.left(), 3000);
        // Measured against the stored end, 3000 + 86400 seconds would seem to be left; the reading
        // is held to the 3600 bought.
        engine::WallClock::advance(-86400);
        EXPECT_EQ(p.left(), 3600) << "the clock a day back: the time bought";
        engine::WallClock::advance(-3600);
        EXPECT_EQ(p.left(), 3600);
        p.add(1800);
        EXPECT_EQ(p.left(), 5400) << "stacked on the time bought";
        // Undoes both steps back. Of the 3600 + 1800 seconds bought, only the first 600 have
        // really passed, which leaves 4800.
        engine::WallClock::advance(86400 + 3600);
        EXPECT_EQ(p.left(), 4800) << "the clock put right again";
        engine::WallClock::advance(4800);
        EXPECT_EQ(p.left(), 0);
    }
    EXPECT_FALSE(LayerLives::isUnlimitedNow());
}

// An unlimited end 41 years ahead is damaged: it reads as the time bought (or, stored before the time
// bought was kept, as the longest period), with one warning; the stored row is kept.
TEST_F(LivesTest, ADamagedUnlimitedEndIsLoggedOnceAndReadAsTheTimeBought) {
    constexpr int kFortyOneYears = 41 * 366 * 86400;
    struct Case {
        const char* what;
        bool bought;
        int left;
    } cases[] = {
        {"after a purchase", true, 3600},
        {"stored before the time bought was kept", false, ItemInventory::kLongestUnlimitedSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        // Warnings may already be in the log, so the test compares with the count taken here.
        const int before = tilecore::testing::warningsAbout("unlimitied_live_end_time");
        if (c.bought) LayerLives::addUnlimitedTime(3600);
        const int end = secondsNow() + kFortyOneYears;
        // Overwrites the end alone; in the first row, the record of the 3600 seconds bought stays
        // as the purchase left it.
        store().setInt("unlimitied_live_end_time", end);
        EXPECT_EQ(LayerLives::unlimitedSecondsLeft(), c.left);
        EXPECT_TRUE(LayerLives::isUnlimitedNow());
        engine::WallClock::advance(60);
        // The stored end is unchanged, yet the reading has to drop with the clock and not stay at
        // its limit.
        EXPECT_EQ(LayerLives::unlimitedSecondsLeft(), c.left - 60) << "it counts down";
        // Three readings have met the damaged row by now, and still there is one warning.
        EXPECT_EQ(tilecore::testing::warningsAbout("unlimitied_live_end_time"), before + 1);
        EXPECT_EQ(store().getInt("unlimitied_live_end_time", 0), end);
    }
}

// --- the popup

class LivesPopupTest : public EngineTest {
protected:
    // May return null, which each test checks before it uses the popup.
    LayerLives* open() {
        LayerLives* popup = LayerLives::create();
        if (popup) scene()->addChild(popup);
        return popup;
    }
    // Walks from the layout root, the popup's first child, down two nodes whose names come from
    // the name table.
    static engine::Node* panel(LayerLives* popup) {
        return engine::Layout::childByPath(popup->getChildren().front(),
                                           getNameTableString(3) + "/" + getNameTableString(4));
    }
    // Texts of the lives group by name id: 27 is the countdown, 28 the next-life caption, 29 the
    // state text and 30 the number of lives.
    static engine::Text* groupText(LayerLives* popup, int nameId) {
        engine::Node* group = engine::Layout::child(panel(popup), getNameTableString(25));
        return engine::Layout::child<engine::Text>(group, getNameTableString(nameId));
    }
    static engine::Button* button(LayerLives* popup, int nameId) {
        return engine::Layout::child<engine::Button>(panel(popup), getNameTableString(nameId));
    }
    static void tapOn(engine::Node* node) { engine::Director::instance().tap(node->worldPosition()); }
};

TEST_F(LivesPopupTest, OpensWithItsTextsAndTheClock) {
    store().setInt("livesNum", 3);
    // 1800 - 100 = 1700 seconds, which is 28 minutes and 20 seconds.
    store().setInt("lose_lives_time", secondsNow() - 100);
    LayerLives* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"light/aad_int_variable.ogg"});

    engine::Node* title = engine::Layout::child(panel(popup), getNameTableString(8));
    EXPECT_EQ(engine::Layout::child<engine::Text>(title, "Text")->getString(), getStringById(0));
    EXPECT_EQ(button(popup, 7)->getTitleRenderer()->getString(), getStringById(3));
    EXPECT_EQ(groupText(popup, 28)->getString(), getStringById(1));
    EXPECT_EQ(groupText(popup, 27)->getString(), "00:28:20");
    EXPECT_EQ(groupText(popup, 30)->getString(), "3");
    EXPECT_TRUE(groupText(popup, 27)->isVisible());
    EXPECT_TRUE(groupText(popup, 28)->isVisible());
    EXPECT_FALSE(groupText(popup, 29)->isVisible());
    // No speed-up is owned, so its mark stays hidden.
    EXPECT_FALSE(engine::Layout::child(groupText(popup, 27)->getParent(), getNameTableString(31))->isVisible());
    EXPECT_EQ(popup->getChildren().front()->getPositionY(), 0);

    // Redrawn every second.
    advance(1.0);
    EXPECT_EQ(groupText(popup, 27)->getString(), "00:28:19");
}

TEST_F(LivesPopupTest, RedrawShowsTheState) {
    // Unlimited lives are drawn as an 8 turned by 90 degrees, which looks like an infinity sign.
    // The state text replaces the countdown when lives are full or unlimited; while counting it is
    // filled in but hidden.
    struct Case {
        const char* what;
        int lives;
        int speedUp;
        bool unlimited;
        std::string amount;
        float rotation;
        int stateText;
        bool stateShown, timeShown, nextLifeShown, speedUpShown;
    } cases[] = {
        {"full", 5, 0, false, "5", 0, 2, true, false, false, false},
        {"counting, with a speed-up", 2, 1, false, "2", 0, 2, false, true, true, true},
        {"unlimited hides the speed-up", 2, 100, true, "8", 90, 4, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        store().setInt("livesNum", c.lives);
        // Written for the full row too, where the old start must not bring up a countdown.
        store().setInt("lose_lives_time", secondsNow() - 10);
        setSpeedUp(c.speedUp);
        if (c.unlimited) store().setInt("unlimitied_live_end_time", secondsNow() + 100);
        LayerLives* popup = open();
        ASSERT_NE(popup, nullptr);
        engine::Text* amount = groupText(popup, 30);
        EXPECT_EQ(amount->getString(), c.amount);
        EXPECT_EQ(amount->getRotation(), c.rotation);
        EXPECT_EQ(groupText(popup, 29)->getString(), breakLongString(getStringById(c.stateText), 2));
        EXPECT_EQ(groupText(popup, 29)->isVisible(), c.stateShown);
        EXPECT_EQ(groupText(popup, 27)->isVisible(), c.timeShown);
        EXPECT_EQ(groupText(popup, 28)->isVisible(), c.nextLifeShown);
        engine::Node* mark = engine::Layout::child(amount->getParent(), getNameTableString(31));
        EXPECT_EQ(mark->isVisible(), c.speedUpShown);
        // Taken off at once, with no closing animation, so the next row opens on a scene without
        // it.
        popup->removeFromParent();
    }
}

TEST_F(LivesPopupTest, RaisedOnATallScreen) {
    setTallScreen(1);
    LayerLives* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getChildren().front()->getPositionY(), 80);
}

TEST_F(LivesPopupTest, EitherButtonClosesItOnce) {
    for (int buttonId : {5, 7}) {
        SCOPED_TRACE(buttonId);
        engine::AudioEngine::clear();
        // Held by a reference because the checks go on after the scene has let the popup go.
        engine::Ref<LayerLives> popup = open();
        ASSERT_TRUE(popup);
        advance(0.5);
        engine::Button* pressed = button(popup.get(), buttonId);
        // Press and release are sent separately so that the pressed look, smaller and grey, can be
        // seen before the release closes the popup.
        engine::Director::instance().touchBegan(pressed->worldPosition());
        EXPECT_FLOAT_EQ(pressed->getScale(), 0.9f);
        EXPECT_EQ(pressed->getColor(), engine::Color3B::grey(180));
        engine::Director::instance().touchEnded(pressed->worldPosition());
        EXPECT_FLOAT_EQ(pressed->getScale(), 1.0f);
        EXPECT_TRUE(popup->isClosing());
        // Both buttons are dead once it closes.
        tapOn(button(popup.get(), 5));
        tapOn(button(popup.get(), 7));
        EXPECT_EQ(playedFiles(), (std::vector<std::string>{"light/aad_int_variable.ogg", "light/aad_abs_ghost.ogg"}));
        // The closing frames 80..100: the panel swells to 1.05 at frame 90.
        advance(10.0 / 60.0);
        EXPECT_NEAR(panel(popup.get())->getScale(), 1.05f, 0.001f);
        // Nine more frames at 60 a second reach frame 99, one short of the end, so the popup is
        // still on the scene.
        advance(0.15);
        EXPECT_EQ(popup->getParent(), scene());
        // A little over one frame, which passes frame 100 and removes it.
        advance(0.02);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(LivesPopupTest, LivesComeBackWhileItIsOpen) {
    store().setInt("livesNum", 5);
    LayerLives::setCount(4);
    LayerLives* popup = open();
    ASSERT_NE(popup, nullptr);
    // The extra half second makes sure that the redraw due at 1800 seconds has run.
    advance(1800.5);
    EXPECT_EQ(LayerLives::count(), 5);
    EXPECT_EQ(groupText(popup, 30)->getString(), "5");
    EXPECT_TRUE(groupText(popup, 29)->isVisible());
    EXPECT_FALSE(groupText(popup, 27)->isVisible());
}

}  // namespace
