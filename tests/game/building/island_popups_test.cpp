// The island's build popup (offers, progress, the paid star flight and its hand-over to the view) and
// the island's reward popup (its grant and island move at opening, collect, the map's rebuild).
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/building/island_screens.h"
#include "game/building/layer_build_not_enough.h"
#include "game/building/layer_build_reward.h"
#include "game/building/node_build_button.h"
#include "game/building/layer_build_select.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_screens.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/node_villa_stars.h"
#include "game/map/main_map_scene.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::press;
using tilecore::testing::sounds;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The record with the given items built (value 1) on each island, and the current island.
void storeRecord(int island, const std::vector<int>& built0, const std::vector<int>& built1 = {}) {
    SceneBuildIsland::resetStatics();
    SceneBuildIsland::loadConfig();
    SceneBuildIsland::configs[SceneBuildIsland::kIslandSlot] = island;
    for (int item : built0) SceneBuildIsland::configs[static_cast<std::size_t>(SceneBuildIsland::kFirstIslandItemSlot + item)] = 1;
    for (int item : built1) SceneBuildIsland::configs[static_cast<std::size_t>(SceneBuildIsland::kSecondIslandItemSlot + item)] = 1;
    SceneBuildIsland::saveConfig();
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

class IslandPopupsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store().setBool("complete_pet_4", true);
    }
    // The map with the island view, and no other popup of the chain in front of it.
    MainMapScene* enterMap() {
        tilecore::testing::keepOnlyChainSteps();
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp, &kept_);
        advance(0.6);
        return map;
    }
    LayerBuildSelect* openSelect(engine::Node* parent) {
        auto* popup = dynamic_cast<LayerBuildSelect*>(openBuildSelect(parent));
        EXPECT_NE(popup, nullptr);
        if (popup) popups_.emplace_back(popup);
        advance(0.4);
        return popup;
    }
    LayerBuildReward* openReward(engine::Node* parent) {
        auto* popup = dynamic_cast<LayerBuildReward*>(openBuildReward(parent));
        EXPECT_NE(popup, nullptr);
        if (popup) popups_.emplace_back(popup);
        return popup;
    }
    static std::string costText(LayerBuildSelect* popup, int i) { return popup->costLabel(i)->getString(); }

    std::vector<engine::Ref<MainMapScene>> kept_;
    // Held past their removal, so a test can read what they did.
    std::vector<engine::Ref<engine::Node>> popups_;
};

