// The treasure wheel: its stored elite sectors, clock and spins; its screen as a player meets it (spun
// and bought by taps, the turn run by the simulated clock, the purchase delivered by the scene's pass);
// what a kill leaves on disk; its icon and its chain step on the main map.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_sale_treasure_wheel_complete.h"
#include "game/shop/layer_sale_treasure_wheel_help.h"
#include "game/shop/treasure_wheel_icon.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/treasure_wheel_offer_layer.h"
#include "game/shop/treasure_wheel_sale_layer.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::press;
using tilecore::testing::messages;
using tilecore::testing::sounds;

using W = TreasureWheelLayer;
using tilecore::testing::PostCounter;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }

// Goes through isEliteSector instead of splitting the stored text, so it also holds sector 0,
// which counts as elite while its field is 0.
std::set<int> eliteSectors() {
    std::set<int> set;
    for (int i = 0; i < W::kSectors; ++i)
        if (W::isEliteSector(i)) set.insert(i);
    return set;
}

// What the reward journal holds for the item.
int pendingOf(GameItem item) {
    // Entries are numbered from 1 up to the stored serial, inclusive. A settled one may have left
    // no text, so empty entries are skipped. The item is the number before the first '*', and
    // std::stoi throws if there is none.
    int sum = 0;
    const int last = store().getInt(RewardJournal::kSerialKey, 0);
    for (int e = 1; e <= last; ++e) {
        const std::string v = store().getString(RewardJournal::entryKey(e), "");
        if (!v.empty() && std::stoi(v.substr(0, v.find('*'))) == item) sum += RewardJournal::pendingCount(e);
    }
    return sum;
}

int boosters() { return ItemInventory::count(kItemRocket); }

// Seeds the draws so that the next spin, with the run's bought count as it stands, lands there.
bool seedSpin(int right, int left) {
    // The bought count picks the kind of sector that the right wheel may land on. Purchases must
    // therefore be delivered before the seed is searched, or the spin would draw under another
    // rule.
    const int bought = W::boughtTimes();
    for (uint32_t s = 1; s < 20000; ++s) {
        engine::Random::seed(s);
        // The right sector is drawn before the left one, in the order the spin uses. Swapped, the
        // same seed would give another pair.
        const int r = W::drawRightSector(bought);
        const int l = engine::Random::cRand() % W::kSectors;
        if (r == right && l == left) {
            // Trying the seed has used up its first draws, so it is set again for the spin to get
            // the same ones.
            engine::Random::seed(s);
            return true;
        }
    }
    // Reached when the pair cannot come up, such as an elite right sector with three spins bought.
    // Callers assert the result, so such a case stops at once.
    return false;
}

class TreasureWheelTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        scene_ = runScene();
        // The wheel keeps part of its state in statics, which would otherwise carry over from the
        // test before.
        W::reset();
    }
    // The wheel as the map's switch adds it, past its opening.
    W* openWheel() {
        // The name matters as much as the parent, because wheelOnScene and other lookups find the
        // wheel by it. The 1.3 seconds let the opening finish before a test presses a button.
        W* wheel = W::create();
        if (!wheel) return nullptr;
        scene_->addChild(wheel, 0, name(W::kNameId));
        advance(1.3);
        return wheel;
    }
    W* wheelOnScene() const { return dynamic_cast<W*>(scene_->getChildByName(name(W::kNameId))); }
    // Paid on the device and delivered by the scene's next pass.
    void buySpins(int n) {
        // All n payments are recorded first and then taken one per pass, so n passes are needed:
        // after buySpins(2) two spins wait and two are counted as bought.
        pay(W::kStoreSlot, n);
        // The pass delivers one purchase of a slot each second.
        for (int i = 0; i < n; ++i) pass();
    }
    engine::Node* prizePopup() const { return scene_->getChildByName(W::kPrizeNodeName); }
    // The prize popup's claim: it goes, then tells the wheel.
    void claim() {
        // Keeps the popup's own order, gone first and notice second. Without a popup just the
        // notice is posted, which lets a test send a claim that belongs to no spin.
        if (engine::Node* popup = prizePopup()) popup->removeFromParent();
        engine::NotificationCenter::instance().post(W::kClaimedNotice);
    }
    // A spin pressed, shown, claimed and its mark landed.
    void spinThrough(W* wheel) {
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on after
        // a failure here. The waits cover the popup at 5.4 seconds and the 4 seconds that the mark
        // and the count need.
        ASSERT_TRUE(press(wheel->spinButton()));
        advance(5.5);
        ASSERT_NE(prizePopup(), nullptr);
        claim();
        advance(4.0);
        ASSERT_FALSE(wheel->isSpinning());
    }
    std::vector<std::string> labels(W* wheel) const {
        std::vector<std::string> out;
        for (int i = 0; i < W::kSectors; ++i) out.push_back(wheel->sectorLabel(i)->getString());
        return out;
    }
    // Reads the marks drawn on the screen, while eliteSectors reads the stored state. The two
    // differ from the press of a spin until its mark has landed.
    std::set<int> marksShown(W* wheel) const {
        std::set<int> shown;
        for (int i = 0; i < W::kSectors; ++i)
            if (wheel->eliteMark(i)->isVisible()) shown.insert(i);
        return shown;
    }

    PurchaseAwareScene* scene_ = nullptr;
};

// --- the stored state

