// The chest opening popup: the chest arrives by its type, the first press opens it and brings the three
// rewards out, the second takes them and closes it; the rewards come from the chest's table and are
// paid exactly once from the frame the popup is made, whatever ends it.
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layout.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_chest_open.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/reward_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::killAndRestart;
using tilecore::testing::timesPlayed;

namespace {

using tilecore::testing::PostCounter;

std::string nameOf(int id) { return getNameTableString(id); }

// Where the flying coins are each time coins are credited.
class CoinLandings {
public:
    // The observer is registered under this object's address and its callback uses that address,
    // so the destructor has to unregister it and copying is ruled out.
    explicit CoinLandings(engine::Node* screen) : screen_(screen) {
        engine::NotificationCenter::instance().addObserver(this, "gold_count_change", [this](engine::Object*) {
            // Notes all coins on the screen at each credit, those still in flight included, so the
            // list proves that some coin was at a point but not which coin was paid.
            for (engine::Node* child : screen_->getChildren())
                if (child->getName() == "flyingCoin") at.push_back(child->getPosition());
        });
    }
    ~CoinLandings() { engine::NotificationCenter::instance().removeAllObservers(this); }
    CoinLandings(const CoinLandings&) = delete;
    CoinLandings& operator=(const CoinLandings&) = delete;
    bool landedAt(engine::Vec2 p) const {
        for (const engine::Vec2& a : at)
            if (std::fabs(a.x - p.x) < 0.01f && std::fabs(a.y - p.y) < 0.01f) return true;
        return false;
    }
    std::vector<engine::Vec2> at;

private:
    // Not owned: the screen has to stay alive as long as coins can still be credited.
    engine::Node* screen_;
};

class ChestOpenTest : public EngineTest {
protected:
    // The popup as a chest's tap makes it: created, given its type and added, in one frame.
    LayerChestOpen* open(int type, engine::Node* parent = nullptr) {
        LayerChestOpen* popup = LayerChestOpen::create();
        if (!popup) return nullptr;
        popup->setType(type);
        (parent ? parent : scene())->addChild(popup, 0, LayerChestOpen::kNodeName);
        return popup;
    }
    // Goes through the director as a tap at the button's place instead of calling a handler, so a
    // press on a hidden button can be tried and must have no effect.
    static bool press(LayerChestOpen* popup) {
        return engine::Director::instance().tap(popup->button()->worldPosition());
    }
    // Opened and its rewards out, ready for the second press.
    LayerChestOpen* opened(int type = 0, engine::Node* parent = nullptr) {
        LayerChestOpen* popup = open(type, parent);
        if (!popup) return nullptr;
        // The button shows between 1.35 s and 1.45 s after the popup is added, and returns between
        // 2.4 s and 2.5 s after the first press. Both waits end just past those moments, as an
        // earlier press would be ignored.
        advance(1.5);
        press(popup);
        advance(2.5);
        return popup;
    }
    // Slot 1 holds the booster; slots 0 and 2 hold coins.
    static int booster(const LayerChestOpen* popup) { return popup->reward(1).item; }
    static int countOf(int item) { return ItemInventory::count(static_cast<GameItem>(item)); }
};

TEST_F(ChestOpenTest, TheChestArrivesByItsTypeAndTheButtonShowsAfterIt) {
    struct Case {
        int type;
        const char* skeleton;
        bool tall;
    };
    // Type 0 gets the blue chest; 1 and 7 both get the purple one. The tall flag is set apart from
    // the type, since it affects the position of the popup's first child and not the choice of
    // chest.
    const Case cases[] = {
        {0, LayerChestOpen::kBlueSkeleton, false},
        {1, LayerChestOpen::kPurpleSkeleton, true},
        {7, LayerChestOpen::kPurpleSkeleton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Sounds are counted from zero for each chest, or the second case would also count those
        // of the first.
        engine::AudioEngine::clear();
        setTallScreen(c.tall ? 1 : 0);
        engine::Ref<LayerChestOpen> popup = open(c.type);
        ASSERT_TRUE(popup);
        engine::SkeletonAnimation* chest = popup->chest();
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->getSkeletonFile(), c.skeleton);
        EXPECT_EQ(chest->getParent()->getName(), nameOf(142));
        EXPECT_FLOAT_EQ(chest->getSkeletonScale(), 0.6f);
        EXPECT_EQ(chest->getCurrentAnimationName(), "init");
        EXPECT_FALSE(popup->button()->isVisible());
        EXPECT_EQ(popup->button()->getTitleRenderer()->getString(), getStringById(35));
        EXPECT_EQ(popup->getChildren().front()->getPositionY(), c.tall ? 80 : 0);
        // The three rewards wait in their slots, small icons with their amounts.
        for (int i = 0; i < LayerChestOpen::kSlots; ++i) {
            engine::Node* slot = popup->slot(i);
            EXPECT_EQ(slot->getName(), nameOf(935) + std::to_string(i + 1));
            engine::Node* holder = engine::Layout::child(slot, nameOf(936));
            ASSERT_EQ(holder->getChildren().size(), 1u);
            engine::Node* icon = holder->getChildren()[0];
            EXPECT_EQ(icon->getPosition(), engine::Vec2(45, 80));
            EXPECT_FLOAT_EQ(icon->getScale(), 0.6f);
            EXPECT_EQ(engine::Layout::child<engine::Text>(icon, "Text")->getString(),
                      ItemInventory::amountText(popup->reward(i).item, popup->reward(i).count));
        }

        // The hidden button takes no press.
        press(popup.get());
        // 0.45 s and then 0.55 s enclose the moment the arrival sound starts. The early press must
        // not have brought it forward.
        advance(0.45);
        EXPECT_EQ(timesPlayed("aad_und_give"), 0);
        advance(0.1);
        EXPECT_EQ(timesPlayed("aad_und_give"), 1);
        EXPECT_EQ(chest->getCurrentAnimationName(), "whereabouts");
        advance(0.8);  // 1.35 s
        EXPECT_FALSE(popup->button()->isVisible());
        press(popup.get());
        EXPECT_FALSE(popup->isOpened());
        advance(0.1);
        EXPECT_TRUE(popup->button()->isVisible());
        advance(0.4);  // 1.85 s
        EXPECT_EQ(chest->getCurrentAnimationName(), "standby");
        EXPECT_TRUE(chest->isLooping());
        // Still closed after the two presses on the hidden button, so they were dropped and not
        // kept for when it appears.
        EXPECT_FALSE(popup->isOpened());
        EXPECT_EQ(timesPlayed("aad_far_if"), 0);
        popup->removeFromParent();
    }
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Warning)) << "both chests have their animations";
}

