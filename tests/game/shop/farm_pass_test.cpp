// The season pass: its steps and counts as the level moves, the pass screen's rows and buttons, claims
// credited as the reward popup's last icon lands, the VIP bought once and delivered through slot 29,
// and a season that advances only when nothing reached is left unclaimed.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/native_callbacks.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_buy_layer.h"
#include "game/shop/farm_pass_complete_layer.h"
#include "game/shop/farm_pass_layer.h"
#include "game/shop/layer_claim_farm_pass.h"
#include "game/shop/multi_reward_popup.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"

using tilecore::testing::EngineTest;
using tilecore::testing::PurchaseTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
platform::Device& device() { return platform::Device::instance(); }
std::string name(int id) { return getNameTableString(id); }

// Seconds of slack on both sides of a timed moment. A credit due at 2.1 is checked as absent at
// 2.05 and present at 2.15.
constexpr double kMargin = 0.05;

// The stored state of the pass in one go; a vcollect of -2 leaves the key unset.
void setPass(int level, int season = 0, int collect = 0, int vcollect = -2, bool vip = false) {
    LevelStore::setCurrentLevel(level);
    store().setInt(FarmPassLayer::kSeasonKey, season);
    store().setInt(FarmPassLayer::kCollectKey, collect);
    // -2 can stand for "unset" because -1 is itself a value the VIP track stores.
    if (vcollect != -2) store().setInt(FarmPassLayer::kVipCollectKey, vcollect);
    // The season has to be stored before this call: the VIP flag is kept under a key that carries
    // the season number, such as flower_vip1 for season 1.
    if (vip) FarmPassLayer::setVip();
}

// A snapshot of the three item counts the claims in these tests pay into. Tests take one before a
// claim and compare the later counts with it plus the expected gain, so starting stocks don't
// matter.
struct Items {
    int i3, i4, i5;
    bool operator==(const Items&) const = default;
};
Items items() {
    return {ItemInventory::count(kItemLightning), ItemInventory::count(kItemPreLevel4),
            ItemInventory::count(kItemPreLevel5)};
}

// Sends the tap to the node's place on the screen instead of calling its handler, so it takes the
// same route as a player's touch. A null node gives false.
bool tap(engine::Node* node) { return node && engine::Director::instance().tap(node->worldPosition()); }

// Counts the notifications of a name while it lives.
class Posts {
public:
    // The callback captures this object's address, which is why copying is deleted and why the
    // destructor has to unregister: a later post would otherwise write into a dead counter.
    explicit Posts(const char* what) {
        engine::NotificationCenter::instance().addObserver(this, what, [this](engine::Object*) { ++count; });
    }
    ~Posts() { engine::NotificationCenter::instance().removeAllObservers(this); }
    Posts(const Posts&) = delete;
    Posts& operator=(const Posts&) = delete;
    int count = 0;
};

class FarmPassTest : public EngineTest {};

