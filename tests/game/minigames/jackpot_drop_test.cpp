// The jackpot drop's screen: building it, a drop and its payment, the slots' prizes, the shaft and
// the catcher, the watchdog's refunds, the result's sequence, the bonus bar, the video and the way out.
#include "game/minigames/scene_jackpot_drop.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/physics.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/map/coin_store_popup.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

namespace {

using J = SceneJackpotDrop;
using engine::Vec2;
using tilecore::testing::EngineTest;
using tilecore::testing::messages;
using tilecore::testing::press;
using tilecore::testing::sounds;

// Plays the jackpot drop's real screen frame by frame in simulated time and compares what the
// player holds before and after. A test grants coins or free drops, enters the scene, starts a
// drop and usually moves the ball's physics body to where the case needs it, then waits for a
// result or a refund. The cost is taken a short pause after drop(), so the ball can be moved only
// once that pause is over. Coins, items and free drops live outside the scene and carry over when
// a test enters it again, which is why most checks compare differences.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// The wallet is changed by a difference: with 3500 held, setCoins(0) adds -3500.
void setCoins(int n) { CoinWallet::add(n - CoinWallet::balance()); }

// What a drop can give, to tell that exactly one prize came.
struct Holdings {
    // The default initializers read the live counts, so declaring a Holdings takes a snapshot at
    // that moment. Where it is declared matters: before the payment the cost shows in the
    // difference, after it the cost doesn't.
    int coins = CoinWallet::balance();
    int freeDrops = J::freeDrops();
    int lives = LayerLives::unlimitedSecondsLeft();
    std::vector<int> items = [] {
        std::vector<int> n;
        for (int id = kItemRocket; id <= kItemPreLevel6; ++id) n.push_back(ItemInventory::count(static_cast<GameItem>(id)));
        return n;
    }();
    // The list starts at kItemRocket, so the id is shifted by it. An id outside kItemRocket to
    // kItemPreLevel6 has no entry and must not be passed.
    int item(GameItem id) const { return items[static_cast<std::size_t>(id - kItemRocket)]; }
};

class JackpotDropTest : public EngineTest {
protected:
    // The base set-up runs first, and the event's window is then open for all tests of this
    // fixture.
    void SetUp() override {
        EngineTest::SetUp();
        tilecore::testing::openEventWindow<J>(100000);
    }
    // A second call builds and runs a new scene and repoints scene_, so callers take the returned
    // pointer anew and don't go on using the old one.
    J* enter() {
        scene_ = J::create();
        runScene(scene_);
        // The buttons grow in as the screen opens.
        advance(2.2);
        return J::findIn(scene_);
    }
    // Runs frames until the drop is no longer busy, or the limit; the seconds it took.
    double untilIdle(J* j, double limit = 30) {
        double t = 0;
        // Reaching the limit ends the loop without failing the test, so a caller that cares has to
        // check the returned time or isBusy().
        while (j->isBusy() && t < limit) {
            frame();
            t += 1.0 / 60;
        }
        return t;
    }
    // Pays a drop and puts the ball just above a world point, falling.
    void dropAt(J* j, Vec2 world) {
        j->drop();
        // The extra 0.02 s is a little more than one frame of 1/60 s, so the payment has been made
        // and the ball released before it is moved.
        advance(J::kPayDelay + 0.02);
        // A fatal assertion needs a function returning void, and it leaves just this helper: the
        // calling test carries on.
        ASSERT_TRUE(j->ballBody()->isGravityEnabled());
        j->ballBody()->setPosition(world);
        j->ballBody()->setVelocity({0, -30});
    }
    // A static box on the board, in the ball's parent's space: the scripted obstacle.
    engine::Node* obstacle(J* j, Vec2 at, engine::Size size) {
        engine::Node* n = engine::Node::create();
        n->setPosition(at);
        auto* body = engine::PhysicsBody::createBox(size);
        // A static body isn't moved by gravity or by the ball's impact, so it stays where the test
        // put it.
        body->setDynamic(false);
        n->setPhysicsBody(body);
        j->board()->addChild(n);
        return n;
    }
    // In world coordinates, which is what the ball's body takes. It is worked out at the call, so
    // it follows a change of screen height.
    Vec2 slotCentre(int slot) {
        engine::Rect r = J::slotRect(slot);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    engine::Scene* scene_ = nullptr;
};

TEST_F(JackpotDropTest, BuildsFromTheStoredState) {
    store().setInt(J::kGuestKey, 77);             // read as 29
    store().setInt(J::kBonusIndexKey, 9);         // read as 3
    // The last press was 100 seconds ago, far short of the three hours, so the bonus button has to
    // be disabled below.
    store().setInt(J::kBonusTimeKey, secondsNow() - 100);
    J::addFreeDrops(1);
    J* j = enter();
    ASSERT_NE(j, nullptr);
    EXPECT_NEAR(store().getInt(J::kShownKey, 0), secondsNow(), 3);
    const int guest = J::guestIndex();
    EXPECT_EQ(guest, 29);
    auto* player = engine::Layout::child<engine::Text>(j->getChildren().front(), J::kPlayerName);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getString(), "Player " + std::to_string(guest));
    EXPECT_TRUE(j->freeButton()->isVisible());
    EXPECT_FALSE(j->payButton()->isVisible());
    // Bonus index 3 fills 145 of the bar's 198 units, about 73.2 percent.
    EXPECT_NEAR(j->bonusBar()->getPercent(), 145.0f * 100 / 198, 1e-3);
    EXPECT_FALSE(j->bonusButton()->isEnabled());
    EXPECT_FALSE(j->resultPanel()->isVisible());
    for (engine::Node* light : j->pegHighlights()) EXPECT_FALSE(light->isVisible());
    EXPECT_EQ(j->pegHighlights().size(), 42u);
    EXPECT_EQ(j->ball()->getPosition(), J::kWaitingPoint);
    EXPECT_FALSE(j->ballBody()->isGravityEnabled());
    EXPECT_EQ(sounds("aad_met_back"), 1);
}

TEST_F(JackpotDropTest, TheGuestNumberIsDrawnOnceAndKept) {
    const int guest = J::guestIndex();
    EXPECT_GE(guest, 0);
    EXPECT_LT(guest, J::kGuestCount);
    EXPECT_EQ(store().getInt(J::kGuestKey, -1), guest);
    // A number drawn anew at each call would hardly repeat five times; these have to come from the
    // stored key.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(J::guestIndex(), guest);
}

TEST_F(JackpotDropTest, AFreeDropIsTakenAfterThePauseAndThePayButtonShows) {
    J::addFreeDrops(1);
    setCoins(0);
    J* j = enter();
    const engine::Vec3 home = j->cameraHome();
    ASSERT_TRUE(press(j->freeButton()));
    EXPECT_TRUE(j->isBusy());
    // This and the 0.04 s below bracket the pause: at 0.28 s nothing has been taken, at 0.32 s the
    // free drop is gone and the ball falls.
    advance(0.28);
    EXPECT_EQ(J::freeDrops(), 1);
    EXPECT_FALSE(j->ballBody()->isGravityEnabled());
    advance(0.04);
    EXPECT_EQ(J::freeDrops(), 0);
    EXPECT_TRUE(j->ballBody()->isGravityEnabled());
    EXPECT_TRUE(j->payButton()->isVisible());
    EXPECT_FALSE(j->freeButton()->isVisible());
    advance(1.2);
    const engine::Vec3 at = j->camera()->getPosition3D();
    EXPECT_NEAR(at.z, home.z - 300, 1e-3);
    // Busy: neither drop button nor the close button does anything.
    setCoins(10000);
    // With 10000 coins a second drop could be paid for, so the unchanged balance shows that being
    // busy is what stops it.
    j->drop();
    j->close();
    EXPECT_EQ(CoinWallet::balance(), 10000);
    EXPECT_FALSE(j->isClosing());
}

TEST_F(JackpotDropTest, APaidDropTakes3500CoinsAnd3499OpensTheStore) {
    // One coin short of the price.
    setCoins(3499);
    J* j = enter();
    const engine::Vec3 home = j->cameraHome();
    j->drop();
    EXPECT_FALSE(j->isBusy());
    advance(1.6);
    EXPECT_EQ(CoinWallet::balance(), 3499);
    EXPECT_FALSE(j->ballBody()->isGravityEnabled());
    EXPECT_NE(scene_->getChildByName(getNameTableString(CoinStorePopup::kNodeNameId)), nullptr);
    // The camera moves in by 300 even though no drop was paid for.
    EXPECT_NEAR(j->camera()->getPosition3D().z, home.z - 300, 1e-3);
    // Coins that arrive in the pause start no drop.
    scene_->removeChildByName(getNameTableString(CoinStorePopup::kNodeNameId));
    // Whether the coins suffice is settled when drop() is called, with 3499 held; the 3500 set
    // afterwards come too late for this attempt.
    j->drop();
    setCoins(3500);
    advance(0.4);
    EXPECT_EQ(CoinWallet::balance(), 3500);
    EXPECT_FALSE(j->isBusy());
    // The refused drop opened the store again. It is removed so that the last check of this test
    // can't find an old popup.
    scene_->removeChildByName(getNameTableString(CoinStorePopup::kNodeNameId));

    j->drop();
    advance(0.4);
    EXPECT_EQ(CoinWallet::balance(), 0);
    EXPECT_TRUE(j->isBusy());
    // While the ball falls the store stays shut.
    engine::NotificationCenter::instance().post("show_coins_store");
    EXPECT_EQ(scene_->getChildByName(getNameTableString(CoinStorePopup::kNodeNameId)), nullptr);
}

TEST_F(JackpotDropTest, EachSlotGivesItsOnePrize) {
    struct Case {
        int slot;
        int coins;
        int lives;
        GameItem item;  // kItemShuffle: none
    };
    // Lives are in seconds of unlimited play: 7200 is two hours and 1800 half an hour. Slots 3 and
    // 5 draw a booster at random and have a test of their own.
    const Case cases[] = {
        {0, 0, 0, kItemLightning}, {1, 0, 7200, kItemShuffle}, {2, 2800, 0, kItemShuffle},
        {6, 2800, 0, kItemShuffle}, {7, 0, 1800, kItemShuffle}, {8, 0, 0, kItemHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Paying with a free drop keeps the price out of the coin comparison, so a coin slot shows
        // its plain 2800.
        J::addFreeDrops(1);
        J* j = enter();
        const Holdings before;
        dropAt(j, slotCentre(c.slot) + Vec2(0, 6));
        // At most 120 frames, or two seconds, for the ball to settle; the loop ends as soon as the
        // prize is taken.
        for (int i = 0; i < 120 && !j->resultTaken(); ++i) frame();
        ASSERT_TRUE(j->resultTaken());
        EXPECT_EQ(j->lastSlot(), c.slot);
        const Holdings after;
        EXPECT_EQ(after.coins - before.coins, c.coins);
        // The seconds left run down while the test plays, hence the tolerance.
        EXPECT_NEAR(after.lives - before.lives, c.lives, 2);
        for (int id = kItemRocket; id <= kItemPreLevel6; ++id) {
            const auto item = static_cast<GameItem>(id);
            // Checks that no other item came along. The marker kItemShuffle works as "none"
            // because it lies outside the ids looped over, so no item is expected to grow.
            EXPECT_EQ(after.item(item) - before.item(item), item == c.item ? 1 : 0) << "item " << id;
        }
        EXPECT_EQ(after.freeDrops, before.freeDrops - 1);
        EXPECT_EQ(untilIdle(j) < 3.0, true);
        // Looking up the centre of a slot's rectangle must lead back to the same slot.
        EXPECT_EQ(J::slotAt(slotCentre(c.slot)), c.slot);
    }
}

TEST_F(JackpotDropTest, ABallOnAPegLightsThatPegUntilTheNextDrop) {
    // Two free drops: one to light the peg and one to put the light out.
    J::addFreeDrops(2);
    J* j = enter();
    engine::Node* peg = engine::Layout::childByPath(j->board(), "pegs/dot_10");
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(peg->getTag(), 10);
    const int knocks = sounds("aad_fam_sadly");
    // Three units off the middle and 20 above, so the ball falls onto this peg.
    dropAt(j, peg->worldPosition() + Vec2(3, 20));
    // Tags count from 1 and the list of lights from 0, so peg 10 is entry 9.
    for (int i = 0; i < 30 && !j->pegHighlights()[9]->isVisible(); ++i) frame();
    EXPECT_TRUE(j->pegHighlights()[9]->isVisible());
    EXPECT_GT(sounds("aad_fam_sadly"), knocks);
    // A drop asked for while the screen is busy is ignored, so the first has to finish before the
    // second starts.
    untilIdle(j);
    j->drop();
    advance(J::kPayDelay + 0.02);
    for (engine::Node* light : j->pegHighlights()) EXPECT_FALSE(light->isVisible());
}

TEST_F(JackpotDropTest, TheSideSlotsGiveOneOfFourBoosters) {
    std::set<int> seen;
    // Twelve rounds over two slots make 24 draws, enough for all four boosters to be seen.
    for (int round = 0; round < 12; ++round) {
        for (int slot : {3, 5}) {
            J::addFreeDrops(1);
            J* j = enter();
            const Holdings before;
            dropAt(j, slotCentre(slot) + Vec2(0, 6));
            for (int i = 0; i < 120 && !j->resultTaken(); ++i) frame();
            ASSERT_EQ(j->lastSlot(), slot);
            // The booster number is an offset from kItemLightning: 0 is kItemLightning itself and
            // 3 the third id after it.
            const auto item = static_cast<GameItem>(kItemLightning + j->lastBooster());
            EXPECT_EQ(Holdings().item(item) - before.item(item), 1);
            seen.insert(j->lastBooster());
        }
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(JackpotDropTest, TheShaftCarriesTheBallToTheCatcherBySideAndDirection) {
    struct Case {
        float x, previous, seconds;
    };
    // The second value is the previous position, so its difference from x gives the direction. The
    // longer 0.64 s applies in two bands: the left one when moving right (45 from 40) and the
    // right one when moving left (65 from 70). The same place in the other direction gives 0.3 s,
    // as do places outside the bands, such as 50 or 140.
    const Case cases[] = {
        {0, -5, 0.64f},   {0, 5, 0.3f},    {-25, -30, 0.3f}, {45, 40, 0.64f}, {50, 45, 0.3f},
        {100, 105, 0.64f}, {100, 95, 0.3f}, {65, 70, 0.64f}, {64.5f, 60, 0.3f},   {129, 130, 0.64f}, {140, 150, 0.3f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(J::catchSeconds(c.x, c.previous), c.seconds) << c.x << " from " << c.previous;

    J::addFreeDrops(1);
    J* j = enter();
    const Holdings before;
    j->drop();
    advance(J::kPayDelay + 0.02);
    j->ball()->setPosition(J::kWaitingPoint.x, J::kShaftTop + 15);
    // The node's position is in its parent's space and the body's in the world's, so the body is
    // set from the node's converted point. Moving just one of them would leave the two apart.
    j->ballBody()->setPosition(j->ball()->worldPosition());
    j->ballBody()->setVelocity({0, -200});
    for (int i = 0; i < 30 && j->ball()->getPositionY() > J::kShaftTop; ++i) frame();
    frame();  // the screen sees it in its next update
    EXPECT_FALSE(j->resultTaken());
    // The ball is put exactly at the top of the shaft and gravity is switched off, so from here
    // the screen moves it and physics doesn't.
    EXPECT_EQ(j->ball()->getPosition(), Vec2(J::kWaitingPoint.x, J::kShaftTop));
    EXPECT_FALSE(j->ballBody()->isGravityEnabled());
    // Longer than the longest catch time of 0.64 s, so the prize has come whichever way the
    // catcher was moving.
    advance(0.7);
    EXPECT_EQ(j->lastSlot(), J::kShaftSlot);
    EXPECT_EQ(Holdings().item(kItemRocket) - before.item(kItemRocket), 1);
    EXPECT_FALSE(j->ball()->isVisible());
    EXPECT_EQ(Holdings().coins, before.coins);
    untilIdle(j);
    EXPECT_TRUE(j->ball()->isVisible());
    EXPECT_EQ(j->ball()->getPosition(), J::kWaitingPoint);
}

TEST_F(JackpotDropTest, ADropThatGivesNothingIsPaidBack) {
    // A ball at rest in the middle rectangle above the shaft, a ball off the board, and a ball kept
    // moving for ever by a scripted lift.
    enum Hold { kRestInMiddle, kOffBoard, kLift };
    // The balance is set to exactly one drop's price each time, so 0 after the pause proves the
    // payment and 3500 at the end proves the refund.
    for (Hold hold : {kRestInMiddle, kOffBoard, kLift}) {
        SCOPED_TRACE(hold);
        setCoins(3500);
        J* j = enter();
        const Holdings before;
        j->drop();
        advance(J::kPayDelay + 0.02);
        ASSERT_EQ(CoinWallet::balance(), 0);
        engine::Node* lift = nullptr;
        if (hold == kRestInMiddle) {
            // A small shelf 5 units above the shaft's top stops the ball from entering it, so the
            // ball comes to rest inside the shaft slot's rectangle without a prize.
            obstacle(j, {J::kWaitingPoint.x, J::kShaftTop + 5}, {30, 6});
            j->ballBody()->setPosition(slotCentre(J::kShaftSlot) + Vec2(0, 10));
        } else if (hold == kOffBoard) {
            j->ballBody()->setPosition({-200, 600});
        } else {
            lift = obstacle(j, {-195, -431}, {60, 8});
            // obstacle() makes a body that isn't dynamic; as a kinematic one it can be moved by
            // the action below and push the ball along.
            lift->getPhysicsBody()->setType(engine::BodyType::Kinematic);
            // Up 60 and down 60 within each second, without end, so the ball never comes to rest
            // and the time limit alone can finish the drop.
            lift->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(0.5f, Vec2(0, 60)), engine::MoveBy::create(0.5f, Vec2(0, -60))})));
            // 26 units above the lift on the board, converted because the body takes world
            // coordinates.
            j->ballBody()->setPosition(j->board()->convertToWorldSpace({-195, -405}));
        }
        const double t = untilIdle(j, 25);
        EXPECT_LE(t, J::kWatchdogSeconds + 0.1);
        // The lift has to use up the full watchdog time; the other two holds may be noticed
        // sooner.
        if (hold == kLift) {
            EXPECT_GE(t, J::kWatchdogSeconds - 0.1);
        }
        EXPECT_EQ(j->refunds(), 1);
        // -1 means that no slot was reached.
        EXPECT_EQ(j->lastSlot(), -1);
        EXPECT_EQ(CoinWallet::balance(), 3500);
        const Holdings after;
        // `before` was taken before the payment, so equal items mean that the refund came without
        // a prize on top.
        EXPECT_EQ(after.items, before.items);
        EXPECT_EQ(j->ball()->getPosition(), J::kWaitingPoint);
        EXPECT_FALSE(j->ballBody()->isGravityEnabled());
        EXPECT_TRUE(j->payButton()->isEnabled());
    }
    // A free drop comes back as a free drop.
    J::addFreeDrops(1);
    J* j = enter();
    j->drop();
    advance(J::kPayDelay + 0.02);
    // Off the board again, this time with a free drop as the cost.
    j->ballBody()->setPosition({-200, 600});
    untilIdle(j);
    EXPECT_EQ(J::freeDrops(), 1);
}

// A drop's cost is owed back until its prize comes: a kill in between pays it back at the next start,
// a kill after the prize pays nothing back.
TEST_F(JackpotDropTest, AKillMidDropPaysTheDropBackAndAKillAfterThePrizeDoesNot) {
    useMemoryDisk();
    setCoins(3500);
    J* j = enter();
    j->drop();
    advance(J::kPayDelay + 0.1);
    ASSERT_EQ(CoinWallet::balance(), 0);
    // The restart gets only the settings that were committed, so what was paid and what is owed
    // must both have reached the disk by now.
    restartOn(committedSettings());
    RewardJournal::creditItem = &ItemInventory::changeCount;
    // One debt is settled, the interrupted drop's, and it brings back the full 3500.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(CoinWallet::balance(), 3500);

    J::addFreeDrops(1);
    j = enter();
    const Holdings before;
    dropAt(j, slotCentre(2) + Vec2(0, 6));
    for (int i = 0; i < 120 && !j->resultTaken(); ++i) frame();
    ASSERT_EQ(j->lastSlot(), 2);
    // The kill comes one frame after the prize was taken, while the result is still being shown.
    frame();
    restartOn(committedSettings());
    RewardJournal::creditItem = &ItemInventory::changeCount;
    // Nothing is owed any more. The 2800 coins stay and the free drop stays spent, so the player
    // gets the prize or the refund but not both.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    EXPECT_EQ(CoinWallet::balance(), before.coins + 2800);
    EXPECT_EQ(J::freeDrops(), before.freeDrops - 1);
}

TEST_F(JackpotDropTest, ResultSequenceShowsThePanelThrowsConfettiAndResetsTheBall) {
    J::addFreeDrops(1);
    J* j = enter();
    const engine::Vec3 home = j->cameraHome();
    dropAt(j, slotCentre(2) + Vec2(0, 6));
    for (int i = 0; i < 120 && !j->resultTaken(); ++i) frame();
    ASSERT_TRUE(j->resultTaken());
    EXPECT_TRUE(j->isBusy());
    // The waits add up from the moment the prize is taken: the panel is hidden at 0.9 s and shown
    // by 1.1 s, the camera is home by 1.5 s, the drop is over by 2.1 s, and the panel has closed
    // by itself by 3.7 s.
    advance(0.9);
    EXPECT_FALSE(j->resultPanel()->isVisible());  // hidden while the fireworks go off
    advance(0.2);
    EXPECT_TRUE(j->resultPanel()->isVisible());
    EXPECT_EQ(sounds("aad_rat_pda"), 1);
    advance(0.4);
    EXPECT_NEAR(j->camera()->getPosition3D().z, home.z, 1e-3);
    advance(0.6);
    // The ball is back and the screen idle while the panel is still open.
    EXPECT_FALSE(j->isBusy());
    EXPECT_EQ(j->ball()->getPosition(), J::kWaitingPoint);
    EXPECT_TRUE(j->resultCloseButton()->isEnabled());
    advance(1.6);
    EXPECT_FALSE(j->resultPanel()->isVisible());
    EXPECT_FALSE(j->resultCloseButton()->isEnabled());
}

TEST_F(JackpotDropTest, TheBonusBarFillsEveryThreeHoursAndTheFourthPressGivesADrop) {
    J* j = enter();
    // Filled units out of the bar's 198 after the first three presses: about 25.3, 50.5 and 73.2
    // percent.
    const float expected[] = {50, 100, 145};
    for (float filled : expected) {
        ASSERT_TRUE(j->bonusButton()->isEnabled());
        ASSERT_TRUE(press(j->bonusButton()));
        EXPECT_NEAR(j->bonusBar()->getPercent(), filled * 100 / 198, 1e-3);
        EXPECT_FALSE(j->bonusButton()->isEnabled());
        // Pressed again within three hours: nothing.
        const int index = J::bonusIndex();
        // Moves the last press back to one second less than the interval, the longest wait that
        // must still be refused.
        store().setInt(J::kBonusTimeKey, secondsNow() - (J::kBonusIntervalSeconds - 1));
        // Called directly, because press() would stop at the disabled button; the method has to
        // check the time itself.
        j->pressBonus();
        EXPECT_EQ(J::bonusIndex(), index);
        // A refused press must not write a new time, or it would start the wait over.
        EXPECT_EQ(store().getInt(J::kBonusTimeKey, 0), secondsNow() - (J::kBonusIntervalSeconds - 1));
        // Exactly the full interval is enough. The scene is then entered again, and the new screen
        // shows the button enabled.
        store().setInt(J::kBonusTimeKey, secondsNow() - J::kBonusIntervalSeconds);
        j = enter();
    }
    EXPECT_EQ(J::freeDrops(), 0);
    ASSERT_TRUE(press(j->bonusButton()));
    // The fourth press wraps the index from 3 to 0 and pays out the free drop, which the first
    // three did not.
    EXPECT_EQ(J::bonusIndex(), 0);
    EXPECT_EQ(J::freeDrops(), 1);
    advance(2.6);
    EXPECT_NEAR(j->bonusBar()->getPercent(), 0, 1e-3);
    advance(3);
    EXPECT_TRUE(j->freeButton()->isVisible());
}

TEST_F(JackpotDropTest, AWatchedVideoGivesAFreeDrop) {
    RewardedVideoBridge::isReady = false;
    J* j = enter();
    EXPECT_FALSE(j->videoButton()->isEnabled());
    // Asked for directly, past the disabled button: without a ready video no message goes out.
    j->watchVideo();
    EXPECT_EQ(messages(8), 0);

    RewardedVideoBridge::isReady = true;
    j = enter();
    ASSERT_TRUE(j->videoButton()->isEnabled());
    ASSERT_TRUE(press(j->videoButton()));
    EXPECT_EQ(messages(8), 1);
    // Pressing the button merely sends the request; the free drop follows the report that the
    // video was watched.
    RewardedVideoBridge::reportWatched();
    advance(1.1);
    EXPECT_EQ(J::freeDrops(), 1);
    // A drop won this way is recorded as a result too, under a slot number of its own.
    EXPECT_EQ(j->lastSlot(), J::kFreeDropSlot);
}

TEST_F(JackpotDropTest, CloseEntersTheMapFromAMiniGame) {
    J* j = enter();
    ASSERT_TRUE(press(j->closeButton()));
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
    // Time for the change of scene. The map has to be the running scene by then, with the way it
    // was entered already set.
    advance(1.0);
    EXPECT_EQ(MainMapScene::fromType, kEnterFromMiniGame);
    EXPECT_NE(dynamic_cast<MainMapScene*>(engine::Director::instance().getRunningScene()), nullptr);
}

TEST_F(JackpotDropTest, OnATallScreenTheSlotsAndTheBoardAreHigher) {
    setTallScreen(1);
    // The taller layout raises the slots by 80, and the ball's waiting point below moves by the
    // same amount.
    EXPECT_FLOAT_EQ(J::slotRect(2).origin.y, 538.45f + 80);
    J* j = enter();
    // The ball waits at the same place over the shaft, 80 higher on the screen.
    EXPECT_NEAR(j->ball()->worldPosition().y, 952 + 80, 1e-3);
    J::addFreeDrops(1);
    const Holdings before;
    dropAt(j, slotCentre(2) + Vec2(0, 6));
    for (int i = 0; i < 120 && !j->resultTaken(); ++i) frame();
    EXPECT_EQ(j->lastSlot(), 2);
    EXPECT_EQ(Holdings().coins - before.coins, 2800);
    // Back to the normal height, since the setting isn't part of the scene.
    setTallScreen(0);
}

// Drops started at 30 phases of the turning and moving parts: each ends in one result or one refund.
TEST_F(JackpotDropTest, EveryDropEndsInOneResultOrOneRefund) {
    J::addFreeDrops(30);
    J* j = enter();
    int results = 0;
    for (int phase = 0; phase < 30; ++phase) {
        SCOPED_TRACE(phase);
        // The turning parts move on by 0.27 s, plus the time the last drop took, so the drops meet
        // them in different positions.
        advance(0.27);
        const int refunds = j->refunds();
        const Holdings before;
        j->drop();
        advance(0.5);
        const bool tookResult = [&] {
            double t = 0;
            bool seen = false;
            while (j->isBusy() && t < 25) {
                frame();
                t += 1.0 / 60;
                // The result is remembered once seen, so it still counts if the screen clears it
                // before going idle.
                seen = seen || j->resultTaken();
            }
            return seen;
        }();
        EXPECT_FALSE(j->isBusy());
        const int refunded = j->refunds() - refunds;
        // Neither both nor none: a drop with a prize and a refund would give 2, a lost one 0.
        EXPECT_EQ(refunded + (tookResult ? 1 : 0), 1);
        const Holdings after;
        // Measured from the count after payment: with 30 free drops before, 29 afterwards gives 0
        // and 30 gives 1, which must match the refunds.
        const int freeDropBack = after.freeDrops - (before.freeDrops - 1);
        EXPECT_EQ(freeDropBack, refunded);
        results += tookResult;
        // Lets the result panel close by itself before the next drop.
        advance(3);
    }
    // Refunds are for the odd stuck ball; at least 20 of the 30 drops have to end in a slot.
    EXPECT_GE(results, 20);
}

// Two scenes given the same drop at the same moment land the ball on the same spot.
TEST_F(JackpotDropTest, ADropIsTheSameEveryTime) {
    std::vector<Vec2> paths[2];
    for (auto& path : paths) {
        J::addFreeDrops(1);
        J* j = enter();
        // The same wait in both runs puts the moving parts in the same phase when the ball is
        // released.
        advance(1);
        j->drop();
        for (int i = 0; i < 300; ++i) {
            frame();
            // Every tenth of 300 frames gives 30 points over five seconds. They are compared
            // exactly, so any difference between the runs fails.
            if (i % 10 == 0) path.push_back(j->ballBody()->getPosition());
        }
    }
    ASSERT_EQ(paths[0].size(), paths[1].size());
    for (std::size_t i = 0; i < paths[0].size(); ++i) EXPECT_EQ(paths[0][i], paths[1][i]) << i;
}

}  // namespace