TEST_F(TreasureWheelTest, TheEliteSectorsReadPieceByPiece) {
    // Sector 0 is elite even where its field says 0. A field counts by its leading digits if they
    // are not zero: 12a reads as 12 and 007 as 7, while x, -1, +1 and a field starting with a
    // space count as 0. Fields after the eighth change nothing.
    struct Case {
        const char* stored;
        std::set<int> elite;
        const char* logged;  // a fragment of the warning, or null
    } cases[] = {
        {"", {0}, nullptr},
        {"0*0*1*0*0*0*0*0", {0, 2}, nullptr},
        {"1*1*1*1*1*1*1*1", {0, 1, 2, 3, 4, 5, 6, 7}, nullptr},
        {"0*x*12a**2", {0, 2, 4}, "not numbers"},
        {"-1*+1* 1*007", {0, 3}, "not numbers"},
        {"0*1*0*0*0*0*0*0*1*1", {0, 1}, "the rest is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The warning is given once per stored text and remembered in a static, so both the log
        // and the statics are cleared before each case.
        engine::Log::clearHistory();
        W::resetStatics();
        store().setString(W::kEliteKey, c.stored);
        EXPECT_EQ(eliteSectors(), c.elite);
        EXPECT_EQ(W::eliteCount(), static_cast<int>(c.elite.size()));
        // Sectors outside 0 to 7 are answered with false instead of being wrapped or clamped to a
        // valid one.
        EXPECT_FALSE(W::isEliteSector(8));
        EXPECT_FALSE(W::isEliteSector(-1));
        if (c.logged)
            EXPECT_EQ(tilecore::testing::warningsAbout(c.logged), 1) << "once per stored text";
        else
            EXPECT_EQ(tilecore::testing::warningsAbout("treasure wheel"), 0);
    }
}

TEST_F(TreasureWheelTest, MarkingASectorStoresEightFields) {
    struct Case {
        // Marking rewrites the whole text as eight fields of 0 or 1: 12a and 2 become 1, x becomes
        // 0 and the ninth and tenth fields are dropped. A sector out of range writes nothing, so
        // 0*1 is not even filled up to eight fields.
        const char* stored;
        int sector;
        const char* after;
    } cases[] = {
        {"", 3, "0*0*0*1*0*0*0*0"},
        {"", 2, "0*0*1*0*0*0*0*0"},
        {"0*0*1*0*0*0*0*0", 5, "0*0*1*0*0*1*0*0"},
        {"0*x*12a**2*0*0*0*1*1", 7, "0*0*1*0*1*0*0*1"},
        {"0*1", 8, "0*1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().setString(W::kEliteKey, c.stored);
        W::markEliteSector(c.sector);
        EXPECT_EQ(store().getString(W::kEliteKey, "-"), c.after);
    }
}

TEST_F(TreasureWheelTest, TheRunLastsOneDay) {
    struct Case {
        // An end exactly one day ahead is accepted, while 86401 seconds is more than a run can
        // last and counts as no run. At 0 the run is already over, so the last valid value is 1.
        int ahead;
        int left;
    } cases[] = {{86400, 86400}, {86401, -1}, {1, 1}, {0, -1}, {-5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead);
        store().setDouble(W::kEndTimeKey, static_cast<double>(secondsNow()) + c.ahead);
        W::endTime = -1;
        EXPECT_EQ(W::secondsLeft(), c.left);
        // Clearing the flag in each turn leaves the time as the sole reason for the first answer.
        // After markShown the answer is false even while the run still has time left.
        store().setInt(W::kCanShowKey, 0);
        EXPECT_EQ(W::shouldShow(), c.left > 0);
        W::markShown();
        EXPECT_FALSE(W::shouldShow()) << "once per installation";
    }
}

TEST_F(TreasureWheelTest, TheDrawKeepsToTheQualifyingSectors) {
    // Up to three bought, the draw takes sectors that are not yet elite; at four it takes elite
    // ones; at five it takes any. With 1, 3, 5 and 7 marked, three bought allows 2, 4 and 6, and
    // four bought allows 0, 1, 3, 5 and 7.
    struct Case {
        const char* elite;
        int bought;
        std::set<int> lands;
    } cases[] = {
        {"", 0, {1, 2, 3, 4, 5, 6, 7}},
        {"0*1*0*1*0*1*0*1", 3, {2, 4, 6}},
        {"0*1*0*1*0*1*0*1", 4, {0, 1, 3, 5, 7}},
        {"", 4, {0}},
        {"0*1*0*1*0*1*0*1", 5, {0, 1, 2, 3, 4, 5, 6, 7}},
        // Nothing left to turn elite: any sector, and the draw still ends.
        {"1*1*1*1*1*1*1*1", 3, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.elite) + " / " + std::to_string(c.bought));
        store().setString(W::kEliteKey, c.elite);
        std::set<int> seen;
        // The sets are compared for equality, so 300 draws have to miss every forbidden sector and
        // also reach each allowed one at least once.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            engine::Random::seed(seed);
            seen.insert(W::drawRightSector(c.bought));
        }
        EXPECT_EQ(seen, c.lands);
    }
}