// Steps are (level - 1) / 10 less 20 for each past season, kept within 0 to 20: level 36 gives 3,
// and level 215 gives 20 in season 0 but 1 in season 1. Block progress is (level - 1) % 10, where
// a remainder of 0 reads as 10 once a step has just been filled (level 11) but as 0 when the
// season has just ended (level 201).
TEST_F(FarmPassTest, StepsCountsAndBlockProgressFollowTheLevel) {
    struct Case {
        const char* what;
        int level, season, collect, vcollect;
        bool vip;
        int steps, claimable;
        bool unclaimed, complete;
        int block;
    };
    // Claimable counts rewards, not steps. At level 36 three steps are reached but the second has
    // no free reward, which leaves 2; all 20 steps hold 12 free ones. On the VIP track each
    // reached step pays, so 3 steps give 3.
    const Case cases[] = {
        {"new player at 36", 36, 0, 0, -2, false, 3, 2, true, false, 5},
        {"before the first step", 10, 0, 0, -2, false, 0, 0, false, false, 9},
        {"first step ends at 11", 11, 0, 0, -2, false, 1, 1, true, false, 10},
        {"one level into step 2", 12, 0, 1, -2, false, 1, 0, false, false, 1},
        {"step 1 has no free reward", 21, 0, 1, -2, false, 2, 0, false, false, 10},
        {"step 2 reached", 31, 0, 1, -2, false, 3, 1, true, false, 10},
        {"with the VIP every step counts", 36, 0, 3, -1, true, 3, 3, true, false, 5},
        {"VIP claimed too", 36, 0, 3, 3, true, 3, 0, false, false, 5},
        {"season over at 201", 201, 0, 20, 20, true, 20, 0, false, true, 0},
        {"past the end", 205, 0, 0, -2, false, 20, 12, true, true, 4},
        {"steps stop at 20", 215, 0, 0, -2, false, 20, 12, true, true, 4},
        {"the next season", 215, 1, 0, -2, false, 1, 1, true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each row is needed because setPass only adds: it neither erases the VIP
        // claim key nor clears the VIP flag, and both would leak into the next row.
        store().useMemory();
        setPass(c.level, c.season, c.collect, c.vcollect, c.vip);
        EXPECT_EQ(FarmPassLayer::reachedSteps(), c.steps);
        EXPECT_EQ(FarmPassLayer::claimableCount(), c.claimable);
        EXPECT_EQ(FarmPassLayer::hasUnclaimedReward(false), c.unclaimed);
        EXPECT_EQ(FarmPassLayer::shouldShowClaim(), c.complete);
        EXPECT_EQ(FarmPassLayer::blockProgress(), c.block);
    }
    store().useMemory();
    // The pass first shows at level 36, so the two sides of that limit are tried on an otherwise
    // empty store.
    LevelStore::setCurrentLevel(35);
    EXPECT_FALSE(FarmPassLayer::shouldShow());
    LevelStore::setCurrentLevel(36);
    EXPECT_TRUE(FarmPassLayer::shouldShow());
}

TEST_F(FarmPassTest, TheSeasonAdvancesOnlyWhenNothingReachedIsLeft) {
    struct Case {
        const char* what;
        int collect, vcollect;
        bool vip, reset, advances;
    };
    // Level 230 has reached all 20 steps of season 0, so only the claims, the VIP and the armed
    // flag decide. With 18 collected a free reward remains in the last two steps and holds the
    // season. An unclaimed VIP track holds it only for an owner of the VIP.
    const Case cases[] = {
        {"everything claimed", 20, 0, false, true, true},
        {"a free step left", 18, 0, false, true, false},
        {"a VIP step left with the VIP", 20, 19, true, true, false},
        {"VIP steps without the VIP do not hold it", 20, -1, false, true, true},
        {"not armed", 20, 20, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        setPass(230, 0, c.collect, c.vcollect, c.vip);
        store().setInt(FarmPassLayer::kResetKey, c.reset ? 1 : 0);
        EXPECT_EQ(FarmPassLayer::advanceSeasonIfDue(), c.advances);
        if (c.advances) {
            EXPECT_EQ(store().getInt(FarmPassLayer::kSeasonKey, -1), 1);
            EXPECT_EQ(store().getInt(FarmPassLayer::kCollectKey, -1), 0);
            EXPECT_EQ(store().getInt(FarmPassLayer::kVipCollectKey, -1), 0);
            EXPECT_EQ(store().getInt(FarmPassLayer::kResetKey, -1), 0);
            EXPECT_FALSE(FarmPassLayer::isVip()) << "the new season starts without the VIP";
            FarmPassLayer::setVip();
            EXPECT_EQ(store().getInt("flower_vip1", 0), 1);
            // (230 - 1) / 10 is 22, and the 20 steps of season 0 come off.
            EXPECT_EQ(FarmPassLayer::reachedSteps(), 2) << "level 230 is step 2 of season 1";
        } else {
            // A refused advance changes nothing, and the armed flag survives so that a later
            // attempt can still succeed.
            EXPECT_EQ(store().getInt(FarmPassLayer::kSeasonKey, -1), 0);
            EXPECT_EQ(store().getInt(FarmPassLayer::kCollectKey, -1), c.collect);
            EXPECT_EQ(store().getInt(FarmPassLayer::kResetKey, -1), c.reset ? 1 : 0) << "stays armed";
        }
    }
}

// --- the screen

class FarmPassLayerTest : public EngineTest {
protected:
    // The layer is added under the name by which the game itself finds an open pass, since the
    // popup and the delivery redraw that one. Check the result for null before using it.
    FarmPassLayer* open() {
        FarmPassLayer* layer = FarmPassLayer::create();
        if (layer) scene()->addChild(layer, 0, name(FarmPassLayer::kNameId));
        return layer;
    }
    // Ends one row of a table before the next opens its own screen. Pointers obtained from open()
    // must not be used after this call.
    void closeAll() {
        scene()->removeAllChildren();
        frame();
    }
};

TEST_F(FarmPassLayerTest, TheSeasonPanelShowsTheBlockOfTenLevels) {
    struct Case {
        int level;
        std::string progress;
        float bar;
        std::string target;
        bool complete;
    };
    // The bar is ten times the progress, and the target is the next multiple of ten that ends a
    // block. Level 36 is 5 into its block, so it shows 50 percent and aims for 40. Level 11 shows
    // its finished block as 10/10 while already aiming for 20.
    const Case cases[] = {
        {11, "10/10", 100, "20", false},
        {12, "1/10", 10, "20", false},
        {36, "5/10", 50, "40", false},
        {201, "0/10", 0, "210", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().useMemory();
        setPass(c.level);
        FarmPassLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->progressLabel()->getString(), c.progress);
        EXPECT_FLOAT_EQ(layer->progressBar()->getPercent(), c.bar);
        EXPECT_EQ(layer->targetLabel()->getString(), c.target);
        EXPECT_EQ(layer->seasonPanel()->isVisible(), !c.complete);
        EXPECT_EQ(layer->seasonOverLabel()->isVisible(), c.complete);
        // Row i stands for level 10 * (i + 1). Past level 200 the rows show 210 to 400, even
        // though the stored season here is still 0.
        EXPECT_EQ(layer->row(0).levelLabel->getString(), c.level > 200 ? "210" : "10");
        EXPECT_EQ(layer->row(19).levelLabel->getString(), c.level > 200 ? "400" : "200");
        closeAll();
    }
}

TEST_F(FarmPassLayerTest, RowsAndTheStepMarkerFollowTheReachedSteps) {
    struct Case {
        int level;
        int reached;
        bool marker;
        float markerY;
    };
    // The marker drops 172 units per step: 2762 at step 3 and, 17 steps later, 2762 - 2924 = -162
    // at step 20. Levels 205 and 215 both have 20 steps, but only 215 shows the marker. In the
    // rows that hide it the last number is not compared.
    const Case cases[] = {{36, 3, true, 2762}, {205, 20, false, 0}, {215, 20, true, -162}, {5, 0, false, 3250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().useMemory();
        setPass(c.level);
        FarmPassLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        for (int i = 0; i < FarmPassLayer::kSteps; ++i) {
            const FarmPassLayer::Row& row = layer->row(i);
            const bool reached = i < c.reached;
            // A reward of -1 marks a step with nothing on the free track, so its cell is hidden
            // and it must not glow even when reached.
            const bool free = FarmPassLayer::noramlRewards[static_cast<std::size_t>(i)] != -1;
            EXPECT_EQ(row.reachedMark->isVisible(), reached) << i;
            EXPECT_EQ(row.reachedFlag->isVisible(), reached) << i;
            EXPECT_EQ(row.freeCell->isVisible(), free) << i;
            EXPECT_EQ(row.claimGlow->isVisible(), reached && free) << i;
            EXPECT_TRUE(row.vipLock->isVisible()) << i;
            // The light is looked up by name and is absent, not just hidden, on a step that isn't
            // reached.
            EXPECT_EQ(row.vipCell->getChildByName("light") != nullptr, reached) << i;
            EXPECT_FALSE(row.vipTick->isVisible()) << i;
        }
        EXPECT_EQ(layer->stepMarker()->isVisible(), c.marker);
        if (c.marker) {
            EXPECT_FLOAT_EQ(layer->stepMarker()->getPositionY(), c.markerY);
        }
        closeAll();
    }
}

TEST_F(FarmPassLayerTest, AClaimStoresTheStepsAtOnceAndCreditsAsTheLastIconLands) {
    setPass(36);
    FarmPassLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const Items before = items();
    ASSERT_TRUE(layer->claimButton()->isEnabled());
    ASSERT_TRUE(tap(layer->claimButton()));
    // The claim is stored before anything is credited, so the same steps can't be claimed again
    // while the icons fly. The fallback of -9 is no value the pass stores, so getting it back
    // below proves that the key was never written.
    EXPECT_EQ(store().getInt(FarmPassLayer::kCollectKey, -9), 3) << "stored in the frame of the claim";
    EXPECT_EQ(store().getInt(FarmPassLayer::kVipCollectKey, -9), -9) << "no VIP: the VIP track is untouched";
    // Three steps were claimed but the second has no free reward, so two entries wait in the
    // journal. They are gone once the items are credited.
    EXPECT_EQ(RewardJournal::pendingEntries(), 2);
    EXPECT_FALSE(layer->claimButton()->isEnabled()) << "one claim a press";

    // Two rewards land at 2.1 seconds. The counts have to be unchanged just before that and
    // complete just after, which shows that the credit comes with the last icon.
    advance(2.1 - kMargin);
    EXPECT_EQ(items(), before);
    advance(2 * kMargin);
    EXPECT_EQ(items(), (Items{before.i3 + 1, before.i4 + 1, before.i5}));
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    // The popup redrew the pass.
    EXPECT_TRUE(layer->row(0).freeTick->isVisible());
    EXPECT_TRUE(layer->row(2).freeTick->isVisible());
    EXPECT_FALSE(layer->row(2).claimGlow->isVisible());
    EXPECT_FALSE(layer->claimButton()->isEnabled());
}

TEST_F(FarmPassLayerTest, TheVipClaimPaysEveryReachedVipStepOnce) {
    // Both -1 and 0 mean that no VIP step has been claimed, so either start must pay the same
    // three rewards. The free track is already at 3 and adds nothing.
    for (int vcollect : {-1, 0}) {
        SCOPED_TRACE(vcollect);
        store().useMemory();
        setPass(36, 0, 3, vcollect, true);
        FarmPassLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->offerButton()->isVisible());
        EXPECT_FALSE(layer->vipButton()->isEnabled());
        EXPECT_FLOAT_EQ(layer->claimButton()->getPositionX(), 362);
        EXPECT_EQ(layer->claimButton()->getTitleRenderer()->getString(), getStringById(132));
        const Items before = items();
        ASSERT_TRUE(tap(layer->claimButton()));
        EXPECT_EQ(store().getInt(FarmPassLayer::kVipCollectKey, -9), 3);
        EXPECT_EQ(store().getInt(FarmPassLayer::kCollectKey, -9), 3);
        // Three icons need until 2.2 seconds, a little longer than the two of a free claim.
        advance(2.2 + kMargin);
        EXPECT_EQ(items(), (Items{before.i3 + 1, before.i4 + 1, before.i5 + 1}));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(layer->row(i).vipTick->isVisible()) << i;
        closeAll();
    }
}

TEST_F(FarmPassLayerTest, AStepWithoutAFreeRewardLeavesTheClaimDisabled) {
    struct Case {
        int level;
        bool enabled;
    };
    // With one step collected, level 21 adds only the second step, which has no free reward, so
    // there is nothing to claim. Level 31 adds the third, which pays one item.
    for (const Case& c : {Case{21, false}, Case{31, true}}) {
        SCOPED_TRACE(c.level);
        store().useMemory();
        setPass(c.level, 0, 1);
        FarmPassLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->claimButton()->isEnabled(), c.enabled);
        const Items before = items();
        // The result of the tap is not checked, because in the first row it falls on a disabled
        // button. What counts is that the items stay as they were after ample time.
        tap(layer->claimButton());
        advance(3);
        const Items expected = c.enabled ? Items{before.i3, before.i4 + 1, before.i5} : before;
        EXPECT_EQ(items(), expected);
        closeAll();
    }
}

TEST_F(FarmPassLayerTest, EachBuyButtonSendsOnePurchase) {
    setPass(36);
    FarmPassLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    device().clearRecords();
    // The pass has two buttons for the same purchase. They share one lock, so the third tap, on
    // the other button, must stay silent as well.
    EXPECT_TRUE(tap(layer->buyButton()));
    EXPECT_TRUE(tap(layer->buyButton()));
    EXPECT_TRUE(tap(layer->vipButton()));
    EXPECT_EQ(device().messages(), std::vector<int>{79}) << "one VIP, one message until it is delivered";
    EXPECT_TRUE(layer->isBuyLocked());

    ASSERT_TRUE(tap(layer->offerButton()));
    auto* offer = dynamic_cast<FarmPassBuyLayer*>(scene()->getChildByName(name(FarmPassLayer::kVipOfferNameId)));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 2);
    EXPECT_EQ(offer->buyButton()->getTitleRenderer()->getString(), getStringById(133) + " $0.99");
    // The records are emptied because the offer has a lock of its own: with the pass already
    // locked, its first tap still sends a message and its second does not.
    device().clearRecords();
    EXPECT_TRUE(tap(offer->buyButton()));
    EXPECT_TRUE(tap(offer->buyButton()));
    EXPECT_EQ(device().messages(), std::vector<int>{79});
    EXPECT_EQ(offer->getParent(), scene()) << "the offer stays open";
}

