// The main map's own widgets: the lives counter, the villa's star counter, hint and icon, the level-coin
// icon, and the villa's completion gift as the map hands it out and reloads.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/building/node_build_button.h"
#include "game/building/scene_villa.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_tb_icon.h"
#include "game/inventory/item_villa_hint.h"
#include "game/inventory/layer_lives.h"
#include "game/inventory/node_level_coin_button.h"
#include "game/inventory/node_villa_stars.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/inventory/villa_icon.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

// The tests get at the widgets through controllerOf(), which takes a node id and gives back the
// object bound to that node. The cast to the expected type yields null both for a missing
// controller and for one of another type, so one check covers both.
class MapWidgetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(7);
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
    }
    // Runs the new map and lets 0.6 s pass before the test looks at it. What a test stores has to
    // be in the settings before this call if the widgets are to start from it.
    MainMapScene* enterMap() {
        MainMapScene* map = MainMapScene::create();
        EXPECT_NE(map, nullptr);
        if (map) engine::Director::instance().runWithScene(map);
        kept_.emplace_back(map);
        advance(0.6);
        return map;
    }
    // A reference to every map entered keeps its pointer valid for comparisons after the Director
    // has moved on to another scene. A test that needs the map destroyed has to clear this list
    // too.
    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(MapWidgetsTest, TheMapBindsItsWidgetsAndTheVillaWhileTheVillaIsShown) {
    store().setInt("maxPetIndex", 2);
    MainMapScene* map = enterMap();
    EXPECT_NE(dynamic_cast<ItemTbIcon*>(map->controllerOf(2938)), nullptr);
    EXPECT_NE(dynamic_cast<NodeVillaStars*>(map->controllerOf(1040)), nullptr);
    EXPECT_NE(dynamic_cast<ItemVillaHint*>(map->controllerOf(2940)), nullptr);
    EXPECT_NE(dynamic_cast<NodeLevelCoinButton*>(map->controllerOf(2964)), nullptr);
    EXPECT_EQ(map->getChildByName(NodeLevelCoinButton::kNodeName), map->controllerOf(2964));
    EXPECT_EQ(map->getChildByName(nameOf(NodeVillaStars::kNodeNameId)), map->controllerOf(1040));

    auto* icon = dynamic_cast<VillaIcon*>(map->controllerOf(MainMapScene::kBuildButtonId));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->villa(), 2);
    auto* view = map->getChildByName<SceneVilla>(nameOf(MainMapScene::kVillaViewId));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), -2);
    EXPECT_EQ(SceneVilla::instance, view);
    // The build button's node has one controller at a time. While the villa is shown that is the
    // VillaIcon, so the map has neither island nor button.
    EXPECT_EQ(map->buildIsland(), nullptr);
    EXPECT_EQ(map->buildButton(), nullptr);

    // Back from another view the villa keeps one view and a new icon takes the node's taps.
    map->showVillaView();
    // The children are counted by type because a lookup by name returns a single node and would
    // not show that a second view had been added.
    int views = 0;
    for (engine::Node* child : map->getChildren())
        if (dynamic_cast<SceneVilla*>(child)) ++views;
    EXPECT_EQ(views, 1);
    auto* again = dynamic_cast<VillaIcon*>(map->controllerOf(MainMapScene::kBuildButtonId));
    ASSERT_NE(again, nullptr);
    int icons = 0;
    for (engine::Node* child : map->getChildren())
        if (dynamic_cast<VillaIcon*>(child)) ++icons;
    EXPECT_EQ(icons, 1);

    // The map goes: no villa view is left behind.
    engine::Director::instance().replaceScene(engine::Scene::create());
    // Without this the fixture's own reference would keep the map and its villa view alive, and
    // SceneVilla::instance would not become null.
    kept_.clear();
    advance(0.1);
    EXPECT_EQ(SceneVilla::instance, nullptr);
}

TEST_F(MapWidgetsTest, AfterTheFifthVillaTheMapShowsTheBuildButton) {
    // Villas are numbered from 0, so index 4 is the fifth one.
    store().setBool("complete_pet_4", true);
    MainMapScene* map = enterMap();
    EXPECT_NE(map->buildButton(), nullptr);
    EXPECT_EQ(map->controllerOf(MainMapScene::kBuildButtonId), map->buildButton());
    EXPECT_EQ(map->getChildByName(nameOf(MainMapScene::kVillaViewId)), nullptr);
}

TEST_F(MapWidgetsTest, TheLivesCounterOnTheMapOpensTheLivesPopup) {
    store().setInt("livesNum", 3);
    MainMapScene* map = enterMap();
    auto* lives = dynamic_cast<ItemTbIcon*>(map->controllerOf(2938));
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->livesLabel()->getString(), "3");
    EXPECT_TRUE(engine::Director::instance().tap(lives->button()->worldPosition()));
    EXPECT_NE(map->getChildByName<LayerLives>(ItemTbIcon::kLivesPopupName), nullptr);
}