TEST_F(ChestOpenTest, TheFirstPressOpensTheChestAndBringsTheRewardsOutOneByOne) {
    LayerChestOpen* popup = open(1);
    ASSERT_NE(popup, nullptr);
    // Taken before any press and compared again at the end, to show that opening the chest pays
    // nothing by itself.
    const std::vector<int> before = {countOf(booster(popup)), CoinWallet::balance()};
    advance(1.5);
    // Drops the arrival sounds, so the counts below belong to the first press and what follows it.
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(popup));
    EXPECT_TRUE(popup->isOpened());
    EXPECT_FALSE(popup->button()->isVisible());
    EXPECT_FLOAT_EQ(popup->chest()->getTimeScale(), 1.3f);
    EXPECT_EQ(popup->chest()->getCurrentAnimationName(), "oppen1");
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_EQ(timesPlayed("aad_cur_cache"), 1);
    // Hidden until the rewards are out.
    press(popup);
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_FLOAT_EQ(popup->chest()->getTimeScale(), 1.3f);

    // The opening effects are added beside the chest under the same parent, so its child count
    // tells how many have started.
    engine::Node* holder = popup->chest()->getParent();
    // A slot at rest has no rotation, so a non-zero angle means that its reward has come out and
    // is swaying.
    auto floats = [popup](int i) { return popup->slot(i)->getRotation() != 0.0f; };
    auto glows = [popup](int i) {
        return engine::Layout::child(popup->slot(i), nameOf(937))->getChildren().size();
    };
    advance(0.2);
    EXPECT_EQ(popup->timeline()->getStartFrame(), 30);
    advance(0.55);  // 0.75 s
    EXPECT_EQ(timesPlayed("aad_sti_cloudy"), 1);
    EXPECT_EQ(holder->getChildren().size(), 2u) << "the chest and the opening effect";
    EXPECT_FALSE(floats(0));
    // The opening runs at 1.3 times the speed; the second animation has to put the speed back to
    // 1, or the rest of the sequence would run fast as well.
    advance(0.2);  // 0.95 s
    EXPECT_FLOAT_EQ(popup->chest()->getTimeScale(), 1.0f);
    EXPECT_EQ(popup->chest()->getCurrentAnimationName(), "oppen2");
    // The slots come out in order: the first is moving by 1.1 s and the second by 1.95 s, while
    // the third is still at rest at that point.
    advance(0.15);  // 1.1 s
    EXPECT_TRUE(floats(0));
    EXPECT_EQ(glows(0), 1u);
    EXPECT_FALSE(floats(1));
    EXPECT_EQ(glows(1), 0u);
    advance(0.5);  // 1.6 s
    EXPECT_EQ(holder->getChildren().size(), 3u) << "a second opening effect";
    advance(0.35);  // 1.95 s
    EXPECT_TRUE(floats(1));
    EXPECT_FALSE(floats(2));
    advance(0.45);  // 2.4 s
    EXPECT_FALSE(popup->button()->isVisible());
    advance(0.1);
    EXPECT_TRUE(popup->button()->isVisible());
    EXPECT_EQ(popup->button()->getTitleRenderer()->getString(), getStringById(36));
    EXPECT_EQ(popup->chest()->getCurrentAnimationName(), "box");
    EXPECT_TRUE(popup->chest()->isLooping());
    advance(0.3);  // 2.8 s
    EXPECT_TRUE(floats(2));
    EXPECT_EQ(glows(2), 1u);
    // The second opening effect came without a second sound.
    EXPECT_EQ(timesPlayed("aad_sti_cloudy"), 1);
    EXPECT_EQ((std::vector<int>{countOf(booster(popup)), CoinWallet::balance()}), before) << "nothing taken yet";
    // Two entries for three rewards, because both coin slots share one claim.
    EXPECT_EQ(RewardJournal::pendingEntries(), 2) << "the booster and the coins, claimed since the chest's tap";
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Warning)) << "every animation and range is there";
}

