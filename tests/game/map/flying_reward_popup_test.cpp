// The quest's reward popup: its texts, the places of its rewards, and the close that flies them to the
// coin counter and credits each once, when it lands or when the popup goes first.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/flying_reward_popup.h"
#include "game/map/main_map_scene.h"
#include "game/map/quest_icon.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

using tilecore::testing::PostCounter;

std::string nameOf(int id) { return getNameTableString(id); }

int timesPlayed(const std::string& cue) {
    // The list is kept in a variable so that begin and end come from the same one. It also holds
    // earlier plays, which is why most callers compare with a count taken before.
    const auto files = playedFiles();
    std::string file = "light/";
    file += cue;
    file += ".ogg";
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

class FlyingRewardPopupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(7);
    }
    // A map that takes touches, with the popup on it as the quest icon puts it there.
    FlyingRewardPopup* popupOnMap() {
        // The fixture keeps its own reference to the map, so the tests can read it at any point
        // and dropScenes() decides when it goes.
        map_ = MainMapScene::create();
        if (!map_) return nullptr;
        engine::Director::instance().runWithScene(map_.get());
        advance(0.6);
        FlyingRewardPopup* popup = FlyingRewardPopup::create();
        // The popup goes on the map under the name the quest icon uses; the close test looks it up
        // by that name to see that it has left.
        if (popup) map_->addChild(popup, 1, nameOf(QuestIcon::kRewardPopupNameId));
        return popup;
    }
    // Gives up the fixture's reference, then the director's, then empties the pool of objects
    // awaiting release. After that neither holds the map, and the popup goes with it, so the tests
    // can read what was credited on the way out.
    void dropScenes() {
        map_.reset();
        engine::Director::instance().reset();
        engine::ReleasePool::instance().drain();
    }
    static bool press(engine::Widget* button) { return engine::Director::instance().tap(button->worldPosition()); }

    // Owns the map for the length of a test. The popup returned by popupOnMap() is a plain pointer
    // and is good only while something else, normally the map, holds it.
    engine::Ref<MainMapScene> map_;
};

TEST_F(FlyingRewardPopupTest, ItOpensHiddenWithTheTitleOfTheLanguage) {
    // Language 0 shows the title as an image and language 3 shows it as text, so exactly one of
    // the two is visible in each turn. The text is filled in both cases.
    for (const int language : {0, 3}) {
        SCOPED_TRACE(language);
        selectLanguage(language);
        const int opened = timesPlayed("aad_int_variable");
        FlyingRewardPopup* popup = FlyingRewardPopup::create();
        ASSERT_NE(popup, nullptr);
        scene()->addChild(popup);
        EXPECT_EQ(timesPlayed("aad_int_variable"), opened + 1);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->rewardCount(), 0);
        engine::Node* panel = popup->root()->getChildByName(nameOf(FlyingRewardPopup::kPanelId));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(popup->root()->getChildByName(nameOf(FlyingRewardPopup::kTitleImageId))->isVisible(), language == 0);
        auto* title = panel->getChildByName<engine::Text>(nameOf(FlyingRewardPopup::kTitleTextId));
        EXPECT_EQ(title->isVisible(), language != 0);
        EXPECT_EQ(title->getString(), getStringById(20));
        EXPECT_EQ(panel->getChildByName<engine::Text>(nameOf(FlyingRewardPopup::kRewardTextId))->getString(),
                  getStringById(21));
        EXPECT_EQ(popup->closeButton()->getTag(), 0);
        // The dim layer under the popup.
        engine::Node* background = popup->root()->getChildByName(nameOf(1));
        ASSERT_EQ(background->getChildrenCount(), 1u);
        auto* dim = dynamic_cast<engine::LayerColor*>(background->getChildren()[0]);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getColor4B().a, 200);
        EXPECT_EQ(dim->getContentSize(), background->getContentSize());
        // Takes the popup off the scene so that the next language starts without it.
        popup->removeFromParent();
    }
}