TEST_F(TreasureWheelTest, PrizesFollowTheSectors) {
    // The left index picks the coins and the right one the boosters, but an elite right sector
    // pays 100 whatever its index. An index of 9 lies outside the wheel and gives 22000 and 12
    // instead of a read past the table.
    struct Case {
        int left, right;
        bool elite;
        int coins, boosters;
    } cases[] = {
        {4, 0, true, 11500, 100}, {3, 2, false, 19000, 16}, {0, 5, false, 22000, 12},
        {7, 3, true, 14500, 100}, {9, 9, false, 22000, 12},
    };
    for (const Case& c : cases) {
        W::rewardIndexLeft = c.left;
        W::rewardIndexRight = c.right;
        W::rewardRightElite = c.elite;
        EXPECT_EQ(W::coinPrize(), c.coins) << c.left;
        EXPECT_EQ(W::boosterPrize(), c.boosters) << c.right;
    }
}

// --- the screen

TEST_F(TreasureWheelTest, AFreshRunShowsSectorZeroEliteAndSellsASpin) {
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(sounds("aad_int_variable"), 1);
    EXPECT_EQ(marksShown(wheel), (std::set<int>{0}));
    // Sector 0 shows x100 because it is elite from the start; the other seven show their plain
    // amounts.
    EXPECT_EQ(labels(wheel), (std::vector<std::string>{"x100", "x12", "x16", "x14", "x10", "x12", "x16", "x14"}));
    EXPECT_EQ(wheel->eliteCountLabel()->getString(), "1");
    EXPECT_TRUE(wheel->buyButton()->isVisible());
    EXPECT_TRUE(wheel->notBoughtCaption()->isVisible());
    EXPECT_FALSE(wheel->boughtCaption()->isVisible());
    EXPECT_EQ(wheel->notBoughtCaption()->getString(), TextFormatter::getCsvString(W::kTextTable, 2));
    EXPECT_EQ(wheel->statusLabel()->getString(), breakLongString(TextFormatter::getCsvString(W::kTextTable, 17), 2));
    EXPECT_FALSE(wheel->hintLabel()->isVisible());
    EXPECT_FALSE(wheel->elitePanel()->isVisible());
    // One button carries two faces. With no spin waiting it shows the buying face, and a press on
    // it sends a purchase instead of turning the wheels.
    EXPECT_TRUE(wheel->buyFace()->isVisible());
    EXPECT_FALSE(wheel->spinFace()->isVisible());
    EXPECT_FLOAT_EQ(wheel->spinButton()->getScale(), 1.0f);
    for (bool right : {false, true})
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(wheel->highlight(right, i)->isVisible());
    // One whole second of the day has been counted down during the 1.3 seconds of the opening.
    EXPECT_EQ(wheel->countdown()->label()->getString(), formatCountdown(86399));
    EXPECT_TRUE(wheel->idleNode()->isVisible());
}

TEST_F(TreasureWheelTest, OnATallScreenTheLayoutTheTopBarAndTheCloseAreaMoveDown) {
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall);
        W* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        const float lift = tall ? 80.0f : 0.0f;
        EXPECT_FLOAT_EQ(wheel->root()->getPositionY(), lift);
        // The two groups get the same lift as the root they sit under, in addition to it.
        EXPECT_FLOAT_EQ(engine::Layout::childByPath(wheel->root(), "content/leftGroup")->getPositionY(), lift);
        EXPECT_FLOAT_EQ(engine::Layout::childByPath(wheel->root(), "content/rightGroup")->getPositionY(), lift);
        wheel->removeFromParent();
    }
}

TEST_F(TreasureWheelTest, TheFirstCloseOffersALastChanceAndTheSecondCloses) {
    struct Case {
        // Sector 0 alone does not count as something won, so that wheel gets the plain offer. With
        // sector 2 marked too, the player has an elite sector to lose and gets the sale.
        const char* elite;
        int offerNameId;
        bool sale;
    } cases[] = {{"", W::kOfferNameId, false}, {"0*0*1", W::kSaleNameId, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elite);
        store().setString(W::kEliteKey, c.elite);
        W* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(press(wheel->closeButton()));
        engine::Node* offer = scene_->getChildByName(name(c.offerNameId));
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(dynamic_cast<TreasureWheelSaleLayer*>(offer) != nullptr, c.sale);
        EXPECT_EQ(dynamic_cast<TreasureWheelOfferLayer*>(offer) != nullptr, !c.sale);
        EXPECT_EQ(offer->getLocalZOrder(), 0);
        advance(1.0);
        EXPECT_EQ(wheelOnScene(), wheel) << "the wheel stays";
        // closing() is already true after the first press although the wheel stays up, so it does
        // not mean that the closing frames are playing. The next press then closes and offers
        // nothing more.
        EXPECT_TRUE(wheel->closing());
        // The player leaves the offer, then closes the wheel.
        offer->removeFromParent();
        ASSERT_TRUE(press(wheel->closeButton()));
        press(wheel->closeButton());
        EXPECT_EQ(scene_->getChildByName(name(W::kOfferNameId)), nullptr);
        EXPECT_EQ(scene_->getChildByName(name(W::kSaleNameId)), nullptr);
        EXPECT_EQ(wheel->timeline()->getEndFrame(), 100);
        advance(0.3);
        // The chain is told when the wheel has gone, not when close is pressed. Posted earlier,
        // the next popup could open over a wheel still playing its end.
        EXPECT_EQ(checks.count, 0);
        advance(0.1);
        EXPECT_EQ(checks.count, 1);
        EXPECT_EQ(wheelOnScene(), nullptr);
        EXPECT_EQ(sounds("aad_abs_ghost"), 1);
        // Three presses are made but two are heard: the one that brought the offer and the one
        // that closed. The press during the close is ignored.
        EXPECT_EQ(sounds("aad_far_if"), 2);
        engine::AudioEngine::clear();
    }
}