// The second press pays the booster at once and the coins as they land; a double tap pays once.
TEST_F(ChestOpenTest, TheSecondPressTakesTheRewardsOnceAndCloses) {
    LevelStore::setCurrentLevel(7);
    for (const bool onMap : {false, true}) {
        SCOPED_TRACE(onMap ? "on the tall map" : "on a screen");
        engine::Node* screen = nullptr;
        engine::Ref<MainMapScene> map;
        if (onMap) {
            setTallScreen(1);
            map = MainMapScene::create();
            ASSERT_TRUE(map);
            engine::Director::instance().runWithScene(map.get());
            advance(0.6);
            screen = map.get();
        } else {
            // Off the map the test sets the coins' target itself; on the map it is worked out from
            // the coin counter's place.
            CoinWallet::endPos = {600, 1250};
            screen = scene();
        }
        // On the tall map the coins start 160 higher, and the same 160 is part of the target's
        // offset below.
        const engine::Vec2 from = onMap ? engine::Vec2(360, 800) : engine::Vec2(360, 640);
        const engine::Vec2 to = onMap ? map->iconNode(MainMapScene::kCoinCounterId)->getPosition() + engine::Vec2(-84, 160)
                                      : CoinWallet::endPos;
        // The reference keeps the popup alive after it closes itself, so its parent can still be
        // read.
        engine::Ref<LayerChestOpen> popup = opened(0, screen);
        ASSERT_TRUE(popup);
        // Read before the press, so that the later checks compare with the state before anything
        // was paid.
        const int item = booster(popup.get());
        const int boosters = countOf(item);
        const int coins = CoinWallet::balance();
        const int total = popup->coinTotal();
        // Has to watch before the second press, or the first landings could be missed.
        CoinLandings landings(screen);
        PostCounter closed("check_show_layer");
        engine::AudioEngine::clear();

        // Both taps fall in one frame, with no time between them for the popup to go away. The
        // first marks the rewards as taken, and that has to stop the second from paying again.
        press(popup.get());
        press(popup.get());
        EXPECT_TRUE(popup->isTaken());
        EXPECT_EQ(timesPlayed("aad_far_if"), 1) << "the second tap does nothing";
        EXPECT_EQ(popup->timeline()->getStartFrame(), 300);
        EXPECT_EQ(countOf(item), boosters + 1) << "the booster at once";
        EXPECT_EQ(CoinWallet::balance(), coins) << "the coins as they land";
        int flying = 0;
        for (engine::Node* child : screen->getChildren())
            if (child->getName() == "flyingCoin") {
                ++flying;
                EXPECT_EQ(child->getPosition(), from);
            }
        // Twelve coins carry the total whatever its size, and all leave from the same point.
        EXPECT_EQ(flying, 12);
        // The popup stays for its closing timeline, so a third press is tried during it. It is
        // still attached at 0.3 s and gone at 0.35 s.
        advance(0.3);
        EXPECT_NE(popup->getParent(), nullptr);
        press(popup.get());
        EXPECT_EQ(closed.count, 0);
        advance(0.05);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(closed.count, 1) << "the map's popup chain may go on";
        advance(2.5);
        // The popup was removed long before the coins landed, so their payment does not depend on
        // it still being on the screen.
        EXPECT_EQ(CoinWallet::balance(), coins + total);
        EXPECT_TRUE(landings.landedAt(to));
        EXPECT_EQ(countOf(item), boosters + 1);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        // Empties the shared scene before the map pass, which runs a scene of its own.
        if (!onMap) scene()->removeAllChildren();
    }
}

