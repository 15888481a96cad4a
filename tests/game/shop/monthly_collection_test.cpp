// The monthly collection: its stored state (steps, month and year, the count of won levels), its
// screen as a player meets it (labels, claim buttons, claims flown and credited, the VIP bought), its
// VIP offer and the delivery of store slot 19.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/monthly_vip_complete_layer.h"
#include "game/shop/monthly_vip_offer_layer.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::press;
using tilecore::testing::messages;

using M = MonthlyCollectionLayer;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }

// The order of the four items is the order of every bonus list expected below: win coins, lives
// speed-up, level chest, star chest. So {15, 0, 10, 0} means 15 on win coins and 10 on level
// chests.
std::vector<int> bonuses() {
    std::vector<int> counts;
    for (GameItem item : {kItemWinCoinsPercent, kItemLivesSpeedUpPercent, kItemLevelChestDiscount, kItemStarChestDiscount})
        counts.push_back(ItemInventory::count(item));
    return counts;
}

// Counts the posts of a notice.
class Posts {
public:
    // The observer captures this, so the count covers only posts made while the object lives.
    // Tests therefore create it after the layer is open, to leave the opening out of the count.
    explicit Posts(const char* notice) {
        engine::NotificationCenter::instance().addObserver(this, notice, [this](engine::Object*) { ++count; });
    }
    // Without the removal the center would keep a callback into a dead object.
    ~Posts() { engine::NotificationCenter::instance().removeAllObservers(this); }
    // The center holds this object's address as key and in the callback. A copy would not be
    // registered under its own address, yet its destructor would still run the removal.
    Posts(const Posts&) = delete;
    Posts& operator=(const Posts&) = delete;
    int count = 0;
};

// Builds the stored form of a track with the given zero-based steps taken: kSteps flags joined by
// '*'. With thirty steps, {0} gives "1*0*0..." with 30 digits and 29 stars. An index outside 0 to
// kSteps - 1 is ignored.
std::string flagsText(std::initializer_list<int> set) {
    std::string text;
    for (int i = 0; i < M::kSteps; ++i) {
        if (i) text += '*';
        text += std::find(set.begin(), set.end(), i) != set.end() ? '1' : '0';
    }
    return text;
}

// Puts the store into a known month and level before each test and opens the layers on one scene.
// The scene is made on first need, so a test can write its stored state before anything is built
// from it.
class MonthlyCollectionTest : public tilecore::testing::PurchaseTest {
protected:
    // The base set-up must come first, since it fixes the clock that the stored month has to
    // match. With month and year equal to the clock, a month check resets nothing unless a test
    // changes one of them. Level 80 lies above the threshold of 67, so wins count.
    void SetUp() override {
        PurchaseTest::SetUp();
        // The fixture's clock stands at 15 June 2026.
        storeMonth(6, 2026);
        LevelStore::setCurrentLevel(80);
    }
    // Writes the keys directly, without the layer's own month check, so a test can pretend that
    // the last visit was in another month.
    static void storeMonth(int month, int year) {
        store().setInt(M::kMonthKey, month);
        store().setInt(M::kYearKey, year);
    }
    // The value is a count of won levels, and ten of them make one step: 23 means two steps
    // reached and three levels towards the third.
    static void setF(int f) { store().setInt(M::kFinishedLevelKey, f); }

