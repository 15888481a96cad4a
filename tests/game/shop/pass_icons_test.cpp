// The season pass's and the monthly collection's icons on the main map.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/puzzle/level_store.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_icon.h"
#include "game/shop/farm_pass_layer.h"
#include "game/shop/monthly_collection_icon.h"
#include "game/shop/monthly_collection_layer.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

// Fixture for the icon tests. It puts the stored settings and the clock in a known state before
// each test, builds a map at a chosen level and reads the icons' texts, bar and red dot back from
// it.
class PassIconsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tilecore::testing::keepOnlyChainSteps();
        // The island build view, not the villa's.
        store().setBool("complete_pet_4", true);
        // The stored month is the current one unless a case says otherwise.
        engine::WallClock::setFixed(2026, 4, 15, 12, 0, 0);
        // Month and year match the fixed clock, so building a map at a level such as 80 keeps the
        // finished levels a case has stored. With month 3 stored instead, the same build would set
        // them back to 0.
        store().setInt(MonthlyCollectionLayer::kMonthKey, 4);
        store().setInt(MonthlyCollectionLayer::kYearKey, 2026);
    }

    // The level is stored before the map runs because the icons take their state from the store
    // while the map is built. A case must likewise write its own settings before calling this.
    MainMapScene* enterMap(int level) {
        LevelStore::setCurrentLevel(level);
        return tilecore::testing::runMap(kEnterAfterStartUp, &kept_);
    }
    // Gives null for a null map, and also when the controller under that name is missing or is no
    // MapEventIcon. The readers below dereference their argument unchecked, so each test asserts
    // the icon is not null first.
    static MapEventIcon* icon(MainMapScene* map, int nodeNameId) {
        return map ? dynamic_cast<MapEventIcon*>(map->controllerOf(nodeNameId)) : nullptr;
    }
    static MapEventIcon* passIcon(MainMapScene* map) { return icon(map, FarmPassIcon::kNodeNameId); }
    static MapEventIcon* monthlyIcon(MainMapScene* map) { return icon(map, MonthlyCollectionIcon::kNodeNameId); }
    static std::string progressText(MapEventIcon* i) { return i->progressLabel()->getString(); }
    static float barPercent(MapEventIcon* i) { return i->progressBar()->getPercent(); }
    static bool dotShown(MapEventIcon* i) { return i->badge()->isVisible(); }
    static std::string dotText(MapEventIcon* i) { return i->badgeLabel()->getString(); }

    // Owning references to the maps that were run. They outlive a director reset, so a test that
    // wants the icons destroyed has to clear this vector as well.
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the season pass

