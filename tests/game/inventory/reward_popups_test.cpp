// The three reward popups: their timed sequence, the items they show and fly, where the items fly, and
// that each shown item is credited exactly once: on landing, when the popup or its screen goes early, or
// at the next start after a kill.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/inventory/chest_reward_popup.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_reward_popup.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/reward_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::killAndRestart;
using tilecore::testing::LandingRecorder;
using tilecore::testing::timesPlayed;

namespace {

constexpr engine::Vec2 kDefault{-1000, -1000};

// The four rewards every case hands out, one more than any popup takes.
struct Handed {
    GameItem item;
    int count;
};
constexpr Handed kHanded[4] = {{kItemShuffle, 2}, {kItemRocket, 3}, {kItemHint, 4}, {kItemLightning, 5}};

enum class Member { Item, Chest, Positioned };

struct Kind {
    Member member;
    const char* name;
    int shown;
    int firstSlot;
    int cues;
};
constexpr Kind kKinds[] = {
    {Member::Item, "ItemRewardPopup", 1, 2, 1},
    {Member::Chest, "ChestRewardPopup", 2, 1, 3},
    {Member::Positioned, "PositionedRewardPopup", 3, 1, 3},
};

std::string nameOf(int id) { return getNameTableString(id); }

// Creates the member on parent and adds rewards as its creators do, all in one frame; positioned
// rewards take their targets from targets (the default when there are fewer).
RewardPopup* makePopup(Member member, engine::Node* parent, int rewards = 4,
                       const std::vector<engine::Vec2>& targets = {}) {
    RewardPopup* popup = nullptr;
    std::function<void(GameItem, int, int)> add;
    if (member == Member::Item) {
        ItemRewardPopup* p = ItemRewardPopup::create();
        popup = p;
        add = [p](GameItem item, int count, int) { p->addMessage(item, count); };
    } else if (member == Member::Chest) {
        ChestRewardPopup* p = ChestRewardPopup::create();
        popup = p;
        add = [p](GameItem item, int count, int) { p->addMessage(item, count); };
    } else {
        PositionedRewardPopup* p = PositionedRewardPopup::create();
        popup = p;
        add = [p, targets](GameItem item, int count, int i) {
            p->addMessage(item, count, i < static_cast<int>(targets.size()) ? targets[i] : kDefault);
        };
    }
    if (!popup) return nullptr;
    parent->addChild(popup);
    for (int i = 0; i < rewards; ++i) add(kHanded[i].item, kHanded[i].count, i);
    return popup;
}

std::vector<int> counts() {
    std::vector<int> c;
    for (const Handed& h : kHanded) c.push_back(ItemInventory::count(h.item));
    return c;
}

// The counts before, with the first shown rewards added.
std::vector<int> creditedOnce(std::vector<int> before, int shown) {
    for (int i = 0; i < shown; ++i) before[i] += kHanded[i].count;
    return before;
}

using RewardPopupsTest = EngineTest;

TEST_F(RewardPopupsTest, EachMemberRunsItsSequenceAndCreditsWhatItShowsWhenItLands) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        engine::AudioEngine::clear();
        engine::Node* screen = engine::Node::create();
        scene()->addChild(screen);
        const std::vector<int> before = counts();
        engine::Ref<RewardPopup> popup = makePopup(k.member, screen);
        ASSERT_TRUE(popup);
        EXPECT_STREQ(popup->typeName(), k.name);
        EXPECT_EQ(popup->getRewardCount(), 3) << "a fourth reward is ignored";
        EXPECT_EQ(popup->getReward(2).item, kHanded[2].item);
        // Claimed in the frame they are handed out, only those the popup shows.
        EXPECT_EQ(RewardJournal::pendingEntries(), k.shown);
        EXPECT_EQ(timesPlayed("aad_int_variable"), 1);
        EXPECT_EQ(popup->root()->getPositionY(), 0);