TEST_F(FlyingRewardPopupTest, RewardsStandInARowAcrossTheScreen) {
    struct Case {
        int n;
        // The row is centred on x = 360 with 150 between neighbours, so four rewards start at 360
        // - 225 = 135. Two rewards are the exception: they stand 200 apart, at 260 and 460.
        std::vector<float> xs;
    } cases[] = {{1, {360}}, {2, {260, 460}}, {3, {210, 360, 510}}, {4, {135, 285, 435, 585}}, {5, {60, 210, 360, 510, 660}}};
    for (const bool tall : {false, true}) {
        setTallScreen(tall ? 1 : 0);
        for (const Case& c : cases) {
            for (int i = 0; i < c.n; ++i) {
                // The place depends on the index, the count and the screen's shape, so it can be
                // asked for without a popup. A tall screen raises the row by 80.
                const engine::Vec2 p = FlyingRewardPopup::rewardPosition(i, c.n);
                EXPECT_FLOAT_EQ(p.x, c.xs[static_cast<std::size_t>(i)]) << c.n << " " << i;
                EXPECT_FLOAT_EQ(p.y, tall ? 690.0f : 610.0f);
            }
        }
    }
}

TEST_F(FlyingRewardPopupTest, EachRewardIsJournaledWhenAddedAndMovesToItsPlaceWhenShown) {
    FlyingRewardPopup* popup = FlyingRewardPopup::create();
    ASSERT_NE(popup, nullptr);
    scene()->addChild(popup);
    const std::vector<std::pair<int, int>> rewards = {{kItemCoins, 2000}, {kItemHint, 1}, {kItemUnlimitedPreLevel5, 10}};
    for (const auto& r : rewards) popup->addReward(r.first, r.second, {300, 1000});
    ASSERT_EQ(popup->rewardCount(), 3);
    // The journal has its entries before show() is called, so a popup that goes away early still
    // leaves a record of what is owed.
    EXPECT_EQ(RewardJournal::pendingEntries(), 3) << "claimed as they are added";
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(popup->rewardIcon(i), nullptr);
        EXPECT_EQ(popup->rewardIcon(i)->getName(), QuestIcon::kRewardIconName);
        EXPECT_EQ(popup->rewardIcon(i)->getPosition(), engine::Vec2(300, 1000));
        EXPECT_EQ(popup->rewardItem(i), rewards[static_cast<std::size_t>(i)].first);
    }
    EXPECT_FALSE(popup->isVisible());
    popup->show();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->timeline()->getEndFrame(), 50);
    EXPECT_EQ(timesPlayed("aad_par_edge"), 3);
    advance(1.05);
    for (int i = 0; i < 3; ++i) {
        // The comparison is exact, so the move has to be over and to end on the place itself: x =
        // 210, 360 and 510 for three rewards.
        EXPECT_EQ(popup->rewardIcon(i)->getPosition(), FlyingRewardPopup::rewardPosition(i, 3));
        EXPECT_FLOAT_EQ(popup->rewardIcon(i)->getScale(), 1.2f);
    }
}