TEST_F(FarmPassLayerTest, TheOfferShowsTheReachedVipSteps) {
    struct Case {
        int level;
        std::vector<float> centred;  // x of the reached cells when they are centred
        float innerWidth;
    };
    // Level 36 has 3 cells, centred around x = 250 and 113 apart. Level 96 has 9, which run from
    // the left edge instead: the first at 63, the last at 63 + 113 * 8 = 967. An empty list of
    // positions selects the second rule.
    const Case cases[] = {{36, {137, 250, 363}, 2260}, {96, {}, 508}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().useMemory();
        setPass(c.level);
        FarmPassBuyLayer* offer = FarmPassBuyLayer::create();
        ASSERT_NE(offer, nullptr);
        scene()->addChild(offer);
        const int k = FarmPassLayer::reachedSteps();
        for (int i = 0; i < FarmPassLayer::kSteps; ++i) {
            EXPECT_EQ(offer->cell(i)->isVisible(), i < k) << i;
            // Cells beyond the reached steps are hidden, and their positions are left unchecked.
            if (i >= k) continue;
            const float x = c.centred.empty() ? 63.0f + 113.0f * static_cast<float>(i) : c.centred[static_cast<std::size_t>(i)];
            EXPECT_FLOAT_EQ(offer->cell(i)->getPositionX(), x) << i;
            EXPECT_FLOAT_EQ(offer->cell(i)->getPositionY(), 103) << i;
        }
        EXPECT_FLOAT_EQ(offer->rewardList()->getInnerContainerSize().width, c.innerWidth);
        closeAll();
    }
}