        // The popup takes no touch that closes it or credits anything.
        engine::Director::instance().tap({360, 640});
        advance(0.55);
        EXPECT_EQ(timesPlayed("aad_com_taste"), 1);
        advance(1.75);  // 2.3 s
        EXPECT_EQ(timesPlayed("aad_com_taste"), k.cues);
        EXPECT_EQ(popup->animatedTimeline()->getStartFrame(), 200);
        for (int i = 0; i < k.shown; ++i) EXPECT_TRUE(popup->slot(i)->getChildren().empty()) << "not shown yet";
        EXPECT_EQ(timesPlayed("aad_bre_nervous"), 0);

        advance(0.1);  // 2.4 s: shown, each reward in its own slot
        for (int i = 0; i < k.shown; ++i) {
            engine::Node* s = popup->slot(i);
            EXPECT_EQ(s->getName(), nameOf(792) + std::to_string(k.firstSlot + i));
            ASSERT_EQ(s->getChildren().size(), 1u) << "slot " << i;
        }
        EXPECT_EQ(timesPlayed("aad_bre_nervous"), 1);
        EXPECT_EQ(popup->timeline()->getStartFrame(), 30);
        EXPECT_EQ(counts(), before) << "nothing is credited while the popup shows it";

        advance(1.9);  // 4.3 s
        EXPECT_EQ(timesPlayed("aad_par_edge"), 0);
        advance(0.1);  // 4.4 s: the icons have left
        EXPECT_EQ(timesPlayed("aad_par_edge"), 1);
        EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
        EXPECT_EQ(screen->getChildren().size(), static_cast<std::size_t>(k.shown) + 1) << "the icons fly on the screen";
        EXPECT_EQ(counts(), before);

        advance(0.35);  // 4.75 s
        EXPECT_EQ(popup->getParent(), nullptr) << "the popup has removed itself";
        EXPECT_EQ(counts(), before) << "the icons are still on their way";
        EXPECT_EQ(RewardJournal::pendingEntries(), k.shown);

        advance(0.65);  // 5.4 s: landed
        EXPECT_EQ(counts(), creditedOnce(before, k.shown));
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_TRUE(screen->getChildren().empty());
        advance(2);
        EXPECT_EQ(counts(), creditedOnce(before, k.shown)) << "once";
        screen->removeFromParent();
    }
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Warning)) << "every animation and range is there";
}

TEST_F(RewardPopupsTest, TheItemPopupFliesWhereItsItemGoesUnlessItsCreatorSaysWhere) {
    struct Case {
        GameItem item;
        bool tall;
        engine::Vec2 given;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {kItemCoins, false, {-1, -1}, {50, 1230}},
        {kItemCoins, true, {-1, -1}, {50, 1390}},
        {kItemDreamDashDice, false, {-1, -1}, {600, 170}},
        {kItemDreamDashDice, true, {-1, -1}, {600, 170}},
        {kItemThousandsDisplay, false, {-1, -1}, {552, 1212.59f}},
        {kItemThousandsDisplay, true, {-1, -1}, {552, 1372.59f}},
        {kItemCoins, false, {300, 420}, {300, 420}},
        {kItemShuffle, true, {-1, 420}, {-1, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + (c.tall ? " tall" : ""));
        setTallScreen(c.tall ? 1 : 0);
        LandingRecorder landed(scene());
        ItemRewardPopup* popup = ItemRewardPopup::create();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->target, engine::Vec2(-1, -1));
        scene()->addChild(popup);
        popup->addMessage(c.item, 1200);
        if (c.given != engine::Vec2(-1, -1)) popup->target = c.given;
        EXPECT_EQ(popup->root()->getPositionY(), c.tall ? 80 : 0);
        advance(4.4);
        EXPECT_EQ(popup->target, c.expected) << "worked out at the fly-out and stored back";
        advance(1.1);
        // The inventory posts no change for the dice and the display-only item.
        if (c.item == kItemCoins || c.item == kItemShuffle) {
            ASSERT_EQ(landed.landings.size(), 1u);
            EXPECT_EQ(landed.landings[0], c.expected);
        }
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        scene()->removeAllChildren();
    }
}