    // Adds the layer under the same name and depth that the tests use to find it again. The half
    // second carries it past its opening, so tests about the opening itself have to build the
    // layer by hand. Returns null if creation fails, which callers assert on.
    M* openLayer() {
        if (!scene_) scene_ = runScene();
        M* layer = M::create();
        if (!layer) return nullptr;
        scene_->addChild(layer, 0, name(M::kNameId));
        advance(0.5);
        return layer;
    }
    // Opens the offer without a press on a VIP button, at depth 2 and under the name that
    // openOfferOnScene looks up.
    MonthlyVipOfferLayer* openOffer() {
        if (!scene_) scene_ = runScene();
        auto* offer = MonthlyVipOfferLayer::create();
        if (!offer) return nullptr;
        scene_->addChild(offer, 2, name(M::kVipOfferNameId));
        advance(0.5);
        return offer;
    }
    MonthlyVipOfferLayer* openOfferOnScene() const {
        return scene_ ? scene_->getChildByName<MonthlyVipOfferLayer>(name(M::kVipOfferNameId)) : nullptr;
    }
    // Counts by type and not by name, because a lookup by name returns one node and would hide a
    // second offer. The scene must already exist.
    int offersOnScene() const {
        int n = 0;
        for (engine::Node* child : scene_->getChildren()) n += dynamic_cast<MonthlyVipOfferLayer*>(child) != nullptr;
        return n;
    }

    PurchaseAwareScene* scene_ = nullptr;
};

// --- the stored state

TEST_F(MonthlyCollectionTest, OnlyLevelsFrom67OnCount) {
    // Both sides of the threshold: a win on level 66 leaves the count at 0, one on 67 raises it to
    // 1.
    for (auto [level, f] : {std::pair{66, 0}, std::pair{67, 1}, std::pair{200, 1}}) {
        SCOPED_TRACE(level);
        // Starts each case from zero, or the win counted at 67 would carry over to 200.
        setF(0);
        LevelStore::setCurrentLevel(level);
        M::countFinishedLevel();
        EXPECT_EQ(M::finishedLevels(), f);
    }
}