TEST_F(FarmPassLayerTest, ClosingAdvancesTheArmedSeasonOnlyWhenAllIsClaimed) {
    for (const bool allClaimed : {false, true}) {
        SCOPED_TRACE(allClaimed ? "all claimed" : "steps left");
        store().useMemory();
        // Level 205 has all 20 steps reached, so 12 collected leaves rewards behind and 20 leaves
        // none. The free track alone decides, as no VIP is stored.
        setPass(205, 0, allClaimed ? 20 : 12);
        store().setInt(FarmPassLayer::kResetKey, 1);
        FarmPassLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        // The counters are made after the pass is opened, so they count only what closing posts.
        Posts checks("check_show_layer");
        Posts icon("update_farm_pass_icon");
        ASSERT_TRUE(tap(layer->closeButton()));
        // Once closing has begun, further taps must do nothing: a second close would post the icon
        // update twice, and a claim would move the collected steps away from 12.
        tap(layer->closeButton());
        tap(layer->claimButton());
        EXPECT_EQ(icon.count, 1);
        EXPECT_EQ(store().getInt(FarmPassLayer::kSeasonKey, -1), allClaimed ? 1 : 0) << "at once";
        EXPECT_EQ(store().getInt(FarmPassLayer::kResetKey, -1), allClaimed ? 0 : 1);
        EXPECT_EQ(store().getInt(FarmPassLayer::kCollectKey, -1), allClaimed ? 0 : 12) << "no claim once closing";
        EXPECT_EQ(checks.count, 0);
        // The season is settled in the frame of the tap, but the notice that lets the map go on
        // comes only when the layer has gone, within 0.35 seconds.
        advance(0.35);
        EXPECT_EQ(checks.count, 1);
        EXPECT_EQ(scene()->getChildByName(name(FarmPassLayer::kNameId)), nullptr);
    }
}

