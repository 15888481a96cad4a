// The lives counter and the level-coin icon of the main map, each bound to its own layout on a scene.
#include <string>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_tb_icon.h"
#include "game/inventory/layer_lives.h"
#include "game/inventory/layer_lives_refill.h"
#include "game/inventory/layer_small_info.h"
#include "game/inventory/node_level_coin_button.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Loads a widget's layout onto the scene, attaches the widget to it and lets advance() run the
// refresh that comes every second.
class MapCountersTest : public EngineTest {
protected:
    // The widget's layout on the running scene, as the map hands its node over.
    engine::Node* layoutRoot(int nameId) {
        engine::Node* root = engine::Layout::loadNode(getNameTableString(nameId));
        EXPECT_NE(root, nullptr);
        if (root) scene()->addChild(root);
        return root;
    }
    // attach() takes the layout root to bind to and the scene on which the popups are opened, and
    // returns false if it can't bind.
    ItemTbIcon* livesCounter() {
        ItemTbIcon* icon = ItemTbIcon::create();
        EXPECT_TRUE(icon->attach(layoutRoot(ItemTbIcon::kTimelineId), scene()));
        return icon;
    }
    NodeLevelCoinButton* levelCoin() {
        NodeLevelCoinButton* icon = NodeLevelCoinButton::create();
        EXPECT_TRUE(icon->attach(layoutRoot(NodeLevelCoinButton::kTimelineId), scene()));
        return icon;
    }
    static bool tap(engine::Widget* w) { return engine::Director::instance().tap(w->worldPosition()); }
    // Counts exact matches of the cue's full file name among the sounds played.
    static int played(const std::string& cue) {
        int n = 0;
        for (const std::string& f : playedFiles())
            if (f == "light/" + cue + ".ogg") ++n;
        return n;
    }
    // Looks at direct children of the scene only; the cast also counts types derived from T.
    template <class T>
    int childrenOfType() {
        int n = 0;
        for (engine::Node* child : scene()->getChildren())
            if (dynamic_cast<T*>(child)) ++n;
        return n;
    }
};

// --- the lives counter

TEST_F(MapCountersTest, TheLivesCounterAddsALifeAtExactlyOnePeriodWhileRefreshingEverySecond) {
    store().setInt("livesNum", 3);
    const int start = secondsNow();
    store().setInt("lose_lives_time", start);
    ItemTbIcon* icon = livesCounter();
    EXPECT_EQ(icon->livesLabel()->getString(), "3");
    EXPECT_EQ(icon->timeLabel()->getString(), "30:00");

    // The latest refresh was at 1799 seconds, so 1 second is left; the extra half keeps the checks
    // away from the moment of a refresh.
    advance(1799.5);
    EXPECT_EQ(LayerLives::count(), 3);
    EXPECT_EQ(icon->timeLabel()->getString(), "00:01");
    advance(1.0);
    EXPECT_EQ(LayerLives::count(), 4) << "the life comes when the period has passed";
    EXPECT_EQ(icon->livesLabel()->getString(), "4");
    // The refresh at 1800 seconds restarts the clock, so the half second that has passed since
    // doesn't appear in the stored start.
    EXPECT_EQ(store().getInt("lose_lives_time", 0), start + 1800) << "the next period starts then";
    // The clock is now at 1801.5, and the refresh at 1801 shows 1799 seconds left.
    advance(1.0);
    EXPECT_EQ(icon->timeLabel()->getString(), "29:59");

    advance(1800.0);
    EXPECT_EQ(LayerLives::count(), 5);
    EXPECT_EQ(icon->livesLabel()->getString(), "5");
    EXPECT_EQ(icon->timeLabel()->getString(), getStringById(ItemTbIcon::kFullTextId));
    EXPECT_EQ(store().getInt("lose_lives_time", -1), 0) << "full lives run no clock";
}

TEST_F(MapCountersTest, TheLivesCounterShowsUnlimitedLivesFullLivesAndTheSpeedUp) {
    ItemTbIcon* icon = livesCounter();
    EXPECT_EQ(icon->livesLabel()->getString(), "5");
    EXPECT_EQ(icon->timeLabel()->getString(), "Full");
    EXPECT_FALSE(icon->speedUpMark()->isVisible());

    // Lives are full with no clock running, so the time shown afterwards can only be the unlimited
    // hour.
    LayerLives::addUnlimitedTime(3600);
    store().setInt(ItemInventory::countKey(kItemLivesSpeedUpPercent), 50);
    advance(1.0);
    EXPECT_EQ(icon->livesLabel()->getString(), "8");
    EXPECT_FLOAT_EQ(icon->livesLabel()->getRotation(), 90.0f);
    EXPECT_EQ(icon->timeLabel()->getString(), "59:59");
    // The mark stays visible during unlimited time here, while the lives popup hides it.
    EXPECT_TRUE(icon->speedUpMark()->isVisible());

    // The unlimited hour ends; a lost life starts the clock, now of 1200 s with the speed-up.
    advance(3600.0);
    // A period of 1200 seconds starts here, and one second later 1199 are left, shown as 19:59.
    LayerLives::setCount(4);
    advance(1.0);
    EXPECT_EQ(icon->livesLabel()->getString(), "4");
    EXPECT_FLOAT_EQ(icon->livesLabel()->getRotation(), 0.0f);
    EXPECT_EQ(icon->timeLabel()->getString(), "19:59");
}