TEST_F(MapWidgetsTest, BuildingTheLastPieceHandsOutTheGiftOnceAndReloadsTheMap) {
    // One piece short of the 24 that complete villa 0, so the next piece is the one that earns the
    // gift.
    store().setInt("furnitureIndex_0", 23);
    MainMapScene* map = enterMap();
    auto* icon = dynamic_cast<VillaIcon*>(map->controllerOf(MainMapScene::kBuildButtonId));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->progressLabel()->getString(), "23/24");
    const int coins = CoinWallet::balance();
    const int boosters = ItemInventory::count(kItemShuffle) + ItemInventory::count(kItemRocket);

    // The villa screen builds the 24th piece and flies its stars; times count from then.
    store().setInt("furnitureIndex_0", 24);
    const double start = engine::Director::instance().totalTime();
    // Advances to a time measured from start, not by a step, so frame rounding in one wait does
    // not add up over the next ones. The checks stand 0.05 s on either side of the expected
    // moments: completion at 1.3, redraw 0.5 s later at 1.8, gift 1.2 s later at 3.0 and reload
    // 5.4 s later at 8.4.
    auto at = [&](double t) { advance(start + t - engine::Director::instance().totalTime()); };
    icon->collectStars({360, 640});
    at(1.25);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_EQ(icon->bar()->getPercent(), 100.0f * 23 / 24);
    at(1.35);
    // The collect count and the three journal entries must appear together. A count without
    // entries would lose the gift, and entries without the count would allow a second one. The
    // balance stays as it was until the rewards have landed.
    EXPECT_EQ(store().getInt("villaCollectTimes_0", 0), 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 3) << "the gift is stored with the step it is for";
    EXPECT_EQ(CoinWallet::balance(), coins);
    at(1.65);
    EXPECT_FLOAT_EQ(icon->bar()->getPercent(), 100.0f);
    EXPECT_FALSE(VillaIcon::bShowVillaGift);

    at(1.85);  // 0.5 s after the completion the icon redraws
    EXPECT_TRUE(VillaIcon::bShowVillaGift);
    EXPECT_EQ(icon->progressLabel()->getString(), "24/24");
    at(2.95);
    EXPECT_EQ(RewardJournal::pendingEntries(), 3) << "1.2 s after the redraw the gift shows";
    at(3.05);
    // The three-reward popup shows the gift and flies it; what it flies was claimed at the completion.
    int popups = 0;
    for (engine::Node* child : map->getChildren()) popups += dynamic_cast<PositionedRewardPopup*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 3);
    at(8.35);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0) << "landed before the map reloads";
    const int won = CoinWallet::balance() - coins;
    // The gift's amounts vary, so they are checked by range: 5000 to 8000 coins in whole
    // thousands, one or two boosters of the two kinds together, and exactly one of the four timed
    // items.
    EXPECT_GE(won, 5000);
    EXPECT_LE(won, 8000);
    EXPECT_EQ(won % 1000, 0);
    const int wonBoosters = ItemInventory::count(kItemShuffle) + ItemInventory::count(kItemRocket) - boosters;
    EXPECT_GE(wonBoosters, 1);
    EXPECT_LE(wonBoosters, 2);
    int unlimited = 0;
    for (GameItem timed : {kItemUnlimitedLightning, kItemUnlimitedPreLevel4, kItemUnlimitedPreLevel5,
                           kItemUnlimitedPreLevel6})
        if (ItemInventory::unlimitedSecondsLeft(timed) > 0) ++unlimited;
    EXPECT_EQ(unlimited, 1);

    EXPECT_EQ(engine::Director::instance().getRunningScene(), map);
    EXPECT_EQ(engine::Director::instance().getNextScene(), nullptr);
    at(8.45);
    // A replaced scene may still be waiting as the next scene or may already run, depending on the
    // frame, so the waiting one is taken first and the running one otherwise.
    auto* next = dynamic_cast<MainMapScene*>(engine::Director::instance().getNextScene()
                                                 ? engine::Director::instance().getNextScene()
                                                 : engine::Director::instance().getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, map) << "5.4 s after the gift the map reloads";
    advance(1.0);
    EXPECT_EQ(CoinWallet::balance() - coins, won) << "credited once";
    EXPECT_EQ(store().getInt("villaCollectTimes_0", 0), 1);
    auto* fresh = dynamic_cast<VillaIcon*>(MainMapScene::instance->controllerOf(MainMapScene::kBuildButtonId));
    ASSERT_NE(fresh, nullptr);
    // The same call hands out the gift in the test below, where no collection is stored yet. Here
    // villaCollectTimes_0 is 1, so it must give nothing, and 10 s is longer than the whole way
    // from completion to reload.
    fresh->refresh(true);
    advance(10.0);
    EXPECT_EQ(CoinWallet::balance() - coins, won) << "a celebrated villa gives no second gift";
}

TEST_F(MapWidgetsTest, AGiftClaimedWhenTheMapGoesIsCreditedOnce) {
    store().setInt("furnitureIndex_0", 24);
    MainMapScene* map = enterMap();
    auto* icon = dynamic_cast<VillaIcon*>(map->controllerOf(MainMapScene::kBuildButtonId));
    ASSERT_NE(icon, nullptr);
    const int coins = CoinWallet::balance();
    icon->refresh(true);
    // No time has passed since refresh(), so the claim is made within the call and not when the
    // popup shows.
    EXPECT_EQ(RewardJournal::pendingEntries(), 3);
    advance(0.6);
    // Another scene replaces the map before the gift shows.
    engine::Director::instance().replaceScene(engine::Scene::create());
    // With the last reference gone the map is destroyed, and its three pending entries have to be
    // credited without the popup that would have flown them.
    kept_.clear();
    advance(0.5);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    const int won = CoinWallet::balance() - coins;
    EXPECT_GE(won, 5000);
    // Long enough for the gift and the reload to come due, had their timers outlived the map.
    advance(10.0);
    EXPECT_EQ(CoinWallet::balance() - coins, won);
    EXPECT_EQ(dynamic_cast<MainMapScene*>(engine::Director::instance().getRunningScene()), nullptr)
        << "the gone map reloads nothing";
}

}  // namespace