TEST_F(PassIconsTest, ThePassIconShowsTheBlockAndTheRewardsWaiting) {
    // The levels passed are one less than the current level, and a full block reads 10/10, not
    // 0/10. Level 36 means 35 passed: steps 0, 1 and 2 are reached and the next block stands at
    // 5/10. Step 1 has no free reward, so two wait. At level 21 the claimed step 0 and the
    // rewardless step 1 leave nothing to count.
    struct Case {
        const char* what;
        int level;
        int collected;  // free steps claimed
        std::string progress;
        float bar;
        bool dot;
        std::string count;
    } cases[] = {
        {"step 0 reached", 11, 0, "10/10", 100, true, "1"},
        {"three steps reached, two with a free reward", 36, 0, "5/10", 50, true, "2"},
        {"step 0 claimed, step 1 has no free reward", 21, 1, "10/10", 100, false, ""},
        {"season complete, twelve free rewards", 250, 0, getStringById(FarmPassIcon::kCompleteTextId), 100, true, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setInt(FarmPassLayer::kCollectKey, c.collected);
        MainMapScene* map = enterMap(c.level);
        MapEventIcon* pass = passIcon(map);
        ASSERT_NE(pass, nullptr);
        // At levels 11 and 21 the icon is hidden, yet its texts, bar and dot are still filled in
        // and checked below.
        EXPECT_EQ(pass->iconNode()->isVisible(), c.level > 35);
        EXPECT_EQ(progressText(pass), c.progress);
        EXPECT_FLOAT_EQ(barPercent(pass), c.bar);
        EXPECT_EQ(dotShown(pass), c.dot);
        // The number is compared only when the dot shows; whatever text a hidden dot holds does
        // not matter.
        EXPECT_EQ(c.dot ? dotText(pass) : "", c.count);
        engine::Director::instance().reset();
    }
}

// Levels 35 and 36 are the two sides of the limit. At 35 the icon object already exists and only
// its node is hidden, so the null check must pass there too.
TEST_F(PassIconsTest, ThePassIconShowsAboveLevel35AndTakesTheRightColumnsThirdPlace) {
    MainMapScene* map = enterMap(35);
    ASSERT_NE(passIcon(map), nullptr);
    EXPECT_FALSE(passIcon(map)->iconNode()->isVisible());
    engine::Director::instance().reset();

    map = enterMap(36);
    MapEventIcon* pass = passIcon(map);
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->iconNode()->isVisible());
    // The controller is itself a child of the map under the node's name, and it is the same object
    // that controllerOf returns.
    EXPECT_EQ(map->getChildByName(nameOf(FarmPassIcon::kNodeNameId)), pass);
    // Below the two chests; the piggy bank, open from level 25, moves down a place.
    EXPECT_EQ(pass->iconNode()->getPosition(), engine::Vec2(650, 823));
    EXPECT_EQ(map->iconNode(2966)->getPosition(), engine::Vec2(650, 715));
    // The light turns on the rays.
    engine::Node* rays = engine::Layout::child(pass->button(), nameOf(FarmPassIcon::kLightHolderId));
    // The cast gives null both when no child has that name and when the child is not a skeleton
    // animation, so the assertion below covers both.
    auto* light = dynamic_cast<engine::SkeletonAnimation*>(rays->getChildByName(FarmPassIcon::kLightName));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getCurrentAnimationName(), "animation");
    EXPECT_TRUE(light->isLooping());
    EXPECT_FLOAT_EQ(light->getScale(), 0.9f);
    EXPECT_EQ(pass->timeline()->getCurrentFrame(), 0);
    EXPECT_FALSE(pass->timeline()->isPlaying());

    advance(0.6);
    // layerToShow is static and keeps its value from one map to the next. Setting it to -1 first
    // proves that the value read after the tap came from this tap.
    MainMapScene::layerToShow = -1;
    engine::Director::instance().tap(pass->button()->worldPosition());
    EXPECT_EQ(MainMapScene::layerToShow, kLayerFarmPass);
    const auto played = tilecore::testing::playedFiles();
    // One tap plays the sound exactly once; a second handler on the button would make this 2.
    EXPECT_EQ(std::count(played.begin(), played.end(), "light/aad_far_if.ogg"), 1);
}

// --- the monthly collection

TEST_F(PassIconsTest, BelowLevel67TheMonthlyIconIsGreyDisabledAndChecksNoMonth) {
    // The stored month is behind the clock's April. At level 50 the map build must leave it alone,
    // so the 3 and the 5 finished levels are still there below; a month change would have turned
    // them into 4 and 0.
    store().setInt(MonthlyCollectionLayer::kMonthKey, 3);
    store().setInt(MonthlyCollectionLayer::kFinishedLevelKey, 5);
    MainMapScene* map = enterMap(50);
    MapEventIcon* monthly = monthlyIcon(map);
    ASSERT_NE(monthly, nullptr);
    EXPECT_TRUE(monthly->iconNode()->isVisible());
    EXPECT_EQ(monthly->iconNode()->getColor(), engine::Color3B::grey(200));
    EXPECT_FALSE(monthly->button()->isEnabled());
    EXPECT_FALSE(monthly->progressGroup()->isVisible());
    EXPECT_FLOAT_EQ(monthly->button()->getPositionY(), -10.0f);
    EXPECT_EQ(store().getInt(MonthlyCollectionLayer::kMonthKey, 0), 3);
    EXPECT_EQ(store().getInt(MonthlyCollectionLayer::kFinishedLevelKey, 0), 5);

    advance(0.6);
    MainMapScene::layerToShow = -1;
    engine::Director::instance().tap(monthly->button()->worldPosition());
    // The disabled button lets the tap have no effect, so the -1 stays.
    EXPECT_EQ(MainMapScene::layerToShow, -1);
}