TEST_F(TreasureWheelTest, ASpinPressedUnboughtBuysOnceUntilDelivered) {
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // Forgets the sounds of the opening, so the counts below belong to the presses alone.
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(wheel->spinButton()));
    EXPECT_EQ(sounds("aad_far_if"), 1);
    EXPECT_EQ(messages(62), 1);
    EXPECT_FALSE(wheel->isSpinning());
    // A press without a bought spin sends a purchase and nothing else: no spin starts and no prize
    // is written to the journal.
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    press(wheel->spinButton());
    // Both buttons share one lock, so neither can send a second purchase after the other. The
    // delivery takes the lock away.
    press(wheel->buyButton());
    EXPECT_EQ(messages(62), 1) << "locked until the spin is delivered";
    EXPECT_EQ(sounds("aad_far_if"), 1);

    buySpins(1);
    EXPECT_FALSE(wheel->isBuyLocked());
    EXPECT_FALSE(wheel->buyButton()->isVisible());
    EXPECT_TRUE(wheel->spinFace()->isVisible());
    EXPECT_TRUE(wheel->boughtCaption()->isVisible());
    EXPECT_EQ(wheel->statusLabel()->getString(), breakLongString(TextFormatter::getCsvString(W::kTextTable, 3), 3));
    EXPECT_TRUE(wheel->hintLabel()->isVisible()) << "one elite sector: the hint";
    // A waiting spin pulses between 1.0 and 1.1 each second.
    float low = 2.0f, high = 0.0f;
    // Ninety frames are meant to take in a whole pulse. The starting values lie outside the
    // pulse's range, so the first frame replaces both.
    for (int i = 0; i < 90; ++i) {
        frame();
        low = std::min(low, wheel->spinButton()->getScale());
        high = std::max(high, wheel->spinButton()->getScale());
    }
    EXPECT_NEAR(low, 1.0f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);
}

TEST_F(TreasureWheelTest, APressStoresTheSpinAndTheTurnOnlyShowsIt) {
    // Gives the settings a disk in memory, so committedSettings can tell what was really saved
    // from what is merely set.
    useMemoryDisk();
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    buySpins(1);
    const int coins = CoinWallet::balance();
    const int items = boosters();
    // Right sector 2 and left sector 3 make the prize known beforehand: 16 boosters and 19000
    // coins. The seed is searched after the purchase because the bought count steers the draw.
    ASSERT_TRUE(seedSpin(2, 3));
    ASSERT_TRUE(press(wheel->spinButton()));
    press(wheel->spinButton());
    EXPECT_TRUE(wheel->isSpinning());
    // From here the outcome is fixed, before a wheel has turned: the spin is used, the mark stored
    // and the prize in the journal, one entry for the coins and one for the boosters. The turn
    // merely presents it.
    EXPECT_EQ(W::waitingSpins(), 0);
    EXPECT_EQ(store().getString(W::kEliteKey, ""), "0*0*1*0*0*0*0*0");
    EXPECT_EQ(pendingOf(kItemCoins), 19000);
    EXPECT_EQ(pendingOf(kItemRocket), 16);
    EXPECT_EQ(RewardJournal::pendingEntries(), 2) << "one spin, once";
    EXPECT_EQ(CoinWallet::balance(), coins);
    frame();
    // The press must reach the disk within a frame, or a kill during the turn could lose the prize
    // or give the spin back.
    EXPECT_EQ(committedSettings().count(W::kEliteKey), 1u);
    // The screen still shows the wheel before the spin.
    EXPECT_EQ(wheel->sectorLabel(2)->getString(), "x16");
    EXPECT_FALSE(wheel->eliteMark(2)->isVisible());
    EXPECT_EQ(wheel->eliteCountLabel()->getString(), "1");
    EXPECT_FALSE(wheel->spinButton()->isEnabled());
    EXPECT_FALSE(wheel->closeButton()->isEnabled());
    EXPECT_FALSE(wheel->idleNode()->isVisible());
    EXPECT_FALSE(wheel->spinFace()->isVisible());
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses to close during a spin.
    wheel->onButtonTouch(wheel->closeButton(), engine::TouchEventType::Ended);
    EXPECT_FALSE(wheel->closing()) << "no close while the spin is shown";

    advance(3.85);
    EXPECT_FALSE(wheel->highlight(true, 0)->isVisible());
    advance(0.1);
    EXPECT_TRUE(wheel->highlight(true, 0)->isVisible()) << "the right wheel stops at 3.9 s";
    EXPECT_TRUE(wheel->highlight(true, 1)->isVisible());
    EXPECT_FALSE(wheel->highlight(false, 0)->isVisible());
    // Twelve full turns make 4320 degrees, less 45 for each sector: 2 x 45 = 90 on the right and 3
    // x 45 = 135 on the left.
    EXPECT_NEAR(wheel->disc(true)->getRotation(), 4320 - 90, 0.01);
    advance(0.5);
    EXPECT_TRUE(wheel->highlight(false, 0)->isVisible()) << "the left wheel stops at 4.4 s";
    EXPECT_NEAR(wheel->disc(false)->getRotation(), 4320 - 135, 0.01);
    // Together with the earlier waits this comes to 5.35 seconds and one frame, just short of the
    // popup at 5.4.
    advance(0.9);
    EXPECT_EQ(prizePopup(), nullptr);
    EXPECT_EQ(CoinWallet::balance(), coins);
    advance(0.1);
    ASSERT_NE(dynamic_cast<LayerSaleTreasureWheelComplete*>(prizePopup()), nullptr) << "the prize popup at 5.4 s";
    EXPECT_EQ(W::coinPrize(), 19000);
    EXPECT_EQ(W::boosterPrize(), 16);
    // The prize moves from the journal to the balances when the popup appears, not when it is
    // claimed. The journal has to be empty then, or the next start would pay the same entries
    // again.
    EXPECT_EQ(CoinWallet::balance(), coins + 19000);
    EXPECT_EQ(boosters(), items + 16);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);

    // The claim: the mark flies to sector 2, then the count pops.
    claim();
    EXPECT_TRUE(wheel->flyingMark()->isVisible());
    EXPECT_FLOAT_EQ(wheel->flyingMark()->getScale(), 1.3f);
    // The mark lands between 1.15 and 1.25 seconds after the claim. Just then sector 2 changes
    // from x16 to x100; the elite count follows later and the buttons come back last, within 4
    // seconds in all.
    advance(1.15);
    EXPECT_FALSE(wheel->eliteMark(2)->isVisible());
    advance(0.1);
    EXPECT_TRUE(wheel->eliteMark(2)->isVisible());
    EXPECT_EQ(wheel->sectorLabel(2)->getString(), "x100");
    EXPECT_FALSE(wheel->flyingMark()->isVisible());
    EXPECT_EQ(wheel->eliteCountLabel()->getString(), "1");
    advance(1.25);
    EXPECT_EQ(wheel->eliteCountLabel()->getString(), "2");
    EXPECT_TRUE(wheel->elitePanel()->isVisible());
    EXPECT_FALSE(wheel->spinButton()->isEnabled());
    advance(1.5);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_TRUE(wheel->spinButton()->isEnabled());
    EXPECT_TRUE(wheel->closeButton()->isEnabled());
    EXPECT_TRUE(wheel->idleNode()->isVisible());
    EXPECT_FLOAT_EQ(wheel->eliteCountLabel()->getScale(), 0.3f);
    EXPECT_EQ(CoinWallet::balance(), coins + 19000) << "paid once";
    EXPECT_EQ(boosters(), items + 16);
    // A second claim notice finds no spin to finish.
    claim();
    // A notice without a spin must not start the flight of a mark or lock the buttons again.
    EXPECT_FALSE(wheel->isSpinning());
}