// --- purchases

class FarmPassDeliveryTest : public PurchaseTest {};

TEST_F(FarmPassDeliveryTest, SlotTwentyNineDeliveredTwicePaysTheVipStepsOnce) {
    // The free steps are already collected and the VIP key is unset, so whatever is credited later
    // can come only from the VIP track.
    setPass(36, 0, 3);
    PurchaseAwareScene* s = runScene();
    FarmPassLayer* layer = FarmPassLayer::create();
    ASSERT_NE(layer, nullptr);
    s->addChild(layer, 0, name(FarmPassLayer::kNameId));
    ASSERT_TRUE(tap(layer->offerButton()));
    ASSERT_NE(s->getChildByName(name(FarmPassLayer::kVipOfferNameId)), nullptr);

    pay(29);
    pass();
    EXPECT_EQ(pending(29), 0);
    EXPECT_TRUE(FarmPassLayer::isVip());
    EXPECT_EQ(s->getChildByName(name(FarmPassLayer::kVipOfferNameId)), nullptr) << "the offer goes";
    EXPECT_FALSE(layer->offerButton()->isVisible()) << "the open pass is redrawn";
    // Looks popups up by type and returns them all, so a duplicate would show in the count. It is
    // run afresh each time because a popup closes after its button is pressed and an older pointer
    // would be stale.
    auto completes = [s] {
        std::vector<FarmPassCompleteLayer*> found;
        for (engine::Node* child : s->getChildren())
            if (auto* c = dynamic_cast<FarmPassCompleteLayer*>(child)) found.push_back(c);
        return found;
    };
    ASSERT_EQ(completes().size(), 1u);
    EXPECT_EQ(completes()[0]->getLocalZOrder(), 3);
    ASSERT_TRUE(tap(completes()[0]->okButton()));
    // The key was unset until now; the button starts the VIP track at 0, with nothing claimed yet.
    EXPECT_EQ(store().getInt(FarmPassLayer::kVipCollectKey, -9), 0);
    advance(0.35);

    const Items before = items();
    ASSERT_TRUE(tap(layer->claimButton()));
    advance(2.3);
    EXPECT_EQ(items(), (Items{before.i3 + 1, before.i4 + 1, before.i5 + 1}));
    EXPECT_EQ(store().getInt(FarmPassLayer::kVipCollectKey, -9), 3);

    // The same slot is delivered again after the VIP steps were claimed. The popup may return, but
    // its button must not set the track back to 0, or the three rewards could be claimed twice.
    pay(29);
    pass();
    ASSERT_EQ(completes().size(), 1u);
    ASSERT_TRUE(tap(completes()[0]->okButton()));
    EXPECT_EQ(store().getInt(FarmPassLayer::kVipCollectKey, -9), 3) << "claimed VIP steps stay claimed";
    EXPECT_EQ(FarmPassLayer::claimableCount(), 0);
    EXPECT_FALSE(FarmPassLayer::hasUnclaimedReward(false));
}