TEST_F(PassIconsTest, FromLevel67TheMapBuildStartsANewMonth) {
    store().setInt(MonthlyCollectionLayer::kMonthKey, 3);
    // 25 finished levels would read 5/10 with two rewards waiting, so the 0/10 below can only come
    // from the new month's reset.
    store().setInt(MonthlyCollectionLayer::kFinishedLevelKey, 25);
    MainMapScene* map = enterMap(80);
    MapEventIcon* monthly = monthlyIcon(map);
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(store().getInt(MonthlyCollectionLayer::kMonthKey, 0), 4);
    EXPECT_EQ(MonthlyCollectionLayer::finishedLevels(), 0);
    EXPECT_EQ(progressText(monthly), "0/10");
    EXPECT_TRUE(monthly->button()->isEnabled());
    EXPECT_TRUE(monthly->progressGroup()->isVisible());
    EXPECT_EQ(monthly->iconNode()->getColor(), engine::Color3B::white());
    EXPECT_EQ(map->getChildByName(nameOf(MonthlyCollectionIcon::kNodeNameId)), monthly);

    advance(0.6);
    MainMapScene::layerToShow = -1;
    engine::Director::instance().tap(monthly->button()->worldPosition());
    EXPECT_EQ(MainMapScene::layerToShow, kLayerMonthlyCollection);
}