// Each field is read on its own, so a bad one costs only its own step. In "x*1**1y" the fields 0,
// 2 and 3 are not numbers and stay unset, while field 1 still loads. Any nonzero number counts as
// taken, so "0*2*-1" sets 1 and 2. Short strings are filled up with unset steps.
TEST_F(MonthlyCollectionTest, StoredStepsLoadFieldByFieldAsThirtyFlags) {
    struct Case {
        const char* stored;
        std::vector<int> set;
        const char* logged;
    } cases[] = {
        {"1*0*1", {0, 2}, nullptr},
        {"", {}, nullptr},
        {"0*2*-1", {1, 2}, nullptr},
        {"x*1**1y", {1}, "not numbers"},
        {"1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1", {}, "the rest is dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // An earlier case's warning would otherwise satisfy this case's check.
        engine::Log::clearHistory();
        // The flags are static and outlive a case, so they are cleared before the next string is
        // loaded.
        M::clearLoaded();
        store().setString(M::kCollectedKey, c.stored);
        M::loadCollected();
        ASSERT_EQ(M::collected.size(), 30u);
        ASSERT_EQ(M::collectedVip.size(), 30u);
        std::vector<int> set;
        for (int i = 0; i < 30; ++i)
            if (M::collected[static_cast<std::size_t>(i)]) set.push_back(i);
        // Thirty single digits and 29 stars make 59 characters, so only the overlong row passes
        // 60. It is checked by size, and its empty set in the table is not used.
        if (std::string(c.stored).size() > 60)
            EXPECT_EQ(set.size(), 30u);
        else
            EXPECT_EQ(set, c.set);
        // Rows without an expected text make no claim about the log.
        if (c.logged) {
            EXPECT_TRUE(engine::Log::contains(c.logged, engine::LogLevel::Warning));
        }
    }
}

// A reset needs level 67 or more and a stored month or year that differs from the clock's June
// 2026. A missing year is not a difference: the month alone decides, and the current year is then
// written. Month 99 is read as 12, which differs from 6 and so resets.
TEST_F(MonthlyCollectionTest, ANewMonthOrYearStartsTheTrackAgain) {
    struct Case {
        const char* what;
        int level;
        int month;
        int year;  // 0: none stored (an older build)
        bool reset;
    } cases[] = {
        {"last month", 80, 5, 2026, true},
        {"this month a year ago", 80, 6, 2025, true},
        {"this month", 80, 6, 2026, false},
        {"this month without its year", 80, 6, 0, false},
        {"a damaged month reads as December", 80, 99, 2026, true},
        {"below level 67 nothing is checked", 50, 5, 2026, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelStore::setCurrentLevel(c.level);
        store().setInt(M::kMonthKey, c.month);
        if (c.year)
            store().setInt(M::kYearKey, c.year);
        else
            store().remove(M::kYearKey);
        // Every case starts with progress, VIP, taken steps and bonuses in place, so a reset that
        // forgets one of them shows up.
        setF(23);
        store().setInt(M::kVipKey, 1);
        store().setString(M::kCollectedKey, "1*1");
        store().setString(M::kCollectedVipKey, "1");
        // changeCount takes a difference, not a target. Subtracting the present count brings the
        // item to exactly n, whatever the case before left behind.
        for (auto [item, n] : {std::pair{kItemWinCoinsPercent, 15}, std::pair{kItemLevelChestDiscount, 10}})
            ItemInventory::changeCount(item, n - ItemInventory::count(item));

        EXPECT_EQ(M::checkMonth(), c.reset);
        if (c.reset) {
            EXPECT_EQ(bonuses(), (std::vector<int>{0, 0, 0, 0}));
            EXPECT_EQ(M::finishedLevels(), 0);
            EXPECT_FALSE(M::isVip());
            // The default "-" tells a key stored as empty from a key that is missing; the reset
            // has to leave an empty string.
            EXPECT_EQ(store().getString(M::kCollectedKey, "-"), "");
            EXPECT_EQ(store().getString(M::kCollectedVipKey, "-"), "");
            EXPECT_EQ(M::monthIndex(), 6);
            EXPECT_EQ(store().getInt(M::kYearKey, 0), 2026);
        } else {
            EXPECT_EQ(bonuses(), (std::vector<int>{15, 0, 10, 0}));
            EXPECT_EQ(M::finishedLevels(), 23);
        }
        if (c.level >= 67 && !c.year) {
            // Storing the year once lets the same month of the next year be recognised as new.
            EXPECT_EQ(store().getInt(M::kYearKey, 0), 2026) << "the year is pinned";
        }
    }
}

// The month number is 4 on both sides, so only the year can reveal the change.
TEST_F(MonthlyCollectionTest, AprilOfLastYearIsANewMonthThisApril) {
    engine::WallClock::setFixed(2026, 4, 10, 9, 0, 0);
    storeMonth(4, 2025);
    setF(40);
    // Asking does not reset anything: the check right after it still finds a new month.
    EXPECT_TRUE(M::isNewMonth());
    EXPECT_TRUE(M::checkMonth());
    EXPECT_EQ(M::finishedLevels(), 0);
    // The first check stored the current month and year, so a second one must leave new progress
    // alone.
    EXPECT_FALSE(M::checkMonth());
}

// The month check has to run before the win is added. In that order 57 is reset to 0 and then
// becomes 1; the other way round the win would be wiped together with the old month.
TEST_F(MonthlyCollectionTest, TheFirstLevelWonInANewMonthCountsInIt) {
    // On the 1st, before any map has been built: the level-complete screen counts first.
    engine::WallClock::setFixed(2026, 7, 1, 0, 5, 0);
    storeMonth(6, 2026);
    setF(57);
    LevelStore::setCurrentLevel(90);
    M::countFinishedLevel();
    EXPECT_EQ(M::finishedLevels(), 1);
    EXPECT_EQ(store().getInt(M::kMonthKey, 0), 7);
}

// With 23 wins two steps are reached: 2 free claims, or 4 with the VIP. Flags "1*0*1*1" and "0*1"
// leave step 1 free and step 0 paid, so 2; the flags on steps 2 and 3 are unreached and change
// nothing. 305 wins stop at 30 steps, hence 60, and 9 wins give 0 even with flags set, never a
// negative count.
TEST_F(MonthlyCollectionTest, ClaimableCountsOnlyReachedSteps) {
    struct Case {
        int f;
        bool vip;
        const char* free;
        const char* paid;
        int count;
    } cases[] = {
        {23, false, "", "", 2},       {23, true, "", "", 4},       {23, true, "1*0*1*1", "0*1", 2},
        {9, true, "", "", 0},         {305, true, "", "", 60},     {9, true, "1*1*1", "1*1*1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        setF(c.f);
        store().setInt(M::kVipKey, c.vip ? 1 : 0);
        store().setString(M::kCollectedKey, c.free);
        store().setString(M::kCollectedVipKey, c.paid);
        EXPECT_EQ(M::claimableCount(), c.count);
        for (int step = 0; step < M::kSteps; ++step) {
            // Integer division gives the number of reached steps, so this covers the ones beyond.
            // At 305 wins no step is left to refuse.
            if (step >= c.f / 10) {
                EXPECT_FALSE(M::takeStep(step, false)) << step;
                EXPECT_FALSE(M::takeStep(step, true)) << step;
            }
        }
    }
}

// --- the screen

TEST_F(MonthlyCollectionTest, TheLayerShowsProgressAndTheReachedSteps) {
    struct Case {
        int f;
        const char* progress;
        const char* needed;
        float bar;
        const char* current;
        const char* next;
        int reached;
    } cases[] = {
        {9, "9/10", "1", 90, "0", "1", 0},
        {10, "0/10", "10", 0, "1", "2", 1},
        {23, "3/10", "7", 30, "2", "3", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        setF(c.f);
        M* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->progressLabel(208)->getString(), c.progress);
        EXPECT_EQ(layer->progressLabel(248)->getString(),
                  getStringById(145) + " " + c.needed + " " + getStringById(146));
        auto* bar = engine::Layout::child<engine::LoadingBar>(layer->progressPanel(), name(134));
        EXPECT_FLOAT_EQ(bar->getPercent(), c.bar);
        auto box = [&](int id) {
            return engine::Layout::child<engine::Text>(engine::Layout::child(layer->progressPanel(), name(id)), "Text");
        };
        EXPECT_EQ(box(1882)->getString(), c.current);
        EXPECT_EQ(box(1883)->getString(), c.next);
        EXPECT_EQ(layer->progressLabel(1873)->getString(), "6 " + getStringById(147));
        EXPECT_EQ(layer->progressLabel(1874)->getString(), "15 " + getStringById(125));
        EXPECT_TRUE(layer->progressPanel()->isVisible());
        EXPECT_FALSE(layer->doneLabel()->isVisible());
        EXPECT_TRUE(layer->vipBuyButton()->isVisible());
        for (int i = 0; i < M::kSteps; ++i) {
            const M::Row& r = layer->row(i);
            const bool reached = i < c.reached;
            EXPECT_EQ(r.freeButton->isVisible(), reached) << i;
            // The VIP button shows on reached steps even without the VIP, because there it leads
            // to the offer.
            EXPECT_EQ(r.vipButton->isVisible(), reached) << i;
            EXPECT_EQ(r.reachedFlag->isVisible(), reached) << i;
            EXPECT_EQ(layer->light(i) != nullptr, reached) << i;
            EXPECT_EQ(r.panel->getColor().r, reached ? 255 : 200) << i;
            EXPECT_EQ(r.numberLabel->getString(), std::to_string(i + 1));
        }
        // With 9 wins row 0 has no light, and the call on it would go through a null pointer.
        if (c.reached) {
            EXPECT_EQ(engine::Layout::child<engine::Text>(layer->row(0).vipButton, "Text")->getString(), getStringById(133));
            EXPECT_TRUE(layer->light(0)->isLooping());
        }
        // The next case opens a layer under the same name on the same scene, so this one has to go
        // first.
        layer->removeFromParent();
    }
}

// The layer is built by hand because openLayer runs half a second, past the moment under test. The
// stored guide value must still be 1 after 0.3 s and be 2 after 0.35 s.
TEST_F(MonthlyCollectionTest, TheProgressGuideComesAThirdOfASecondAfterTheOpening) {
    scene_ = runScene();
    LayerGuide* guide = LayerGuide::create();
    ASSERT_NE(guide, nullptr);
    scene_->addChild(guide, 5);
    store().setInt("monthly_guide", 1);
    M* layer = M::create();
    ASSERT_NE(layer, nullptr);
    scene_->addChild(layer, 0, name(M::kNameId));
    advance(0.3);
    EXPECT_EQ(store().getInt("monthly_guide", 0), 1);
    advance(0.05);
    EXPECT_EQ(store().getInt("monthly_guide", 0), 2);
}

// 300 wins are exactly thirty steps, so there is no next step to show progress for. The rows stay
// and can still be claimed.
TEST_F(MonthlyCollectionTest, EveryStepReachedShowsTheCompletion) {
    setF(300);
    M* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->progressPanel()->isVisible());
    EXPECT_TRUE(layer->doneLabel()->isVisible());
    EXPECT_TRUE(layer->row(29).freeButton->isVisible());
}

// The claim has two phases. The press stores the flag, so the step can't be taken twice, and
// enters the reward in the journal. The coins arrive between 1.9 and 2.2 s later, and the journal
// entry is gone by then.
TEST_F(MonthlyCollectionTest, AFreeClaimIsStoredAtOnceAndPaidAfterTheFlight) {
    setF(10);
    M* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    Posts icon("update_monthly_icon");
    const int coins = CoinWallet::balance();
    ASSERT_TRUE(press(layer->row(0).freeButton));
    // In the frame of the press: the flag and the journal.
    EXPECT_EQ(store().getString(M::kCollectedKey, ""), flagsText({0}));
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    EXPECT_EQ(icon.count, 1);
    EXPECT_FALSE(layer->row(0).freeButton->isVisible());
    EXPECT_TRUE(layer->row(0).freeTick->isVisible());
    advance(1.9);
    EXPECT_EQ(CoinWallet::balance(), coins);
    advance(0.3);
    EXPECT_EQ(CoinWallet::balance(), coins + 1000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    // One step is reached, its free reward is taken, and without the VIP its paid reward does not
    // count.
    EXPECT_EQ(M::claimableCount(), 0);
}

TEST_F(MonthlyCollectionTest, TheVipClaimOfStepZeroAddsFiveToEachBonus) {
    setF(10);
    // Set before the layer opens, so its rows are built with the claim text and not the buy text.
    store().setInt(M::kVipKey, 1);
    M* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(engine::Layout::child<engine::Text>(layer->row(0).vipButton, "Text")->getString(), getStringById(144));
    ASSERT_TRUE(press(layer->row(0).vipButton));
    EXPECT_EQ(store().getString(M::kCollectedVipKey, ""), flagsText({0}));
    // Checks the literal text too, so the format does not rest on flagsText alone.
    EXPECT_EQ(store().getString(M::kCollectedVipKey, "").substr(0, 3), "1*0");
    EXPECT_EQ(layer->light(0), nullptr);
    EXPECT_TRUE(layer->row(0).vipTick->isVisible());
    advance(1.9);
    // As with coins, nothing is credited before the flight ends.
    EXPECT_EQ(bonuses(), (std::vector<int>{0, 0, 0, 0}));
    advance(0.3);
    EXPECT_EQ(bonuses(), (std::vector<int>{5, 5, 5, 5}));
}

TEST_F(MonthlyCollectionTest, AVipClaimWithoutTheVipOpensOneOffer) {
    setF(20);
    M* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(press(layer->row(0).vipButton));
    frame();
    EXPECT_NE(openOfferOnScene(), nullptr);
    EXPECT_EQ(openOfferOnScene()->getLocalZOrder(), 2);
    // A refused claim must leave no trace: no flag and no journal entry, or the reward would be
    // lost or paid without the VIP.
    EXPECT_EQ(store().getString(M::kCollectedVipKey, ""), "");
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    // The offer lies over the layer; the layer's second VIP claim finds it open.
    layer->onButtonTouch(layer->row(1).vipButton, engine::TouchEventType::Began);
    // The touches go straight to the layer's handler, a start and an end for one press, so the
    // offer on top can't swallow them.
    layer->onButtonTouch(layer->row(1).vipButton, engine::TouchEventType::Ended);
    EXPECT_EQ(offersOnScene(), 1);
    // Longer than the 2.2 s a claim needs to pay out, so a reward sent by mistake would have
    // arrived.
    advance(3.0);
    EXPECT_EQ(bonuses(), (std::vector<int>{0, 0, 0, 0}));
    // The free rewards of the two reached steps are still open; the paid ones don't count without
    // the VIP.
    EXPECT_EQ(M::claimableCount(), 2);
}

// The pass notice goes out in the press itself, while the chain notice waits until between 0.3 and
// 0.4 s, when the layer is gone from the scene. Closing without a claim leaves the icon notice
// unsent.
TEST_F(MonthlyCollectionTest, ClosingPostsThePassNoticeAtOnceAndTheChainOnce) {
    M* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    Posts pass("update_farm_pass_icon");
    Posts chain("check_show_layer");
    Posts icon("update_monthly_icon");
    ASSERT_TRUE(press(layer->closeButton()));
    // The result is ignored on purpose: whether or not this second press lands, each notice may be
    // posted only once.
    press(layer->closeButton());
    EXPECT_EQ(pass.count, 1);
    EXPECT_EQ(chain.count, 0);
    advance(0.3);
    EXPECT_EQ(chain.count, 0);
    advance(0.1);
    EXPECT_EQ(chain.count, 1);
    EXPECT_EQ(icon.count, 0);
    EXPECT_EQ(scene_->getChildByName(name(M::kNameId)), nullptr);
}

// The message count runs on through the test, so 1, 2 and 3 mean one new message per layer object.
// The second press on the same button adds none, and the block belongs to the object: a newly made
// layer can send again.
TEST_F(MonthlyCollectionTest, BuyButtonsSendOneMessageUntilRebuilt) {
    M* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    press(layer->vipBuyButton());
    press(layer->vipBuyButton());
    EXPECT_EQ(messages(69), 1);
    MonthlyVipOfferLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->buyButton()->getTitleRenderer()->getString(), getStringById(133) + " $3.99");
    press(offer->buyButton());
    press(offer->buyButton());
    EXPECT_EQ(messages(69), 2);
    // A layer made again sells again.
    layer->removeFromParent();
    offer->removeFromParent();
    M* again = openLayer();
    press(again->vipBuyButton());
    EXPECT_EQ(messages(69), 3);
}

// --- the VIP offer

TEST_F(MonthlyCollectionTest, TheOfferTalliesTheVipRewardsNowAndLater) {
    setF(20);
    MonthlyVipOfferLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    // What each slot of a panel shows: the item (by its button's tag) and its amount label.
    auto slots = [](engine::Node* panel) {
        std::vector<std::pair<int, std::string>> shown;
        for (int i = 0; i < MonthlyVipOfferLayer::kSlots; ++i) {
            engine::Node* slot = engine::Layout::child(panel, "Node_" + std::to_string(i));
            EXPECT_FLOAT_EQ(slot->getScaleX(), 0.43f);
            // Unused slots have no children and are skipped, so the lists compare only what is
            // filled, in slot order.
            if (slot->getChildren().empty()) continue;
            engine::Node* icon = slot->getChildren().front();
            int tag = -1;
            // The button's tag is the item id plus 100. An icon without a button keeps -1 and
            // fails the comparison.
            for (engine::Node* c : icon->getChildren())
                if (dynamic_cast<engine::Button*>(c)) tag = c->getTag() - 100;
            auto* label = icon->getChildByName<engine::TextBMFont>(name(37));
            shown.emplace_back(tag, label ? label->getString() : "");
        }
        return shown;
    };
    auto amount = [](int item, int n) { return ItemInventory::amountText(item, n); };
    using Shown = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(slots(offer->tallyPanel(true)), (Shown{{0, amount(0, 5)},
                                                     {33, amount(33, 5)},
                                                     {34, amount(34, 5)},
                                                     {35, amount(35, 5)},
                                                     {36, amount(36, 5)}}));
    // Item 14 has a node of its own outside the numbered slots. The two reached steps hold none of
    // it, so the node stays empty here.
    EXPECT_TRUE(engine::Layout::child(offer->tallyPanel(true), "Node")->getChildren().empty());
    EXPECT_EQ(slots(offer->tallyPanel(false)),
              (Shown{{0, amount(0, 5)},    {1, amount(1, 10)},   {2, amount(2, 10)},   {3, amount(3, 10)},
                     {4, amount(4, 15)},   {5, amount(5, 10)},   {6, amount(6, 10)},   {33, amount(33, 50)},
                     {34, amount(34, 50)}, {35, amount(35, 25)}, {36, amount(36, 25)}}));
    engine::Node* coins = engine::Layout::child(offer->tallyPanel(false), "Node");
    // The size has to be asserted before front() is called, which is undefined on an empty list.
    ASSERT_EQ(coins->getChildren().size(), 1u);
    EXPECT_EQ(coins->getChildren().front()->getChildByName<engine::TextBMFont>(name(37))->getString(),
              amount(14, 120000));
}

// The tip is hidden by a scale of 0, not by visibility. It is fully open 0.25 s after the press,
// still showing at 2.25 s and closed at 2.45 s.
TEST_F(MonthlyCollectionTest, TheBonusTipsShowTheirTextForTwoSeconds) {
    setF(20);
    MonthlyVipOfferLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    // Finds the button by its tag, 100 plus the item id, in the panel of rewards available now.
    // Gives null if the item is not there.
    auto buttonOf = [&](int item) -> engine::Widget* {
        engine::Node* panel = offer->tallyPanel(true);
        for (int i = 0; i < MonthlyVipOfferLayer::kSlots; ++i) {
            engine::Node* slot = engine::Layout::child(panel, "Node_" + std::to_string(i));
            for (engine::Node* icon : slot->getChildren())
                for (engine::Node* c : icon->getChildren())
                    if (c->getTag() == 100 + item) return dynamic_cast<engine::Widget*>(c);
        }
        return nullptr;
    };
    EXPECT_FLOAT_EQ(offer->tip()->getScaleX(), 0.0f);
    ASSERT_TRUE(press(buttonOf(34)));
    EXPECT_EQ(offer->tipLabel()->getString(), breakLongString(getStringById(74), 1));
    advance(0.25);
    EXPECT_FLOAT_EQ(offer->tip()->getScaleX(), 1.0f);
    advance(2.0);
    EXPECT_GT(offer->tip()->getScaleX(), 0.0f);
    advance(0.2);
    EXPECT_FLOAT_EQ(offer->tip()->getScaleX(), 0.0f);
    ASSERT_TRUE(press(buttonOf(33)));
    // Item 33's text is broken with a different second argument than item 34's, and it must really
    // contain a line break.
    EXPECT_EQ(offer->tipLabel()->getString(), breakLongString(getStringById(73), 2));
    EXPECT_NE(offer->tipLabel()->getString().find('\n'), std::string::npos);
}

// --- slot 19

TEST_F(MonthlyCollectionTest, TheDeliveryRefreshesTheLayerRemovesTheOfferAndShowsTheCompletion) {
    setF(10);
    M* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(press(layer->row(0).vipButton));
    ASSERT_NE(openOfferOnScene(), nullptr);
    press(openOfferOnScene()->buyButton());
    EXPECT_EQ(messages(69), 1);
    pay(19);
    pass();
    EXPECT_TRUE(M::isVip());
    EXPECT_EQ(openOfferOnScene(), nullptr);
    EXPECT_FALSE(layer->vipBuyButton()->isVisible());
    EXPECT_EQ(engine::Layout::child<engine::Text>(layer->row(0).vipButton, "Text")->getString(), getStringById(144));
    MonthlyVipCompleteLayer* done = nullptr;
    // The completion is looked up by type among the scene's children. Its depth of 3 puts it above
    // the collection at 0 and the offer at 2.
    for (engine::Node* child : scene_->getChildren())
        if (auto* d = dynamic_cast<MonthlyVipCompleteLayer*>(child)) done = d;
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getLocalZOrder(), 3);
    EXPECT_EQ(done->headline()->getString(), getStringById(17));
    EXPECT_EQ(done->okButton()->getTitleRenderer()->getString(), getStringById(3));
    // Created after the delivery, so it sees only what the OK button causes: closing the
    // completion must not start the chain.
    Posts chain("check_show_layer");
    advance(0.5);
    ASSERT_TRUE(press(done->okButton()));
    advance(0.5);
    EXPECT_EQ(chain.count, 0);
    for (engine::Node* child : scene_->getChildren()) EXPECT_EQ(dynamic_cast<MonthlyVipCompleteLayer*>(child), nullptr);
}

// --- as a player meets it

TEST_F(MonthlyCollectionTest, AMonthPlayedThroughFromTheMapSwitch) {
    storeMonth(5, 2026);
    setF(44);
    ItemInventory::changeCount(kItemWinCoinsPercent, 15);
    LevelStore::setCurrentLevel(80);
    // The map's build runs the month check.
    EXPECT_TRUE(M::checkMonth());
    EXPECT_EQ(M::finishedLevels(), 0);
    EXPECT_EQ(bonuses(), (std::vector<int>{0, 0, 0, 0}));
    // Levels 80 to 89 are ten wins, exactly one step, so one free claim is open afterwards.
    for (int level = 80; level < 90; ++level) {
        LevelStore::setCurrentLevel(level);
        M::countFinishedLevel();
    }
    EXPECT_EQ(M::claimableCount(), 1);

    // The layer is made through the map's own table and not by M::create, so the entry's name id
    // and factory are tested as well.
    const MapLayerEntry* entry = findMapLayer(kLayerMonthlyCollection);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nodeNameId, 2795);
    scene_ = runScene();
    auto* layer = dynamic_cast<M*>(entry->create());
    ASSERT_NE(layer, nullptr);
    scene_->addChild(layer, 0, name(M::kNameId));
    advance(0.5);
    const int coins = CoinWallet::balance();
    ASSERT_TRUE(press(layer->row(0).freeButton));
    advance(2.2);
    EXPECT_EQ(CoinWallet::balance(), coins + 1000);
    advance(1.0);

    // Without the VIP this press opens the offer. The same button claims the reward further down,
    // once the VIP is delivered.
    ASSERT_TRUE(press(layer->row(0).vipButton));
    MonthlyVipOfferLayer* offer = openOfferOnScene();
    ASSERT_NE(offer, nullptr);
    advance(0.5);
    EXPECT_EQ(offer->buyButton()->getTitleRenderer()->getString(), getStringById(133) + " $3.99");
    ASSERT_TRUE(press(offer->buyButton()));
    EXPECT_EQ(messages(69), 1);
    pay(19);
    pass();
    ASSERT_TRUE(M::isVip());
    MonthlyVipCompleteLayer* done = nullptr;
    for (engine::Node* child : scene_->getChildren())
        if (auto* d = dynamic_cast<MonthlyVipCompleteLayer*>(child)) done = d;
    ASSERT_NE(done, nullptr);
    advance(0.5);
    ASSERT_TRUE(press(done->okButton()));
    advance(0.5);
    // The layer has been open since before the purchase, and its button must now claim without
    // being reopened.
    ASSERT_TRUE(press(layer->row(0).vipButton));
    advance(2.2);
    EXPECT_EQ(bonuses(), (std::vector<int>{5, 5, 5, 5}));
    // Both rewards of the only reached step are taken, so nothing is left even with the VIP.
    EXPECT_EQ(M::claimableCount(), 0);
}

}  // namespace
