// The ways into the jackpot's scene from the map: a tap on its icon and the map's auto-popup chain
// after a level, each taking the map's place with a fade.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/minigames/layer_jackpot_icon.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::openEventWindow;
using tilecore::testing::press;
using tilecore::testing::sounds;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
SceneJackpotDrop* dropSceneRunning() {
    return SceneJackpotDrop::findIn(engine::Director::instance().getRunningScene());
}

class JackpotEntryTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        LevelStore::setCurrentLevel(30);
        openEventWindow<SceneJackpotDrop>(7200);
    }
};

TEST_F(JackpotEntryTest, ATapOnTheIconEntersTheDropSceneAfterTheFade) {
    tilecore::testing::keepOnlyChainSteps({});
    MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp);
    ASSERT_NE(map, nullptr);
    advance(1.5);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(LayerJackpotIcon::kNodeId));
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(press(icon->button()));
    EXPECT_EQ(sounds(LayerJackpotIcon::kTapSound), 1);
    auto& director = engine::Director::instance();
    advance(SceneJackpotDrop::kFadeSeconds - 0.1);
    EXPECT_TRUE(director.isInTransition()) << "the change fades";
    advance(0.2);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_NE(dropSceneRunning(), nullptr);
}

// Step 18, after a level: two free drops or more while the window is open; the showing is noted.
TEST_F(JackpotEntryTest, TheChainEntersTheDropSceneWithTwoFreeDrops) {
    EXPECT_TRUE(popupChainStepIsEnteredOnly(LayerJackpotIcon::kChainStep));
    tilecore::testing::keepOnlyChainSteps({LayerJackpotIcon::kChainStep});
    struct Case {
        const char* what;
        int drops;
        int from;
        bool enters;
    } cases[] = {
        {"two drops after a win", 2, kEnterAfterWin, true},
        {"three drops after a loss", 3, kEnterAfterLoss, true},
        {"one drop", 1, kEnterAfterWin, false},
        {"the map at start-up", 2, kEnterAfterStartUp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setInt(SceneJackpotDrop::kFreeDropsKey, c.drops);
        store().remove(SceneJackpotDrop::kShownKey);
        const int before = secondsNow();
        ASSERT_NE(tilecore::testing::runMap(c.from), nullptr);
        advance(1.0);
        EXPECT_EQ(dropSceneRunning() != nullptr, c.enters);
        if (c.enters) {
            const int shown = store().getInt(SceneJackpotDrop::kShownKey, 0);
            EXPECT_GE(shown, before);
            EXPECT_LE(shown, secondsNow());
        } else {
            EXPECT_FALSE(store().has(SceneJackpotDrop::kShownKey));
        }
        EXPECT_EQ(SceneJackpotDrop::freeDrops(), c.drops) << "entering takes no drop";
        engine::Director::instance().reset();
    }
}

// As a player meets it: the icon's tap, the one free drop dropped, a coin pack bought meanwhile and
// delivered on the drop's scene, and the close back to the map, whose chain then shows one popup at most.
TEST_F(JackpotEntryTest, ADropAndACloseLeadBackToTheMapAndAPackIsDeliveredOnTheWay) {
    store().setInt(SceneJackpotDrop::kFreeDropsKey, 1);
    tilecore::testing::keepOnlyChainSteps({});
    MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp);
    advance(1.5);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(LayerJackpotIcon::kNodeId));
    ASSERT_TRUE(press(icon->button()));
    advance(2.8);
    SceneJackpotDrop* jackpot = dropSceneRunning();
    ASSERT_NE(jackpot, nullptr);
    ASSERT_TRUE(jackpot->freeButton()->isVisible());
    ASSERT_TRUE(press(jackpot->freeButton()));
    pay(2);
    for (int i = 0; i < 60 * 25 && jackpot->isBusy(); ++i) frame();
    EXPECT_FALSE(jackpot->isBusy());
    EXPECT_EQ(SceneJackpotDrop::freeDrops(), 0);
    EXPECT_EQ(deliveredSlots(), (std::vector<int>{2}));
    EXPECT_TRUE(jackpot->resultTaken() || jackpot->refunds() == 1);
    // The pack's message lies over the scene until it is closed.
    std::vector<MessagePopupLayer*> popups = messagePopups(engine::Director::instance().getRunningScene());
    ASSERT_EQ(popups.size(), 1u);
    popups.front()->removeFromParent();
    advance(2);
    ASSERT_TRUE(press(jackpot->closeButton()));
    advance(1.0);
    EXPECT_NE(dynamic_cast<MainMapScene*>(engine::Director::instance().getRunningScene()), nullptr);
    EXPECT_EQ(MainMapScene::fromType, kEnterFromMiniGame);
}

}  // namespace