TEST_F(PassIconsTest, TheMonthlyIconShowsTheProgressTheRewardsWaitingAndLoopsWhileTheyWait) {
    // The tens are the rewards waiting and the remainder is the progress: 23 gives 2 rewards, 3/10
    // and a bar of 30. From 300 the text changes to the complete one, but the bar still follows
    // the remainder: 0 at 300, 50 at 305.
    struct Case {
        int finished;
        std::string progress;
        float bar;
        int count;  // 0: no red dot
    } cases[] = {
        {9, "9/10", 90, 0},
        {23, "3/10", 30, 2},
        {300, getStringById(MonthlyCollectionIcon::kCompleteTextId), 0, 30},
        {305, getStringById(MonthlyCollectionIcon::kCompleteTextId), 50, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        store().setInt(MonthlyCollectionLayer::kFinishedLevelKey, c.finished);
        MapEventIcon* monthly = monthlyIcon(enterMap(80));
        ASSERT_NE(monthly, nullptr);
        EXPECT_EQ(progressText(monthly), c.progress);
        EXPECT_FLOAT_EQ(barPercent(monthly), c.bar);
        EXPECT_EQ(dotShown(monthly), c.count > 0);
        EXPECT_EQ(c.count > 0 ? dotText(monthly) : "0", std::to_string(c.count));
        engine::Timeline* timeline = monthly->timeline();
        // The timeline loops over frames 1 to 221 while a reward waits and otherwise rests at
        // frame 0, which lies outside the loop.
        EXPECT_EQ(timeline->isPlaying(), c.count > 0);
        if (c.count > 0) {
            EXPECT_TRUE(timeline->isLooping());
            EXPECT_EQ(timeline->getStartFrame(), 1);
            EXPECT_EQ(timeline->getEndFrame(), 221);
        } else {
            EXPECT_EQ(timeline->getCurrentFrame(), 0);
        }
        engine::Director::instance().reset();
    }
}

TEST_F(PassIconsTest, TheVipMarkHidesWithoutTheVip) {
    for (bool vip : {false, true}) {
        SCOPED_TRACE(vip);
        // Stored before the map is entered, so each pass of the loop checks the mark on a newly
        // built icon.
        store().setInt(MonthlyCollectionLayer::kVipKey, vip ? 1 : 0);
        MapEventIcon* monthly = monthlyIcon(enterMap(80));
        ASSERT_NE(monthly, nullptr);
        engine::Node* holder = engine::Layout::child(monthly->button(), nameOf(MonthlyCollectionIcon::kVipHolderId));
        engine::Node* mark = engine::Layout::child(holder, nameOf(MonthlyCollectionIcon::kVipMarkId));
        EXPECT_EQ(mark->isVisible(), vip);
        engine::Director::instance().reset();
    }
}

// --- both

std::string passCount(MapEventIcon* i) { return i->badgeLabel()->getString(); }
std::string monthlyProgress(MapEventIcon* i) { return i->progressLabel()->getString(); }

TEST_F(PassIconsTest, TheIconsRedrawOnTheirNoticesAndTheLanguageAndStopListeningWhenGone) {
    // At level 80 the pass has its free steps 0, 2, 4 and 6 waiting; the month stands at 33 levels.
    struct Case {
        // Each row names a notice, the icon it should redraw, a change made to the store alone,
        // and the text read before and after. The lambdas capture nothing, which lets them convert
        // to plain function pointers; store() is a free function, so they need no fixture.
        const char* notice;
        int nodeNameId;
        void (*change)();
        std::string (*shown)(MapEventIcon*);
        std::string before;
        std::string after;
    } cases[] = {
        {FarmPassIcon::kNotice, FarmPassIcon::kNodeNameId, [] { store().setInt(FarmPassLayer::kCollectKey, 1); },
         &passCount, "4", "3"},
        {MonthlyCollectionIcon::kNotice, MonthlyCollectionIcon::kNodeNameId,
         [] { store().setInt(MonthlyCollectionLayer::kFinishedLevelKey, 34); }, &monthlyProgress, "3/10", "4/10"},
        {"update_language", FarmPassIcon::kNodeNameId, [] { store().setInt(FarmPassLayer::kCollectKey, 1); },
         &passCount, "4", "3"},
        {"update_language", MonthlyCollectionIcon::kNodeNameId,
         [] { store().setInt(MonthlyCollectionLayer::kFinishedLevelKey, 34); }, &monthlyProgress, "3/10", "4/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notice) + " " + nameOf(c.nodeNameId));
        // Both values are put back for every row, because the row before has changed one of them
        // to 1 or 34.
        store().setInt(FarmPassLayer::kCollectKey, 0);
        store().setInt(MonthlyCollectionLayer::kFinishedLevelKey, 33);
        MapEventIcon* shown = icon(enterMap(80), c.nodeNameId);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(c.shown(shown), c.before);
        c.change();
        advance(2.0);
        // Two seconds pass with the new value already stored, which shows that the icon does not
        // poll the store.
        EXPECT_EQ(c.shown(shown), c.before) << "nothing redraws it before the notice";
        engine::NotificationCenter::instance().post(c.notice);
        // No time is advanced between the post and this check: the redraw happens inside the post
        // itself.
        EXPECT_EQ(c.shown(shown), c.after);
        engine::Director::instance().reset();
        // The reset alone would leave the map alive through these references, and its icons would
        // still be listening when the observers are counted.
        kept_.clear();
        // Both counts are checked in every row, since one map carries both icons whichever of them
        // the row looks at.
        EXPECT_EQ(engine::NotificationCenter::instance().observerCount(FarmPassIcon::kNotice), 0u);
        EXPECT_EQ(engine::NotificationCenter::instance().observerCount(MonthlyCollectionIcon::kNotice), 0u);
    }
}

}  // namespace