TEST_F(TreasureWheelTest, SpinsOneToThreeTurnASectorEliteAndTheFourthLandsOnOne) {
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    for (int spin = 1; spin <= 4; ++spin) {
        SCOPED_TRACE(spin);
        buySpins(1);
        ASSERT_EQ(W::boughtTimes(), spin);
        // Taken before the press, because the press itself marks the sector. Read afterwards, each
        // landing would look as if it had been elite already.
        const std::set<int> before = eliteSectors();
        const int coins = CoinWallet::balance();
        const int items = boosters();
        engine::Random::seed(static_cast<uint32_t>(100 + spin));
        ASSERT_TRUE(press(wheel->spinButton()));
        const int r = W::rewardIndexRight;
        EXPECT_EQ(before.count(r) == 1, spin == 4);
        EXPECT_TRUE(W::isEliteSector(r));
        // Sector 0 and one more per spin give 2, 3 and 4. The fourth spin lands on a sector that
        // is elite already, so the count stays at 4.
        EXPECT_EQ(W::eliteCount(), spin <= 3 ? spin + 1 : 4);
        advance(5.5);
        // What counts is whether the sector was elite before the press. A sector that this spin
        // turns elite still pays its plain amount and is worth 100 from the next landing on.
        const int paid = spin == 4 ? 100 : W::rewardBoosterCount[static_cast<std::size_t>(r)];
        EXPECT_EQ(boosters(), items + paid);
        EXPECT_EQ(CoinWallet::balance(),
                  coins + W::rewardCoinsCount[static_cast<std::size_t>(W::rewardIndexLeft)]);
        claim();
        if (spin == 4) {
            EXPECT_FALSE(wheel->isSpinning()) << "no mark flies: the buttons come back at once";
            EXPECT_TRUE(wheel->spinButton()->isEnabled());
            EXPECT_FALSE(wheel->flyingMark()->isVisible());
        }
        advance(4.0);
        // With the mark landed, the screen and the store agree again.
        EXPECT_EQ(marksShown(wheel), eliteSectors());
        EXPECT_EQ(wheel->eliteCountLabel()->getString(), std::to_string(W::eliteCount()));
    }
}

TEST_F(TreasureWheelTest, TwoPurchasesBeforeASpinGiveTwoSpinsThatAvoidEliteSectors) {
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // Both purchases arrive before the first spin, so both spins are drawn with a bought count of
    // 2. The rule follows the purchases and not the number of spins already made.
    buySpins(2);
    EXPECT_EQ(W::waitingSpins(), 2);
    EXPECT_EQ(W::boughtTimes(), 2);
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        const std::set<int> before = eliteSectors();
        spinThrough(wheel);
        EXPECT_EQ(before.count(W::rewardIndexRight), 0u);
        EXPECT_EQ(W::waitingSpins(), 1 - spin);
        EXPECT_EQ(wheel->spinFace()->isVisible(), spin == 0) << "a spin still waits";
        EXPECT_EQ(wheel->buyButton()->isVisible(), spin == 1);
    }
    // Sector 0 and the two sectors just won; spinning does not change the bought count.
    EXPECT_EQ(W::eliteCount(), 3);
    EXPECT_EQ(W::boughtTimes(), 2);
}

