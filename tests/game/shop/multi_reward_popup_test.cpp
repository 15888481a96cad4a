// The reward popup of the season pass and the monthly collection: where its icons stand, that the items
// are credited when the last icon lands and not before, and that each count is credited exactly once
// however the popup ends (landed, removed early, killed mid-flight, never made).
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/layout.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "game/shop/multi_reward_popup.h"
#include "tests/game/inventory/reward_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::timesPlayed;

namespace {

using Rewards = std::vector<std::pair<GameItem, int>>;

// The last landing for the items 3 x2 and coins 1000: 2.0 + 0.1 (n - 1) s after show, n = 2.
constexpr double kLastLanding = 2.1;
constexpr double kMargin = 0.05;

struct Balances {
    int lightning;
    int coins;
    bool operator==(const Balances&) const = default;
};
Balances balances() { return {ItemInventory::count(kItemLightning), CoinWallet::balance()}; }

// What the season pass's redraw saw: how often it ran, on which node, and where the last copy was.
struct Redraws {
    int times = 0;
    engine::Node* node = nullptr;
    MultiRewardPopup* popup = nullptr;
    engine::Vec2 lastCopyAt;
};
Redraws redraws;

void recordRedraw(engine::Node* pass) {
    ++redraws.times;
    redraws.node = pass;
    if (redraws.popup && !redraws.popup->flyingCopies().empty())
        redraws.lastCopyAt = redraws.popup->flyingCopies().back()->getPosition();
}

class MultiRewardPopupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = refreshSeasonPass;
        refreshSeasonPass = &recordRedraw;
        redraws = {};
    }
    void TearDown() override {
        refreshSeasonPass = saved_;
        EngineTest::TearDown();
    }

private:
    void (*saved_)(engine::Node*) = nullptr;
};

TEST_F(MultiRewardPopupTest, IconsStandInOneOrTwoCentredRows) {
    struct Case {
        int n;
        std::vector<engine::Vec2> at;
    };
    const Case cases[] = {
        {1, {{0, -65}}},
        {2, {{-60, -65}, {60, -65}}},
        {7, {{-300, -30}, {-180, -30}, {-60, -30}, {60, -30}, {180, -30}, {300, -30}, {0, -100}}},
        {8, {{-300, -30}, {-180, -30}, {-60, -30}, {60, -30}, {180, -30}, {300, -30}, {-60, -100}, {60, -100}}},
    };
    // Items with icons of their own, added in reverse: the icons still go in ascending item order.
    const GameItem items[] = {kItemShuffle, kItemRocket,     kItemHint,         kItemLightning,
                              kItemPreLevel4, kItemPreLevel5, kItemPreLevel6, kItemCoins};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        MultiRewardPopup* popup = MultiRewardPopup::create();
        ASSERT_NE(popup, nullptr);
        scene()->addChild(popup, 3);
        for (int k = c.n - 1; k >= 0; --k) popup->addReward(items[k], k + 1);
        popup->show();
        ASSERT_EQ(popup->icons().size(), static_cast<std::size_t>(c.n));
        ASSERT_EQ(popup->flyingCopies().size(), static_cast<std::size_t>(c.n));
        for (int k = 0; k < c.n; ++k) {
            engine::Node* icon = popup->icons()[static_cast<std::size_t>(k)];
            EXPECT_EQ(MultiRewardPopup::iconPosition(k, c.n), c.at[static_cast<std::size_t>(k)]) << k;
            EXPECT_EQ(icon->getPosition(), c.at[static_cast<std::size_t>(k)]) << k;
            EXPECT_EQ(icon->getParent(), popup->itemsContainer());
            EXPECT_EQ(icon->getName(), "item");
            EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
            const engine::Node* copy = popup->flyingCopies()[static_cast<std::size_t>(k)].get();
            EXPECT_EQ(copy->getParent(), scene());
            EXPECT_FALSE(copy->isVisible()) << "hidden until its flight starts";
        }
        popup->removeFromParent();
        scene()->removeAllChildren();
        frame();
    }
}