// Two lives and a stopped clock would never refill, so attaching the counter starts one. The label
// shows 00:00 at first and gets the real countdown with the next refresh.
TEST_F(MapCountersTest, LivesBelowFullWithoutAClockStartOne) {
    store().setInt("livesNum", 2);
    store().setInt("lose_lives_time", 0);
    ItemTbIcon* icon = livesCounter();
    EXPECT_EQ(store().getInt("lose_lives_time", 0), secondsNow());
    EXPECT_EQ(icon->timeLabel()->getString(), "00:00");
    advance(1.0);
    EXPECT_EQ(icon->timeLabel()->getString(), "29:59");
}

TEST_F(MapCountersTest, TappingTheLivesCounterOpensTheLivesOrTheRefillPopupOnce) {
    // The refill popup opens only when there is neither a life nor unlimited time; otherwise the
    // tap opens the lives popup.
    struct Case {
        const char* what;
        int lives;
        int unlimitedSeconds;
        bool livesPopup;
    } cases[] = {
        {"three lives", 3, 0, true},
        {"no life, unlimited lives", 0, 600, true},
        {"no life and no unlimited time", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the scene of the row before, along with the popup it still holds.
        engine::Director::instance().reset();
        engine::Log::clearHistory();
        store().useMemory();
        if (c.unlimitedSeconds > 0) LayerLives::addUnlimitedTime(c.unlimitedSeconds);
        // Has to come after addUnlimitedTime(), which fills the lives; the other way round, the
        // second row would run with 5 lives instead of 0.
        store().setInt("livesNum", c.lives);
        ItemTbIcon* icon = livesCounter();
        EXPECT_TRUE(tap(icon->button()));
        // The second tap must be taken as well, but must not add another popup.
        EXPECT_TRUE(tap(icon->button()));
        engine::Node* lives = scene()->getChildByName(ItemTbIcon::kLivesPopupName);
        EXPECT_EQ(lives != nullptr, c.livesPopup);
        if (lives) {
            EXPECT_NE(dynamic_cast<LayerLives*>(lives), nullptr);
        }
        EXPECT_EQ(childrenOfType<LayerLives>(), c.livesPopup ? 1 : 0) << "one popup however many taps";
        EXPECT_EQ(childrenOfType<LayerLivesRefill>(), c.livesPopup ? 0 : 1) << "one popup however many taps";
    }
}

// --- the level-coin icon

TEST_F(MapCountersTest, TheLevelCoinIconShowsTheBonusTimeAndHidesAMinuteLater) {
    // The end is written directly because changeCount() adds this bonus in whole minutes, and 59
    // seconds are wanted.
    store().setInt(ItemInventory::unlimitedEndKey(kItemLevelCoinBonusTime), secondsNow() + 59);
    NodeLevelCoinButton* icon = levelCoin();
    EXPECT_EQ(scene()->getChildByName(NodeLevelCoinButton::kNodeName), icon);
    EXPECT_TRUE(icon->root()->isVisible());
    EXPECT_EQ(icon->timeLabel()->getString(), "00:59");
    // The last refresh was at 58 seconds, which leaves 1 of the 59.
    advance(58.5);
    EXPECT_TRUE(icon->root()->isVisible());
    EXPECT_EQ(icon->timeLabel()->getString(), "00:01");
    // 60 seconds in all: the bonus ended at 59, and a refresh has had time to hide the icon.
    advance(1.5);
    EXPECT_FALSE(icon->root()->isVisible());

    // A new bonus of two minutes shows again within a second.
    ItemInventory::changeCount(kItemLevelCoinBonusTime, 2);
    advance(1.0);
    EXPECT_TRUE(icon->root()->isVisible());
    // A count of 2 means two minutes, 120 seconds, of which one has gone.
    EXPECT_EQ(icon->timeLabel()->getString(), "01:59");
}

TEST_F(MapCountersTest, TheLevelCoinIconOpensOneInformationPopup) {
    // Ten minutes of bonus, so the icon is visible and can be pressed.
    ItemInventory::changeCount(kItemLevelCoinBonusTime, 10);
    NodeLevelCoinButton* icon = levelCoin();
    engine::Button* button = icon->button();
    ASSERT_TRUE(engine::Director::instance().touchBegan(button->worldPosition()));
    EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
    EXPECT_EQ(childrenOfType<LayerSmallInfo>(), 0) << "the action runs on release";
    engine::Director::instance().touchEnded(button->worldPosition());
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(childrenOfType<LayerSmallInfo>(), 1);
    EXPECT_EQ(played("aad_far_if"), 1);
    // The first popup is still open, so this tap must not add a second one.
    tap(button);
    EXPECT_EQ(childrenOfType<LayerSmallInfo>(), 1) << "one popup at a time";
}

TEST_F(MapCountersTest, AnIconWhoseLayoutLacksItsWidgetsIsNotMade) {
    // The bare node below lacks the widgets on purpose, so strict layout checking is switched off
    // first.
    engine::Layout::setStrict(false);
    engine::Node* empty = engine::Node::create();
    scene()->addChild(empty);
    ItemTbIcon* lives = ItemTbIcon::create();
    NodeLevelCoinButton* coin = NodeLevelCoinButton::create();
    EXPECT_FALSE(lives->attach(empty, scene()));
    EXPECT_FALSE(coin->attach(empty, scene()));
    // A failed attach() must leave the icon without a parent, so nothing half bound stays on the
    // scene.
    EXPECT_EQ(lives->getParent(), nullptr);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_TRUE(engine::Log::contains("lives counter: \"\" lacks a widget it needs"));
}

}  // namespace