TEST_F(IslandPopupsTest, TheOffersAndTheProgressFollowTheRecord) {
    struct Case {
        const char* what;
        int island;
        std::vector<int> built0, built1;
        std::vector<int> offers;
        const char* cost;
        const char* progress;
        float percent;
    } cases[] = {
        {"a new player", 0, {}, {}, {3}, "3", "0/19", 0},
        {"the first item built", 0, {3}, {}, {17, 18, 0}, "3", "1/19", 5},
        {"the whole first island", 0, range(0, 19), {}, {}, "", "19/19", 100},
        {"four items of the second island", 1, range(0, 19), {0, 1, 2, 3}, {}, "6", "4/15", 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeRecord(c.island, c.built0, c.built1);
        SceneVilla::setStarCount(0);
        MainMapScene* map = enterMap();
        LayerBuildSelect* popup = openSelect(map);
        ASSERT_NE(popup, nullptr);
        if (c.island == 1) {
            EXPECT_EQ(popup->offers().size(), 3u);
            for (int item : popup->offers()) EXPECT_FALSE(SceneBuildIsland::isItemBuilt(1, item)) << item;
        } else {
            EXPECT_EQ(popup->offers(), c.offers);
        }
        const int shown = static_cast<int>(popup->offers().size());
        for (int i = 0; i < LayerBuildSelect::kSlots; ++i) EXPECT_EQ(popup->slot(i)->isVisible(), i < shown) << i;
        if (shown) {
            EXPECT_EQ(costText(popup, 0), c.cost);
        }
        EXPECT_EQ(popup->progressLabel()->getString(), c.progress);
        EXPECT_FLOAT_EQ(popup->progressBar()->getPercent(), c.percent);
        EXPECT_EQ(popup->slotLabel(1)->getString(), getStringById(LayerBuildSelect::kSlotTextId) + " 2");
        engine::Director::instance().reset();
        popups_.clear();
        kept_.clear();
    }
}

// Exactly enough stars pay at once: the stars and the built item are stored in the press's frame, the
// stars fly 0.2 s apart and the view gets the item only after the last one has landed.
TEST_F(IslandPopupsTest, ABuyPaysAtOnceAndHandsTheItemOverAfterTheLastStar) {
    struct Case {
        int island;
        std::vector<int> built0;
        int stars;
    } cases[] = {{0, {}, 3}, {1, range(0, 19), 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.island);
        const int shouts = sounds("aad_hyp_shout");
        const int landings = sounds("aad_tha_stream");
        useMemoryDisk();
        store().setBool("complete_pet_4", true);
        storeRecord(c.island, c.built0);
        SceneVilla::setStarCount(c.stars);
        MainMapScene* map = enterMap();
        LayerBuildSelect* popup = openSelect(map);
        ASSERT_NE(popup, nullptr);
        ASSERT_FALSE(popup->offers().empty());
        const int item = popup->offers().front();
        ASSERT_TRUE(press(popup->buyButton(0)));
        frame();
        EXPECT_EQ(SceneVilla::getStarCount(), 0);
        auto* counter = dynamic_cast<NodeVillaStars*>(map->getChildByName(getNameTableString(NodeVillaStars::kNodeNameId)));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->label()->getString(), "0");
        EXPECT_EQ(SceneBuildIsland::itemValue(c.island, item), 1);
        const auto saved = committedSettings();
        ASSERT_TRUE(saved.count(SceneBuildIsland::kConfigKey));
        EXPECT_FALSE(popup->closeButton()->isEnabled());
        // A close during the flight does nothing.
        const int closes = sounds("aad_abs_ghost");
        press(popup->closeButton());
        EXPECT_EQ(sounds("aad_abs_ghost"), closes);

        // Star i lands 0.7 + 0.2 i s after the press.
        for (int i = 0; i < c.stars; ++i) {
            advance(i == 0 ? 0.65 : 0.1);
            EXPECT_EQ(popup->starsLanded(), i) << "before star " << i;
            advance(0.1);
            EXPECT_EQ(popup->starsLanded(), i + 1) << "after star " << i;
        }
        EXPECT_EQ(sounds("aad_hyp_shout") - shouts, c.stars);
        EXPECT_EQ(sounds("aad_tha_stream") - landings, c.stars);
        EXPECT_FALSE(popup->handedOver());
        advance(0.5);
        EXPECT_FALSE(popup->handedOver()) << "the hand-over waits 2/3 s after the last star";
        advance(0.2);
        EXPECT_TRUE(popup->handedOver());
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(SceneBuildIsland::itemValue(c.island, item), 1);
        // The map's island view took it for its style: selected, style 0, waiting for a confirm.
        SceneBuildIsland* view = MainMapScene::instance ? MainMapScene::instance->buildIsland() : nullptr;
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->selectedItem(), item);
        EXPECT_EQ(view->chosenStyle(), 0);
        EXPECT_TRUE(view->awaitsConfirm());
        engine::Director::instance().reset();
        popups_.clear();
        kept_.clear();
    }
}

TEST_F(IslandPopupsTest, OneStarShortOpensTheNotEnoughPopupAndSpendsNothing) {
    storeRecord(0, {});
    SceneVilla::setStarCount(2);
    MainMapScene* map = enterMap();
    LayerBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    const int closes = sounds("aad_abs_ghost");
    ASSERT_TRUE(press(popup->buyButton(0)));
    EXPECT_NE(dynamic_cast<LayerBuildNotEnough*>(map->getChildByName(kBuildNotEnoughName)), nullptr);
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(SceneVilla::getStarCount(), 2);
    EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 0);
    EXPECT_EQ(sounds("aad_abs_ghost"), closes + 1);
    advance(0.4);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->starsLanded(), 0);
}

// A game killed during the flight keeps the item bought and the stars spent; the next popup goes on
// with the next offers.
TEST_F(IslandPopupsTest, AKillDuringTheFlightKeepsTheItemAndTheSpentStars) {
    useMemoryDisk();
    store().setBool("complete_pet_4", true);
    storeRecord(0, {});
    SceneVilla::setStarCount(4);
    MainMapScene* map = enterMap();
    LayerBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(press(popup->buyButton(0)));
    frame();
    advance(0.8);
    const auto copy = committedSettings();
    popups_.clear();
    kept_.clear();
    restartOn(copy);
    store().setBool("complete_pet_4", true);
    EXPECT_EQ(SceneVilla::getStarCount(), 1);
    EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 1);
    LayerBuildSelect* next = openSelect(enterMap());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->offers(), (std::vector<int>{17, 18, 0}));
    EXPECT_EQ(next->progressLabel()->getString(), "1/19");
}

// Without a map to hand over to, the item stays bought (in its first style) and the popup still goes.
TEST_F(IslandPopupsTest, WithoutAMapTheBoughtItemStaysStored) {
    storeRecord(0, {});
    SceneVilla::setStarCount(3);
    LayerBuildSelect* popup = openSelect(scene());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(MainMapScene::instance, nullptr);
    ASSERT_TRUE(press(popup->buyButton(0)));
    advance(2.5);
    EXPECT_FALSE(popup->handedOver());
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 0);
}