// Items 3 x2 and coins 1000 are credited when the last icon lands, 2.1 s after show; then the popup
// closes and the open season pass is redrawn.
TEST_F(MultiRewardPopupTest, TheItemsAreCreditedAsTheLastIconLands) {
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "normal");
        setTallScreen(tall ? 1 : 0);
        // The title is a picture in English, a label in the other languages.
        selectLanguage(tall ? 3 : 0);
        engine::AudioEngine::clear();
        redraws = {};
        engine::Node* pass = engine::Node::create();
        scene()->addChild(pass, 2, getNameTableString(MultiRewardPopup::kSeasonPassNameId));
        const Balances before = balances();

        MultiRewardPopup* popup = showMultiReward(scene(), 3, {{kItemCoins, 1000}, {kItemLightning, 1}, {kItemLightning, 1}});
        ASSERT_NE(popup, nullptr);
        // Held, so that its removal can be checked after the scene lets it go.
        const engine::Ref<MultiRewardPopup> held(popup);
        redraws.popup = popup;
        EXPECT_EQ(popup->getParent(), scene());
        EXPECT_EQ(popup->getLocalZOrder(), 3);
        EXPECT_EQ(popup->count(kItemLightning), 2);
        EXPECT_EQ(popup->count(kItemCoins), 1000);
        EXPECT_EQ(RewardJournal::pendingEntries(), 3) << "claimed in the frame of the claim";
        EXPECT_EQ(popup->icons().size(), 2u);
        EXPECT_EQ(popup->root()->getPositionY(), tall ? 80 : 0);
        EXPECT_EQ(timesPlayed("aad_stu_plural"), 1);
        EXPECT_EQ(timesPlayed("aad_int_variable"), 0);
        EXPECT_EQ(popup->timeline()->getEndFrame(), 20);
        const bool english = !tall;
        engine::Node* title = popup->itemsContainer()->getChildByName(getNameTableString(8));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getChildByName("Image")->isVisible(), english);
        EXPECT_EQ(title->getChildByName("Text")->isVisible(), !english);

        advance(1.0 + kMargin);
        EXPECT_TRUE(popup->flyingCopies()[0]->isVisible()) << "the first icon is on its way";
        EXPECT_EQ(timesPlayed("aad_par_edge"), 1);
        advance(kLastLanding - kMargin - (1.0 + kMargin));
        EXPECT_EQ(timesPlayed("aad_par_edge"), 2);
        EXPECT_EQ(balances(), before) << "just before the last landing";
        EXPECT_EQ(redraws.times, 0);

        advance(2 * kMargin);
        EXPECT_EQ(balances(), (Balances{before.lightning + 2, before.coins + 1000})) << "just after it";
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(redraws.times, 1);
        EXPECT_EQ(redraws.node, pass);
        EXPECT_EQ(redraws.lastCopyAt, tall ? engine::Vec2(50, 1335) : engine::Vec2(50, 1175));
        EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
        EXPECT_EQ(popup->getParent(), scene()) << "closing";

        advance(0.3333);
        EXPECT_EQ(popup->getParent(), nullptr) << "removed after 0.3333 s";
        advance(2);
        EXPECT_EQ(balances(), (Balances{before.lightning + 2, before.coins + 1000})) << "once";
        EXPECT_EQ(redraws.times, 1);
        scene()->removeAllChildren();
        frame();
    }
}

TEST_F(MultiRewardPopupTest, ThePercentBundleAddsToEachOfItsFourItems) {
    const GameItem parts[] = {kItemWinCoinsPercent, kItemLivesSpeedUpPercent, kItemLevelChestDiscount,
                              kItemStarChestDiscount};
    ASSERT_NE(showMultiReward(scene(), 0, {{kItemPercentBundle, 5}}), nullptr);
    advance(2.0 - kMargin);
    for (GameItem part : parts) EXPECT_EQ(ItemInventory::count(part), 0) << part;
    advance(2 * kMargin);
    for (GameItem part : parts) EXPECT_EQ(ItemInventory::count(part), 5) << part;
}