// --- on the map, as a player meets it

class FarmPassMapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Narrows the map's chain of popups to the pass reminder, so that the win further down
        // meets the reminder without other steps in between.
        tilecore::testing::keepOnlyChainSteps({LayerClaimFarmPass::kChainStep});
        store().setBool("complete_pet_4", true);
    }
    MainMapScene* enterMap(int from) {
        // The fixture's list goes along to hold on to the maps, since the test works with raw
        // pointers to them.
        MainMapScene* map = tilecore::testing::runMap(from, &kept_);
        advance(0.6);
        return map;
    }
    // Gives null when no pass is open on this map, which is why callers assert the result first.
    static FarmPassLayer* passOn(MainMapScene* map) {
        return dynamic_cast<FarmPassLayer*>(map->getChildByName(name(FarmPassLayer::kNameId)));
    }
    static FarmPassCompleteLayer* completeOn(MainMapScene* map) {
        for (engine::Node* child : map->getChildren())
            if (auto* c = dynamic_cast<FarmPassCompleteLayer*>(child)) return c;
        return nullptr;
    }
    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(FarmPassMapTest, APlayerClaimsBuysTheVipAndStartsTheNextSeason) {
    LevelStore::setCurrentLevel(36);
    MainMapScene* map = enterMap(kEnterAfterLoss);
    // Asked for twice in a row, the pass must open once. The loop then counts children by type, as
    // a lookup by name would find only one of two.
    MainMapScene::showLayer(kLayerFarmPass);
    FarmPassLayer* pass = passOn(map);
    ASSERT_NE(pass, nullptr);
    MainMapScene::showLayer(kLayerFarmPass);
    int passes = 0;
    for (engine::Node* child : map->getChildren()) passes += dynamic_cast<FarmPassLayer*>(child) != nullptr;
    EXPECT_EQ(passes, 1) << "never open twice";

    Items before = items();
    ASSERT_TRUE(tap(pass->claimButton()));
    advance(2.15);
    EXPECT_EQ(items(), (Items{before.i3 + 1, before.i4 + 1, before.i5}));
    EXPECT_EQ(store().getInt(FarmPassLayer::kCollectKey, -1), 3);
    // Gives the reward popup time to leave before the next tap goes to the buttons below it.
    advance(0.35);

    device().clearRecords();
    ASSERT_TRUE(tap(pass->offerButton()));
    auto* offer = dynamic_cast<FarmPassBuyLayer*>(map->getChildByName(name(FarmPassLayer::kVipOfferNameId)));
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(tap(offer->buyButton()));
    ASSERT_EQ(device().messages(), std::vector<int>{79});
    // The device stand-in pays, and its callback reaches the game as on a phone.
    registerNativeCallbacks();
    device().completePurchase(29);
    // The device has to finish its callback before game time moves on; otherwise the second that
    // follows could run out before the payment reaches the game.
    device().waitIdle();
    advance(1.0);
    ASSERT_NE(completeOn(map), nullptr) << "within a second of the payment";
    EXPECT_EQ(map->getChildByName(name(FarmPassLayer::kVipOfferNameId)), nullptr);
    ASSERT_TRUE(tap(completeOn(map)->okButton()));
    advance(0.35);
    // The snapshot is taken again because the free claim above has already raised the counts. Only
    // the three VIP steps are left to pay.
    before = items();
    ASSERT_TRUE(tap(pass->claimButton()));
    advance(2.25);
    EXPECT_EQ(items(), (Items{before.i3 + 1, before.i4 + 1, before.i5 + 1}));
    EXPECT_EQ(store().getInt(FarmPassLayer::kVipCollectKey, -1), 3);
    advance(0.35);
    ASSERT_TRUE(tap(pass->closeButton()));
    advance(0.35);

    // Season 0 complete: the chain after a won level reminds, and the go button opens the pass.
    LevelStore::setCurrentLevel(201);
    // Level 201 is the first with all 20 steps reached, so season 0 is complete. The map is
    // entered as after a win, and from here on the earlier map and pass pointers are replaced.
    map = enterMap(kEnterAfterWin);
    auto* reminder = dynamic_cast<LayerClaimFarmPass*>(map->getChildByName(LayerClaimFarmPass::kNodeName));
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->getLocalZOrder(), 1);
    Posts checks("check_show_layer");
    ASSERT_TRUE(tap(reminder->goButton()));
    advance(0.35);
    EXPECT_EQ(checks.count, 0) << "the reminder hands over";
    // The go button arms the season change and opens the pass without letting the chain go on;
    // that waits until the pass itself is closed.
    EXPECT_EQ(store().getInt(FarmPassLayer::kResetKey, -1), 1);
    pass = passOn(map);
    ASSERT_NE(pass, nullptr);

    // Closed with rewards left: the season stays, and this visit does not remind again.
    ASSERT_TRUE(tap(pass->closeButton()));
    advance(0.35);
    EXPECT_EQ(checks.count, 1);
    // Steps 4 to 20 are still unclaimed on both tracks, so the armed flag alone does not advance
    // the season.
    EXPECT_EQ(FarmPassLayer::season(), 0);
    EXPECT_EQ(map->getChildByName(LayerClaimFarmPass::kNodeName), nullptr);

    // The chain went on to the level start; the player leaves it and opens the pass from its icon.
    if (engine::Node* start = map->getChildByName(name(MainMapScene::kLevelStartNameId))) start->removeFromParent();
    MainMapScene::showLayer(kLayerFarmPass);
    pass = passOn(map);
    ASSERT_NE(pass, nullptr);
    ASSERT_TRUE(tap(pass->claimButton()));
    // A longer wait than before, because this claim covers 17 more steps on both tracks instead of
    // just three.
    advance(5.0);
    ASSERT_TRUE(tap(pass->closeButton()));
    // No time passes between the tap and this check: the season advances as closing starts, now
    // that nothing is left to claim.
    EXPECT_EQ(FarmPassLayer::season(), 1);
    EXPECT_EQ(store().getInt(FarmPassLayer::kResetKey, -1), 0);
    // Level 201 completes season 0 but not season 1, so the reminder has no more reason to show.
    EXPECT_FALSE(FarmPassLayer::shouldShowClaim());
}

}  // namespace