// The close flies the coins of every reward in one burst from the screen's centre and every other item
// from its place, to the point left of the coin counter; each is credited as it lands, once.
TEST_F(FlyingRewardPopupTest, TheCloseFliesTheRewardsToTheCoinCounterAndCreditsThemOnLanding) {
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall ? 1 : 0);
        FlyingRewardPopup* popup = popupOnMap();
        ASSERT_NE(popup, nullptr);
        const int gold = CoinWallet::balance();
        const int hints = ItemInventory::count(kItemHint);
        // Two coin rewards stand around a hint to show that coins are gathered across the list:
        // 2000 + 4000 fly as one burst of 6000, while the hint flies alone.
        for (const auto& r : std::vector<std::pair<int, int>>{{kItemCoins, 2000}, {kItemHint, 2}, {kItemCoins, 4000}})
            popup->addReward(r.first, r.second, {360, 1100});
        popup->show();
        // Set by hand here; the checks of hasReward() below expect it to hold during the flight
        // and to be cleared on landing.
        QuestIcon::willReward = true;
        advance(1.1);
        PostCounter checks("check_show_layer");
        // A copy of the map's children before the close. Whatever is on the map afterwards and not
        // in this list was added by the close.
        const std::vector<engine::Node*> before = map_->getChildren();
        const int bursts = timesPlayed("aad_sol_cladssify");
        const int ghosts = timesPlayed("aad_abs_ghost");
        ASSERT_TRUE(press(popup->closeButton()));
        EXPECT_TRUE(popup->isClosing());
        EXPECT_FALSE(popup->closeButton()->isEnabled());
        EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), ghosts + 1);
        EXPECT_EQ(timesPlayed("aad_sol_cladssify"), bursts + 1) << "one burst for the coins of both rewards";
        // The button is already disabled, so this second press must start neither another closing
        // nor another burst.
        press(popup->closeButton());
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), ghosts + 1) << "the close acts once";
        EXPECT_EQ(timesPlayed("aad_sol_cladssify"), bursts + 1);

        // The hint's icon flies on the map to the counter's left.
        engine::Ref<engine::Node> flight;
        // Among the new children the scale of 0.6 picks out the hint's icon. It is held by a
        // reference because its position is read after it has left the map.
        for (engine::Node* child : map_->getChildren())
            if (std::find(before.begin(), before.end(), child) == before.end() && child->getScale() == 0.6f) flight = child;
        ASSERT_TRUE(flight);
        const engine::Vec2 counter = map_->iconNode(FlyingRewardPopup::kCoinCounterId)->getPosition();
        // The landing point is 84 left of the counter, and 160 higher on a tall screen.
        const engine::Vec2 target = counter + engine::Vec2(-84, tall ? 160.0f : 0.0f);
        // This step and the 0.1 s one below bracket the landing: nothing is credited at 0.95 s,
        // and all that belongs to it is done by 1.05 s.
        advance(0.95);
        EXPECT_NE(flight->getParent(), nullptr);
        EXPECT_EQ(ItemInventory::count(kItemHint), hints) << "not landed yet";
        EXPECT_TRUE(QuestIcon::hasReward());
        EXPECT_EQ(checks.count, 0);
        advance(0.1);
        EXPECT_EQ(flight->getParent(), nullptr) << "landed and gone";
        EXPECT_LT(std::hypot(flight->getPositionX() - target.x, flight->getPositionY() - target.y), 0.01f);
        EXPECT_EQ(ItemInventory::count(kItemHint), hints + 2);
        EXPECT_FALSE(QuestIcon::hasReward());
        EXPECT_EQ(checks.count, 1);
        EXPECT_EQ(map_->getChildByName(nameOf(QuestIcon::kRewardPopupNameId)), nullptr);
        // The popup is already gone while its coins are still on their way, so their credit must
        // not depend on it. The balance is read 0.95 + 0.1 + 1.5 = 2.55 s after the press.
        advance(1.5);
        EXPECT_EQ(CoinWallet::balance(), gold + 6000);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        // Two more seconds give a repeated credit or a repeated check the time to show up.
        advance(2.0);
        EXPECT_EQ(CoinWallet::balance(), gold + 6000) << "once";
        EXPECT_EQ(ItemInventory::count(kItemHint), hints + 2);
        EXPECT_EQ(checks.count, 1);
        dropScenes();
    }
}

TEST_F(FlyingRewardPopupTest, RewardsOfAPopupThatGoesFirstAreCreditedOnce) {
    struct Case {
        const char* what;
        // At 0.4 s nothing has landed; at 1.7 s the rockets and a part of the coins have. The last
        // case therefore checks that only the remainder is added.
        double closeAfter;  // seconds after the close that the map goes; below 0: never closed
    } cases[] = {{"never closed", -1}, {"flying", 0.4}, {"coins landing", 1.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyingRewardPopup* popup = popupOnMap();
        ASSERT_NE(popup, nullptr);
        const int gold = CoinWallet::balance();
        const int rockets = ItemInventory::count(kItemRocket);
        popup->addReward(kItemCoins, 4000, {360, 1100});
        popup->addReward(kItemRocket, 3, {360, 1100});
        popup->show();
        advance(1.1);
        if (c.closeAfter >= 0) {
            ASSERT_TRUE(press(popup->closeButton()));
            advance(c.closeAfter);
        }
        // Some coins must still be owed here, or the drop below would have nothing to credit and
        // the test would prove nothing.
        EXPECT_LT(CoinWallet::balance(), gold + 4000);
        EXPECT_EQ(CoinWallet::balance() > gold, c.closeAfter > 1.5) << "the first coins land after 1.5 s";
        dropScenes();
        EXPECT_EQ(CoinWallet::balance(), gold + 4000);
        EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 3);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        // With the entries settled, a start of the game finds nothing to pay; an entry left behind
        // would be credited a second time there.
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    }
}

}  // namespace