// Removed before the last landing, alone or with its screen: each count is credited once, when it goes.
TEST_F(MultiRewardPopupTest, APopupGoneEarlyCreditsOnce) {
    struct Case {
        double at;
        bool screenGoes;
    };
    const Case cases[] = {{0, false}, {1.5, false}, {2.05, false}, {1.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + (c.screenGoes ? " with its screen" : ""));
        engine::Node* screen = engine::Node::create();
        scene()->addChild(screen);
        const Balances before = balances();
        MultiRewardPopup* popup = showMultiReward(screen, 3, {{kItemLightning, 2}, {kItemCoins, 1000}});
        ASSERT_NE(popup, nullptr);
        if (c.at > 0) advance(c.at);
        EXPECT_EQ(balances(), before);
        if (c.screenGoes)
            screen->removeFromParent();
        else
            popup->removeFromParent();
        frame();
        const Balances credited{before.lightning + 2, before.coins + 1000};
        EXPECT_EQ(balances(), credited);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        advance(3);
        EXPECT_EQ(balances(), credited) << "the icons still in the air credit nothing more";
        EXPECT_EQ(redraws.times, 0);
        scene()->removeAllChildren();
        frame();
    }
}

TEST_F(MultiRewardPopupTest, ALastIconTakenAwayInFlightStillEndsThePopup) {
    const Balances before = balances();
    MultiRewardPopup* popup = showMultiReward(scene(), 3, {{kItemLightning, 2}, {kItemCoins, 1000}});
    ASSERT_NE(popup, nullptr);
    // Held, so that its removal can be checked after the scene lets it go.
    const engine::Ref<MultiRewardPopup> held(popup);
    advance(1.5);
    popup->flyingCopies().back()->removeFromParent();
    advance(kLastLanding + 0.45 - 1.5);
    EXPECT_EQ(balances(), before);
    advance(0.1);
    EXPECT_EQ(balances(), (Balances{before.lightning + 2, before.coins + 1000}));
    EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
    advance(0.4);
    EXPECT_EQ(popup->getParent(), nullptr) << "closed";
}

TEST_F(MultiRewardPopupTest, AKillDuringTheFlightCreditsOnceAtTheNextStart) {
    useMemoryDisk();
    const Balances before = balances();
    ASSERT_NE(showMultiReward(scene(), 3, {{kItemLightning, 2}, {kItemCoins, 1000}}), nullptr);
    advance(1.5);
    EXPECT_EQ(balances(), before);
    restartOn(committedSettings());
    EXPECT_EQ(balances(), before) << "nothing was credited before the kill";
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 2);
    EXPECT_EQ(balances(), (Balances{before.lightning + 2, before.coins + 1000}));
    frame();
    restartOn(committedSettings());
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    EXPECT_EQ(balances(), (Balances{before.lightning + 2, before.coins + 1000})) << "once";
}

// Without a screen, or with nothing worth showing: no popup; what there is is credited at once.
TEST_F(MultiRewardPopupTest, NoScreenCreditsAtOnceAndNothingShowsNothing) {
    const Balances before = balances();
    const int rockets = ItemInventory::count(kItemRocket);
    const int hints = ItemInventory::count(kItemHint);
    EXPECT_EQ(showMultiReward(nullptr, 3, {{kItemLightning, 2}, {kItemCoins, 1000}, {kItemRocket, 0}}), nullptr);
    EXPECT_EQ(balances(), (Balances{before.lightning + 2, before.coins + 1000}));
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_TRUE(engine::Log::contains("credited at once", engine::LogLevel::Warning));

    const std::size_t children = scene()->getChildren().size();
    EXPECT_EQ(showMultiReward(scene(), 3, {{kItemRocket, 0}, {kItemHint, -4}}), nullptr);
    EXPECT_EQ(showMultiReward(scene(), 3, {}), nullptr);
    EXPECT_EQ(scene()->getChildren().size(), children) << "nothing added";
    EXPECT_EQ(ItemInventory::count(kItemHint), hints);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);

    // A caller that shows an empty popup gets it removed, not left on screen without a way out.
    MultiRewardPopup* empty = MultiRewardPopup::create();
    ASSERT_NE(empty, nullptr);
    const engine::Ref<MultiRewardPopup> held(empty);
    scene()->addChild(empty);
    empty->addReward(kItemRocket, 0);
    EXPECT_FALSE(empty->hasRewards());
    empty->show();
    EXPECT_EQ(empty->getParent(), nullptr);
}

}  // namespace