TEST_F(TreasureWheelTest, LeftFourWithRightZeroPays11500CoinsAnd100Boosters) {
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // The delivery raises the stored 3 to 4, the one count at which the draw must take an elite
    // sector. With no other sector marked, that leaves sector 0, so seedSpin can find the pair 0
    // and 4.
    store().setInt(W::kBoughtTimesKey, 3);
    buySpins(1);
    const int coins = CoinWallet::balance();
    const int items = boosters();
    ASSERT_TRUE(seedSpin(0, 4));
    ASSERT_TRUE(press(wheel->spinButton()));
    EXPECT_TRUE(W::rewardRightElite);
    EXPECT_EQ(store().getString(W::kEliteKey, "-"), "") << "sector 0 needs no mark";
    advance(5.5);
    EXPECT_EQ(CoinWallet::balance(), coins + 11500);
    EXPECT_EQ(boosters(), items + 100);
    claim();
    // No mark flies for a sector that was elite before, so the buttons are back right after the
    // claim without any wait.
    EXPECT_TRUE(wheel->closeButton()->isEnabled());
}

TEST_F(TreasureWheelTest, AllEightEliteWithThreeBoughtStillSpins) {
    store().setString(W::kEliteKey, "1*1*1*1*1*1*1*1");
    // One delivery makes the count 3, which asks for a sector that is not elite when there is
    // none. The draw has to fall back to any sector instead of searching without end.
    store().setInt(W::kBoughtTimesKey, 2);
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    buySpins(1);
    ASSERT_EQ(W::boughtTimes(), 3);
    const int items = boosters();
    ASSERT_TRUE(press(wheel->spinButton()));
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_TRUE(W::rewardRightElite);
    advance(5.5);
    EXPECT_EQ(boosters(), items + 100);
    claim();
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(store().getString(W::kEliteKey, "-"), "1*1*1*1*1*1*1*1");
}

TEST_F(TreasureWheelTest, AKillBetweenSpinAndClaimPaysOnceAndKeepsTheMark) {
    struct Case {
        const char* what;
        // The prize is paid at 5.4 seconds. A kill at 2.0 leaves two journal entries for the next
        // start to settle, and one at 6.0 leaves none; the balances must come out the same in
        // both.
        double shown;  // seconds of the turn before the kill
    } cases[] = {{"while the wheels turn", 2.0}, {"with the prize popup open", 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with an empty store. The scene and the wheel's statics belong to the
        // former run and have to be renewed with it.
        restartOn({});
        scene_ = runScene();
        W::reset();
        W* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        // Two spins are bought so that the restart can show both halves: the pressed spin stays
        // used and the other one is still there.
        buySpins(2);
        const int coins = CoinWallet::balance();
        const int items = boosters();
        ASSERT_TRUE(seedSpin(2, 3));
        ASSERT_TRUE(press(wheel->spinButton()));
        advance(c.shown);
        // Starts again from what had been saved and nothing else, which is what a killed game
        // would find.
        restartOn(committedSettings());
        EXPECT_EQ(RewardJournal::settleAtStartUp(), c.shown < 5.4 ? 2 : 0);
        EXPECT_EQ(CoinWallet::balance(), coins + 19000);
        EXPECT_EQ(boosters(), items + 16);
        EXPECT_EQ(W::waitingSpins(), 1) << "one spin used, one still waits";
        EXPECT_EQ(eliteSectors(), (std::set<int>{0, 2}));
        // Settling again finds nothing, so a further start cannot pay the prize twice.
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
        EXPECT_EQ(CoinWallet::balance(), coins + 19000);
    }
}

TEST_F(TreasureWheelTest, TheDeliveryShowsTheSpinAndTakesTheOffersAway) {
    store().setString(W::kEliteKey, "0*1");
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    // The purchase is under way before the wheel's close brings up the sale, so the delivery comes
    // while both are open.
    ASSERT_TRUE(press(wheel->buyButton()));
    ASSERT_TRUE(press(wheel->closeButton()));
    auto* sale = dynamic_cast<TreasureWheelSaleLayer*>(scene_->getChildByName(name(W::kSaleNameId)));
    ASSERT_NE(sale, nullptr);
    // The wheel opens one of the two popups, here the sale because sector 1 is marked. The other
    // is added by hand under its name, so that one delivery has to deal with both.
    auto* offer = TreasureWheelOfferLayer::create();
    scene_->addChild(offer, 0, name(W::kOfferNameId));
    buySpins(1);
    EXPECT_EQ(W::waitingSpins(), 1);
    EXPECT_TRUE(wheel->spinFace()->isVisible());
    EXPECT_FALSE(wheel->isBuyLocked());
    EXPECT_EQ(scene_->getChildByName(name(W::kOfferNameId)), nullptr) << "removed at once";
    // The sale is treated differently from the offer: it plays its closing frames and leaves the
    // scene a moment later.
    EXPECT_TRUE(sale->isClosing());
    advance(0.4);
    EXPECT_EQ(scene_->getChildByName(name(W::kSaleNameId)), nullptr);
    EXPECT_FALSE(wheel->buyButton()->isVisible()) << "hidden while a spin waits";
    EXPECT_EQ(messages(62), 1);
}

TEST_F(TreasureWheelTest, HelpOpensOnceOnTheWheelsParent) {
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(press(wheel->helpButton()));
    press(wheel->helpButton());
    int pages = 0;
    for (engine::Node* child : scene_->getChildren()) pages += dynamic_cast<LayerSaleTreasureWheelHelp*>(child) != nullptr;
    EXPECT_EQ(pages, 1);
    EXPECT_NE(scene_->getChildByName(W::kHelpNodeName), nullptr);
}

TEST_F(TreasureWheelTest, TheCountdownTicksAndStopsAtZeroAfterTheEnd) {
    // Of the 3 seconds, 1.3 go by during the opening, so the label starts at 2. It stays at 0
    // after the end and does not go below it.
    store().setDouble(W::kEndTimeKey, static_cast<double>(secondsNow()) + 3);
    W::endTime = -1;
    W* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->countdown()->label()->getString(), formatCountdown(2));
    advance(3.0);
    EXPECT_EQ(wheel->countdown()->label()->getString(), formatCountdown(0));
    advance(2.0);
    EXPECT_EQ(wheel->countdown()->label()->getString(), formatCountdown(0));
}