TEST_F(ChestOpenTest, AScreenClosedBeforeTheSecondPressPaysTheChestOnce) {
    // Seconds between the first press and the closing of the screen: at 0.5 and 1.0 the rewards
    // are still coming out, and at 4.0 they are out and wait for the second press.
    const double presses[] = {-1, 0.5, 1.0, 4.0};  // -1: never pressed
    for (const double after : presses) {
        SCOPED_TRACE(after);
        engine::Node* screen = engine::Node::create();
        scene()->addChild(screen);
        LayerChestOpen* popup = open(0, screen);
        ASSERT_NE(popup, nullptr);
        // Nothing here holds the popup, so what is needed from it is read before the screen goes.
        const int item = booster(popup);
        const int boosters = countOf(item);
        const int coins = CoinWallet::balance();
        const int total = popup->coinTotal();
        advance(1.5);
        if (after >= 0) {
            press(popup);
            advance(after);
        }
        // The popup goes with its parent without a second press. One frame later the booster and
        // all the coins must be there, with no flight to wait for.
        screen->removeFromParent();
        frame();
        EXPECT_EQ(countOf(item), boosters + 1);
        EXPECT_EQ(CoinWallet::balance(), coins + total);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        // Leaves time for anything still scheduled to pay a second time, which would show in the
        // balance.
        advance(3);
        EXPECT_EQ(CoinWallet::balance(), coins + total) << "once";
    }
}