TEST_F(RewardPopupsTest, TheOtherMembersFlyToTheMapsCoinCounterUnlessGivenATarget) {
    LevelStore::setCurrentLevel(7);
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "normal");
        setTallScreen(tall ? 1 : 0);
        engine::Ref<MainMapScene> map = MainMapScene::create();
        ASSERT_TRUE(map);
        engine::Director::instance().runWithScene(map.get());
        advance(0.6);
        engine::Node* counter = map->iconNode(MainMapScene::kCoinCounterId);
        ASSERT_NE(counter, nullptr);
        // The counter's point (-84, 0), which on a tall screen is raised with the map's groups.
        const engine::Vec2 expected = counter->getPosition() + engine::Vec2(-84, tall ? 160.0f : 0.0f);
        EXPECT_EQ(map->convertToNodeSpace(counter->convertToWorldSpace({-84, 0})), expected);

        LandingRecorder landed(map.get());
        makePopup(Member::Chest, map.get(), 2);
        advance(5.5);
        EXPECT_EQ(landed.landings, (std::vector<engine::Vec2>{expected, expected}));

        landed.landings.clear();
        makePopup(Member::Positioned, map.get(), 3, {{-1000, 300}, {100, 200}, kDefault});
        advance(5.5);
        EXPECT_EQ(landed.landings, (std::vector<engine::Vec2>{expected, {100, 200}, expected}))
            << "a target replaces the counter only when neither coordinate is -1000";
        engine::Director::instance().reset();
    }

    // Not on the map: to the counter shown last.
    setTallScreen(0);
    CoinWallet::endPos = {640, 1200};
    engine::Node* screen = engine::Node::create();
    screen->setPosition({20, 30});
    scene()->addChild(screen);
    LandingRecorder landed(screen);
    makePopup(Member::Chest, screen, 2);
    advance(5.5);
    EXPECT_EQ(landed.landings, (std::vector<engine::Vec2>{{620, 1170}, {620, 1170}}));
}

// A popup removed before its fly-out, alone or with its screen, still credits each shown reward, once.
TEST_F(RewardPopupsTest, APopupOrScreenGoneEarlyCreditsEachShownRewardOnce) {
    struct Case {
        double at;
        bool screenGoes;  // else the popup alone is removed
    };
    const Case cases[] = {{0, false}, {1.0, false}, {3.0, false}, {3.0, true}, {4.8, true}};
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(c.at) + (c.screenGoes ? " screen" : ""));
            engine::Node* screen = engine::Node::create();
            scene()->addChild(screen);
            const std::vector<int> before = counts();
            RewardPopup* popup = makePopup(k.member, screen);
            ASSERT_NE(popup, nullptr);
            if (c.at > 0) advance(c.at);
            EXPECT_EQ(counts(), before);
            if (c.screenGoes)
                screen->removeFromParent();
            else
                popup->removeFromParent();
            frame();
            EXPECT_EQ(counts(), creditedOnce(before, k.shown)) << "credited when it goes";
            EXPECT_EQ(RewardJournal::pendingEntries(), 0);
            advance(3);
            EXPECT_EQ(counts(), creditedOnce(before, k.shown)) << "and only then";
            if (!c.screenGoes) screen->removeFromParent();
        }
    }
}

// A kill at any moment of the sequence: the next start credits what the popup had not credited yet,
// so every shown reward arrives once.
TEST_F(RewardPopupsTest, AKillAtAnyMomentCreditsEachShownRewardOnceAtTheNextStart) {
    const double moments[] = {0, 3.0, 4.5, 4.9, 5.6};
    int run = 0;
    for (const Kind& k : kKinds) {
        for (const double at : moments) {
            SCOPED_TRACE(std::string(k.name) + " killed at " + std::to_string(at));
            const std::string path = (assetFolder() / ("kill" + std::to_string(run++) + ".db")).string();
            ASSERT_TRUE(engine::SettingsStore::instance().openDatabase(path));
            const std::vector<int> before = counts();
            ASSERT_NE(makePopup(k.member, scene()), nullptr);
            frame();
            if (at > 0) advance(at);
            const int pending = RewardJournal::pendingEntries();
            EXPECT_EQ(pending, at < 5.35 ? k.shown : 0);
            EXPECT_EQ(killAndRestart(path), pending);
            EXPECT_EQ(counts(), creditedOnce(before, k.shown));
            EXPECT_EQ(RewardJournal::pendingEntries(), 0);
            engine::SettingsStore::instance().useMemory();
        }
    }
}

}  // namespace