// --- on the main map

class TreasureWheelMapTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // Leaves the wheel's step as the one in the chain, so that no other popup opens over the
        // map and no other step takes its turn first.
        tilecore::testing::keepOnlyChainSteps({W::kChainStep});
        store().setBool("complete_pet_4", true);
    }
    MainMapScene* enterMap(int level, int from) {
        // The level has to be set before the map runs, because the schedule decides on entry
        // whether a run begins. Level 31 starts one here and level 30 does not.
        LevelStore::setCurrentLevel(level);
        MainMapScene* map = tilecore::testing::runMap(from, &kept_);
        advance(1.5);
        return map;
    }
    static MapEventIcon* icon(MainMapScene* map) {
        return dynamic_cast<MapEventIcon*>(map->controllerOf(TreasureWheelIcon::kNodeNameId));
    }
    static W* wheelOn(MainMapScene* map) { return dynamic_cast<W*>(map->getChildByName(name(W::kNameId))); }
    static void claimOn(MainMapScene* map) {
        if (engine::Node* popup = map->getChildByName(W::kPrizeNodeName)) popup->removeFromParent();
        engine::NotificationCenter::instance().post(W::kClaimedNotice);
    }
    // Handed to runMap at each entry. References held here last until the fixture goes, beyond the
    // change from one map to the next.
    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(TreasureWheelMapTest, TheIconShowsTheRunAndAWaitingSpinAfterItsEnd) {
    // An ahead of 0 writes no end time at all, which stands for a run that never began. A waiting
    // spin keeps the icon up without a running clock, so that a paid spin can still be used.
    struct Case {
        const char* what;
        int ahead;
        int waiting;
        bool shown;
        std::string countdown;
    } cases[] = {
        {"running", 5000, 0, true, ""},
        {"ended", -10, 0, false, ""},
        {"ended with a spin waiting", -10, 1, true, formatCountdown(0)},
        {"never started, a spin waiting", 0, 1, true, formatCountdown(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is started afresh for each case, so the flag that SetUp wrote has to be set
        // again.
        store().useMemory();
        store().setBool("complete_pet_4", true);
        if (c.ahead) store().setDouble(W::kEndTimeKey, static_cast<double>(secondsNow()) + c.ahead);
        store().setInt(W::kBoughtKey, c.waiting);
        // Marks the wheel as already shown, so the chain does not open it and the tap on the icon
        // is what brings it up.
        store().setInt(W::kCanShowKey, 1);
        W::endTime = -1;
        // Below the schedule's level for the wheel, so the map starts no run.
        MainMapScene* map = enterMap(30, kEnterAfterStartUp);
        MapEventIcon* i = icon(map);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(map->getChildByName(TreasureWheelIcon::kControllerName), i);
        i->refresh();
        EXPECT_EQ(i->iconNode()->isVisible(), c.shown);
        if (c.shown) {
            // For a running clock the expected text is worked out here, as time has passed since
            // the table was built. The rows that have ended use their fixed zero.
            EXPECT_EQ(i->countdownLabel()->getString(), c.ahead > 0 ? formatCountdown(W::secondsLeft()) : c.countdown);
            ASSERT_TRUE(press(i->button()));
            advance(0.1);
            W* wheel = wheelOn(map);
            ASSERT_NE(wheel, nullptr) << "the tap opens the wheel";
            advance(1.3);
            if (c.waiting) {
                ASSERT_TRUE(press(wheel->spinButton()));
                EXPECT_TRUE(wheel->isSpinning());
                EXPECT_EQ(W::waitingSpins(), 0);
                advance(6.0);
                claimOn(map);
                advance(4.0);
                i->refresh();
                // Once the last waiting spin is used and the run is over, nothing keeps the icon
                // on the map.
                EXPECT_EQ(i->iconNode()->isVisible(), c.ahead > 0) << "nothing waits any more";
            }
        }
        // Clears the running scene before the next case renews the store and enters a new map.
        engine::Director::instance().reset();
    }
}

// A player at level 31 meets the wheel: the schedule starts it, the chain opens it once, two spins are
// bought, the first pays left 3 and right 2, and the fourth bought spin lands on an elite sector.
TEST_F(TreasureWheelMapTest, APlayerBuysAndSpinsTheWheelFromItsFirstDay) {
    // Read before the map is entered, since the end of the run is counted from the moment of
    // entry. The clock has moved on by the later checks, so they use secondsNow() again.
    const int start = secondsNow();
    MainMapScene* map = enterMap(31, kEnterAfterLoss);
    EXPECT_EQ(ActivityScheduleLoader::startCount(EActivitiesType::TreasureWheel), 1);
    EXPECT_EQ(store().getDouble(W::kEndTimeKey, 0.0), static_cast<double>(start) + 86400) << "a run of one day";
    EXPECT_EQ(W::secondsLeft(), start + 86400 - secondsNow());
    W* wheel = wheelOn(map);
    ASSERT_NE(wheel, nullptr) << "step 9 opens the wheel";
    EXPECT_TRUE(popupChainStepIsEnteredOnly(W::kChainStep)) << "not on a map right after start-up";
    // The chain's opening has set the flag, which keeps the next map entry from opening the wheel
    // by itself.
    EXPECT_EQ(store().getInt(W::kCanShowKey, 0), 1);
    ASSERT_TRUE(icon(map)->iconNode()->isVisible());

    // Closed twice (the offer left between), the chain goes on; the next map entry opens nothing.
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(wheel->closeButton()));
    engine::Node* offer = map->getChildByName(name(W::kOfferNameId));
    ASSERT_NE(dynamic_cast<TreasureWheelOfferLayer*>(offer), nullptr);
    offer->removeFromParent();
    ASSERT_TRUE(press(wheel->closeButton()));
    advance(0.4);
    EXPECT_EQ(checks.count, 1);
    ASSERT_EQ(wheelOn(map), nullptr);
    // Looks at the new map from here on; the pointer to the old one is given up.
    map = enterMap(31, kEnterAfterLoss);
    EXPECT_EQ(wheelOn(map), nullptr) << "once per installation";

    // From the icon: two purchases before a spin.
    ASSERT_TRUE(press(icon(map)->button()));
    advance(1.4);
    wheel = wheelOn(map);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(press(wheel->buyButton()));
    EXPECT_EQ(messages(62), 1);
    pay(W::kStoreSlot);
    pass();
    EXPECT_EQ(W::waitingSpins(), 1);
    EXPECT_FALSE(wheel->buyButton()->isVisible());
    // The second purchase, as a last-chance offer sends it.
    CoinStore::requestPurchase(W::kStoreSlot);
    EXPECT_EQ(messages(62), 2);
    pay(W::kStoreSlot);
    pass();
    EXPECT_EQ(W::waitingSpins(), 2);
    EXPECT_EQ(W::boughtTimes(), 2);

    const int coins = CoinWallet::balance();
    const int items = boosters();
    ASSERT_TRUE(seedSpin(2, 3));
    ASSERT_TRUE(press(wheel->spinButton()));
    // Adds what is paid and what still lies in the journal, so the check holds at the press,
    // before the journal has been settled into the balances.
    EXPECT_EQ(CoinWallet::balance() + pendingOf(kItemCoins), coins + 19000) << "paid at the press";
    EXPECT_EQ(boosters() + pendingOf(kItemRocket), items + 16);
    advance(5.35);
    EXPECT_EQ(map->getChildByName(W::kPrizeNodeName), nullptr);
    advance(0.1);
    ASSERT_NE(map->getChildByName(W::kPrizeNodeName), nullptr);
    EXPECT_EQ(W::coinPrize(), 19000);
    EXPECT_EQ(W::boosterPrize(), 16);
    EXPECT_EQ(CoinWallet::balance(), coins + 19000);
    EXPECT_EQ(boosters(), items + 16);
    claimOn(map);
    advance(4.0);
    EXPECT_EQ(store().getString(W::kEliteKey, ""), "0*0*1*0*0*0*0*0");
    EXPECT_EQ(wheel->eliteCountLabel()->getString(), "2");
    EXPECT_TRUE(wheel->eliteMark(2)->isVisible());

    // The second waiting spin, then the third and the fourth bought ones.
    for (int bought = 2; bought <= 4; ++bought) {
        SCOPED_TRACE(bought);
        if (bought > 2) {
            pay(W::kStoreSlot);
            pass();
        }
        ASSERT_EQ(W::boughtTimes(), bought);
        const std::set<int> before = eliteSectors();
        const int had = boosters();
        ASSERT_TRUE(press(wheel->spinButton()));
        advance(5.5);
        EXPECT_EQ(before.count(W::rewardIndexRight) == 1, bought == 4);
        if (bought == 4) {
            EXPECT_EQ(boosters(), had + 100);
        }
        claimOn(map);
        advance(4.0);
    }
    // Sector 0, sector 2 from the seeded spin and one more each from the draws at counts 2 and 3.
    // The draw at 4 adds none.
    EXPECT_EQ(W::eliteCount(), 4);
    // With elite sectors won the first close offers the sale.
    ASSERT_TRUE(press(wheel->closeButton()));
    EXPECT_NE(dynamic_cast<TreasureWheelSaleLayer*>(map->getChildByName(name(W::kSaleNameId))), nullptr);
}

}  // namespace