// The rewards are decided and stored in the frame of the chest's tap: a kill at any moment after it pays
// them exactly once, at the next start when the popup has not.
TEST_F(ChestOpenTest, AKillAfterTheChestsTapPaysItsRewardsOnce) {
    struct Moment {
        const char* what;
        double arrive;     // seconds after the tap before the first press; -1: no press
        double reveal;     // seconds after the first press before the second; -1: no second press
        double afterTake;  // seconds after the second press
    };
    const Moment moments[] = {
        {"at the tap", 0, -1, 0},
        {"before the first press", 1.5, -1, 0},
        {"while the rewards come out", 1.5, 1.2, 0},
        {"while the coins fly", 1.5, 2.5, 0.8},
        {"after all landed", 1.5, 2.5, 3.0},
    };
    int run = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        // Each moment has its own database file, so claims and balances stored by one run cannot
        // reach the next.
        const std::string path = (assetFolder() / ("chest" + std::to_string(run++) + ".db")).string();
        ASSERT_TRUE(engine::SettingsStore::instance().openDatabase(path));
        LayerChestOpen* popup = open(1);
        ASSERT_NE(popup, nullptr);
        // The popup does not outlive the restart, so its booster and total are read now, along
        // with the stock before payment.
        const int item = booster(popup);
        const int boosters = countOf(item);
        const int coins = CoinWallet::balance();
        const int total = popup->coinTotal();
        frame();
        if (m.arrive > 0) advance(m.arrive);
        if (m.reveal >= 0) {
            press(popup);
            advance(m.reveal);
            if (m.reveal > 2.5) {
                press(popup);
                press(popup);
                advance(m.afterTake);
            }
        }
        frame();
        // Starts again from the same file, so the counts below are what the stored claims and
        // balances give after the restart.
        killAndRestart(path);
        EXPECT_EQ(countOf(item), boosters + 1);
        EXPECT_EQ(CoinWallet::balance(), coins + total);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        // Leaves the file, so that the next moment, or the next test, does not write into it.
        engine::SettingsStore::instance().useMemory();
    }
}

// The table: coins, a booster, coins, drawn from the C library's generator in that order; one booster in
// five is redrawn as 0 or 1.
TEST_F(ChestOpenTest, TheRewardsComeFromTheChestsTableThroughTheRandomSeam) {
    bool low = false;
    bool high = false;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::cSeed(seed);
        std::vector<int> r;
        // Reads ahead the five numbers the popup can use. Seeding again below makes it draw the
        // same ones, so an extra or reordered draw in the popup would fail the test.
        for (int i = 0; i < 5; ++i) r.push_back(engine::Random::cRand());
        // With 45 as the third number there is no redraw: 13 as the second gives booster 2 + 3 =
        // 5. With 119 the remainder is 19, so the booster becomes 0 or 1 from the fourth number.
        const bool redrawn = r[2] % 100 <= 19;
        const int item = redrawn ? r[3] % 2 : 2 + r[1] % 5;
        // A redraw uses up one more number, so the last coins come from the fifth and not the
        // fourth. A draw of 22 gives 1000 + 50 * 2 = 1100.
        const int third = 1000 + 50 * ((redrawn ? r[4] : r[3]) % 10);

        engine::Random::cSeed(seed);
        // The popup is neither given a type nor added to a scene, so the rewards and their claims
        // must be complete once it is created.
        LayerChestOpen* popup = LayerChestOpen::create();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->reward(0).item, kItemCoins);
        EXPECT_EQ(popup->reward(0).count, 1000 + 50 * (r[0] % 10));
        EXPECT_EQ(popup->reward(1).item, item);
        EXPECT_EQ(popup->reward(1).count, 1);
        EXPECT_EQ(popup->reward(2).item, kItemCoins);
        EXPECT_EQ(popup->reward(2).count, third);
        const int total = popup->coinTotal();
        // Each coin slot holds 1000 to 1450 in steps of 50, so two make 2000 to 2900.
        EXPECT_TRUE(total >= 2000 && total <= 2900 && total % 50 == 0) << total;
        // One entry holds the sum of both coin slots, while the booster's entry is found by its
        // slot number.
        EXPECT_EQ(RewardJournal::pendingCount(popup->coinClaimEntry()), total);
        EXPECT_EQ(RewardJournal::pendingCount(popup->itemClaimEntry(1)), 1);
        (item < 2 ? low : high) = true;
    }
    // Guards the loop itself: if the seeds reached just one branch, the other rule would pass
    // untested.
    EXPECT_TRUE(low && high) << "both kinds of booster come up";
}

}  // namespace