TEST_F(IslandPopupsTest, TheRewardsAndTheNextIslandAreStoredAsThePopupOpens) {
    useMemoryDisk();
    store().setBool("complete_pet_4", true);
    storeRecord(0, range(0, 19));
    MainMapScene* map = enterMap();
    const int coins = ItemInventory::count(kItemCoins);
    const int boosters[] = {ItemInventory::count(kItemShuffle), ItemInventory::count(kItemRocket),
                            ItemInventory::count(kItemHint), ItemInventory::count(kItemPreLevel6)};
    LayerBuildReward* popup = openReward(map);
    ASSERT_NE(popup, nullptr);
    frame();
    const auto copy = committedSettings();
    popups_.clear();
    kept_.clear();
    // Killed before collect: nothing of it is lost.
    restartOn(copy);
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins + 5000);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), boosters[0] + 1);
    EXPECT_EQ(ItemInventory::count(kItemRocket), boosters[1] + 1);
    EXPECT_EQ(ItemInventory::count(kItemHint), boosters[2] + 1);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel6), boosters[3] + 1);
    for (GameItem booster : {kItemLightning, kItemPreLevel4, kItemPreLevel5})
        EXPECT_NEAR(ItemInventory::unlimitedSecondsLeft(booster), 30 * 60, 2) << booster;
    EXPECT_EQ(SceneBuildIsland::currentIsland(), 1);
}

// Collect is unavailable for 3 s; after it the icons jump off and the last landing (2.55 to 3 s after
// collect) fades into a new map, on the second island.
TEST_F(IslandPopupsTest, CollectWaitsThreeSecondsAndTheLastLandingRebuildsTheMap) {
    storeRecord(0, range(0, 19));
    MainMapScene* map = enterMap();
    LayerBuildReward* popup = openReward(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->advancedIsland());
    EXPECT_EQ(sounds("aad_bus_sock"), 1);
    advance(2.9);
    press(popup->collectButton());
    EXPECT_FALSE(popup->isClosing());
    advance(0.15);
    EXPECT_EQ(sounds("aad_act_boston"), 8);
    ASSERT_TRUE(press(popup->collectButton()));
    EXPECT_TRUE(popup->isClosing());
    for (int i = 0; i < LayerBuildReward::kRewardSlots; ++i) EXPECT_FALSE(popup->rewardSlot(i)->isVisible());
    advance(0.4);
    EXPECT_EQ(popup->getParent(), nullptr);
    advance(2.1);
    EXPECT_EQ(engine::Director::instance().getNextScene(), nullptr) << "no rebuild before the last landing";
    EXPECT_EQ(engine::Director::instance().getRunningScene(), map);
    advance(0.55);
    EXPECT_EQ(sounds("aad_ger_mrs"), 8);
    advance(0.7);
    auto* next = dynamic_cast<MainMapScene*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, map);
    EXPECT_EQ(SceneBuildIsland::currentIsland(), 1);
    // The new map's build button is the second island's: area 7, nothing built of 15.
    NodeBuildButton* button = next->buildButton();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->title()->getString().find('7'), std::string::npos) << button->title()->getString();
    EXPECT_EQ(button->progressLabel()->getString(), "0/15");
}

// A kill after the last confirm and before the reward popup left the first island complete and not
// moved on: the next map's view brings the popup, which grants the rewards once and moves on.
TEST_F(IslandPopupsTest, AFirstIslandCompleteWithoutItsRewardGetsItOnTheNextMap) {
    storeRecord(0, range(0, 19));
    const int coins = ItemInventory::count(kItemCoins);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildByName(SceneBuildIsland::kRewardName), nullptr);
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins);
    advance(4.5);
    EXPECT_NE(map->getChildByName(SceneBuildIsland::kRewardName), nullptr);
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins + 5000);
    EXPECT_EQ(SceneBuildIsland::currentIsland(), 1);
}

// The second island grants the same and leaves the record on it, without a rebuild.
TEST_F(IslandPopupsTest, TheSecondIslandsRewardKeepsTheIslandAndTheMap) {
    storeRecord(1, range(0, 19), range(0, 15));
    MainMapScene* map = enterMap();
    const int coins = ItemInventory::count(kItemCoins);
    LayerBuildReward* popup = openReward(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->advancedIsland());
    EXPECT_EQ(ItemInventory::count(kItemCoins), coins + 5000);
    advance(3.05);
    ASSERT_TRUE(press(popup->collectButton()));
    advance(4.0);
    EXPECT_EQ(engine::Director::instance().getRunningScene(), map);
    EXPECT_EQ(SceneBuildIsland::currentIsland(), 1);
    EXPECT_EQ(sounds("aad_ger_mrs"), 8);
}

}  // namespace
