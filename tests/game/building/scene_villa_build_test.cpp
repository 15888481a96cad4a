/*
 * Tests the villa room on a running main map: builds paid for with stars, the panel, pieces and
 * parts that appear on a simulated clock, and the pet. One table test checks the entrance rules
 * without a map. The others call enter(), which writes villa, steps and stars to the settings
 * store before it starts the map, since the room is made from those values. They then act on the
 * room and move time with advance(). Those calls add up, so changing one shifts the later checks
 * in the same test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/timeline.h"
#include "engine/touch.h"
#include "engine/widgets.h"
#include "game/building/scene_villa.h"
#include "game/inventory/node_villa_stars.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }
// A null node counts as hidden, so a false result alone does not prove that the node exists.
bool shown(const engine::Node* node) { return node && node->isVisible(); }

// The step count includes the step just built: 11 steps in villa 0 describe the entrance of piece
// 10, which pops in after 0.4 s. Entries that do not pop in expect a delay of 0.
TEST(SceneVillaPieceEntranceTest, EachVillaPopsOrFadesItsPiecesByTheStepsDone) {
    struct Case {
        int villa;
        int steps;
        bool popIn;
        float delay;
    } cases[] = {
        {0, 1, false, 0},   {0, 10, false, 0},  {0, 11, true, 0.4f}, {0, 12, true, 0.4f}, {0, 14, false, 0},
        {0, 15, true, 1.0f}, {0, 16, true, 0.4f}, {0, 18, false, 0},  {0, 19, true, 0.4f}, {0, 24, true, 0.4f},
        {1, 8, true, 0.4f},  {1, 9, false, 0},   {1, 13, true, 1.0f}, {1, 15, false, 0},   {1, 17, true, 0.4f},
        {2, 4, false, 0},   {2, 5, true, 0.4f},  {2, 12, false, 0},   {2, 15, false, 0},   {2, 16, true, 0.4f},
        {3, 12, true, 0.4f}, {3, 14, false, 0},  {3, 19, true, 0.4f}, {3, 20, false, 0},   {3, 21, true, 0.4f},
        {4, 7, false, 0},   {4, 8, true, 0.4f},  {4, 13, true, 0.4f}, {4, 14, false, 0},   {4, 20, false, 0},
        {4, 26, true, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "villa " << c.villa << " after " << c.steps << " steps");
        const SceneVilla::PieceEntrance e = SceneVilla::pieceEntrance(c.villa, c.steps);
        EXPECT_EQ(e.popIn, c.popIn);
        EXPECT_FLOAT_EQ(e.delay, c.delay);
    }
}

// The room on a real main map: its touch blocker, its star counter and its villa icon.
class VillaBuildTest : public tilecore::testing::EngineTest {
protected:
    // The plain node counter_ serves only as the observer's identity, so that TearDown() can
    // remove the callback through it. The callback captures this and must not outlive the fixture.
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(7);
        tilecore::testing::keepOnlyChainSteps();
        engine::NotificationCenter::instance().addObserver(counter_.get(), "check_show_layer",
                                                           [this](engine::Object*) { ++chainPosts_; });
    }
    // The observer goes first, so a post made while the maps are released no longer reaches the
    // counter. The maps are released before the base fixture tears down.
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(counter_.get());
        maps_.clear();
        EngineTest::TearDown();
    }

    // The values must be stored before runMap(), which leads to the room being made. Each call
    // starts a new map, so a test that calls it in a loop must take the returned room and drop its
    // earlier pointers.
    SceneVilla* enter(int villa, int steps, int stars) {
        store().setInt(SceneVilla::kMaxPetKey, villa);
        store().setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, villa), steps);
        SceneVilla::setStarCount(stars);
        map_ = tilecore::testing::runMap(kEnterAfterStartUp, &maps_);
        // These 0.6 s count towards clocks that start with the room, such as the pet's idle cycle.
        advance(0.6);
        // Posts made while the map starts are not part of a test, so counting begins here.
        chainPosts_ = 0;
        // ASSERT_NE needs a function that returns void, so this only records the failure and each
        // caller asserts the result itself.
        EXPECT_NE(SceneVilla::instance, nullptr);
        return SceneVilla::instance;
    }
    // Calls the room's handler directly with a full press and release instead of sending a touch
    // through the map. A failed assertion leaves only this helper, not the test.
    static void tap(SceneVilla* room, engine::Widget* button) {
        ASSERT_NE(button, nullptr);
        room->onBuildButton(button, engine::TouchEventType::Began);
        room->onBuildButton(button, engine::TouchEventType::Ended);
    }
    // Reads the number the player sees, which during a build differs from the stored star count.
    // The "?" for a missing counter or label matches no expected number.
    std::string counterText() const {
        auto* counter = map_->getChildByName<NodeVillaStars>(name(NodeVillaStars::kNodeNameId));
        return counter && counter->label() ? counter->label()->getString() : "?";
    }
    // Reads the store and not the room, so it still works after the room has been removed.
    static int steps(int villa) { return store().getInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, villa)); }

    MainMapScene* map_ = nullptr;
    // Keeps references to the maps that enter() starts until TearDown(), while map_ points at the
    // latest one.
    std::vector<engine::Ref<MainMapScene>> maps_;
    engine::Ref<engine::Node> counter_{engine::Node::create()};
    int chainPosts_ = 0;
};

// The first build of the first villa, as a player with 3 stars meets it on the simulated clock.
TEST_F(VillaBuildTest, ThreeStarsBuildTheFirstPieceOnTheClock) {
    SceneVilla* room = enter(0, 0, 3);
    ASSERT_NE(room, nullptr);
    tap(room, room->markerButton());
    EXPECT_TRUE(room->isPanelArmed());
    EXPECT_FALSE(room->isBuilding());
    tap(room, room->markerButton());  // the second tap builds in the first villa

    // The second tap starts the build, and the times below count from it.
    EXPECT_TRUE(room->isBuilding());
    EXPECT_EQ(steps(0), 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 0) << "the cost is spent as the build starts";
    // The store already holds 0, but the label still shows 3: it drops by one as each star
    // arrives.
    EXPECT_EQ(counterText(), "3");
    EXPECT_FALSE(map_->isTouchable());

    // The checks fall at 0.81, 0.93 and 1.05 s, each just after one more star has arrived, which
    // takes the label through 2, 1 and 0.
    advance(0.81);
    EXPECT_EQ(counterText(), "2");
    EXPECT_NE(room->room()->getChildByName("liftEffect"), nullptr) << "the first arrival's burst";
    advance(0.12);
    EXPECT_EQ(counterText(), "1");
    EXPECT_TRUE(shown(room->marker()));
    advance(0.12);
    EXPECT_EQ(counterText(), "0");
    EXPECT_FALSE(shown(room->marker())) << "hidden at 1.0 s";
    EXPECT_EQ(tilecore::testing::sounds("aad_rul_recursion"), 3);

    // Touches return between 1.55 and 1.65 s, before the piece shows and well before the build
    // ends. The room can therefore be touched while isBuilding() is still true.
    advance(0.5);  // 1.55 s
    EXPECT_FALSE(map_->isTouchable());
    EXPECT_FALSE(shown(room->piece(0)));
    advance(0.1);  // 1.65 s
    EXPECT_TRUE(map_->isTouchable());
    EXPECT_FALSE(shown(room->piece(0)));
    advance(0.2);  // 1.85 s
    EXPECT_TRUE(shown(room->piece(0)));
    EXPECT_EQ(room->panelTimeline()->getCurrentFrame(), SceneVilla::kPanelClosedFrame);

    // The end of the build lies between 3.05 and 3.15 s. The post, the cleared building state and
    // the glide to the next view are all checked on its far side.
    advance(1.2);  // 3.05 s
    EXPECT_EQ(chainPosts_, 0);
    EXPECT_TRUE(room->isBuilding());
    advance(0.1);  // 3.15 s
    EXPECT_EQ(chainPosts_, 1);
    EXPECT_FALSE(room->isBuilding());
    EXPECT_TRUE(room->isGliding());
    EXPECT_TRUE(shown(room->marker())) << "back at the next step's spot";
    // The extra second shows that the post is not repeated and that the piece's fade has reached
    // full opacity.
    advance(1);
    EXPECT_EQ(chainPosts_, 1);
    EXPECT_EQ(room->piece(0)->getOpacity(), 255);
}

TEST_F(VillaBuildTest, TooFewStarsShowTheTipAndSpendNothing) {
    // Five stars are one too few here: the tests below start builds in villa 2 with 6.
    SceneVilla* room = enter(2, 0, 5);
    ASSERT_NE(room, nullptr);
    tap(room, room->markerButton());
    tap(room, room->costButton());
    EXPECT_FALSE(room->isPanelArmed());
    EXPECT_FALSE(room->isBuilding());
    EXPECT_EQ(SceneVilla::getStarCount(), 5);
    EXPECT_EQ(steps(2), 0);
    engine::Node* tip = map_->getChildByName(name(SceneVilla::kTipNameId));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 20);
    auto* label = engine::Layout::childByPath<engine::Text>(tip, name(690) + "/" + name(348));
    ASSERT_NE(label, nullptr);
    // The expected text is made from the text id and not written out, so a change of wording does
    // not break the test. The check for an empty string keeps two missing texts from passing as
    // equal.
    engine::Text* expected = engine::Text::create();
    setLabelTextByIdStyled(expected, SceneVilla::kNotEnoughTextId, 3);
    EXPECT_FALSE(expected->getString().empty());
    EXPECT_EQ(label->getString(), expected->getString());
    EXPECT_FALSE(map_->isTouchable());
    // The tip blocks touches for about 2 s, so the checks stand at 1.95 and 2.05 s.
    advance(1.95);
    EXPECT_FALSE(map_->isTouchable());
    advance(0.1);
    EXPECT_TRUE(map_->isTouchable());

    // A second try reuses the tip.
    tap(room, room->costButton());
    // Counts all children with the tip's name, because a lookup by name would return one node and
    // not reveal a duplicate. Each comparison adds 0 or 1.
    int tips = 0;
    for (engine::Node* child : map_->getChildren()) tips += child->getName() == name(SceneVilla::kTipNameId);
    EXPECT_EQ(tips, 1);
    EXPECT_FALSE(map_->isTouchable());
}

// A second tap on the marker builds in villas 0, 1 and 3; in villas 2 and 4 it opens the panel again.
TEST_F(VillaBuildTest, TheMarkersSecondTapBuildsInSomeVillas) {
    for (int v = 0; v < SceneVilla::kVillaCount; ++v) {
        SCOPED_TRACE(testing::Message() << "villa " << v);
        SceneVilla* room = enter(v, 0, 6);
        ASSERT_NE(room, nullptr);
        tap(room, room->markerButton());
        tap(room, room->markerButton());
        const bool builds = v == 0 || v == 1 || v == 3;
        EXPECT_EQ(room->isBuilding(), builds);
        EXPECT_EQ(steps(v), builds ? 1 : 0);
        EXPECT_EQ(room->isPanelArmed(), !builds);
        // In villa 0 a step costs 3, so 6 stars become 3. Where the panel only opens again, all 6
        // remain.
        EXPECT_EQ(SceneVilla::getStarCount(), builds ? 6 - SceneVilla::stepCost(v) : 6);
        // Gives a started build time to finish before the next pass replaces the map.
        advance(4);
    }
}

// The last step completes the villa in the frame it is stored, so a kill during its sequence leaves
// the villa complete; the marker never comes back.
TEST_F(VillaBuildTest, TheLastStepCompletesTheVillaInItsFrame) {
    // The checks below read the committed copy and not the live store, because only committed
    // values would survive a kill.
    useMemoryDisk();
    SceneVilla* room = enter(0, 23, 3);
    ASSERT_NE(room, nullptr);
    tap(room, room->costButton());
    EXPECT_TRUE(room->isBuilding());
    // A single frame is enough for the commit, long before the build sequence ends. A longer wait
    // would no longer show that completion is stored at once.
    frame();
    const SettingsCopy disk = committedSettings();
    // Turns a stored value into text, so that booleans and integers, which are different variant
    // types, can be compared alike. A missing key gives "none", which differs from a stored 0.
    auto stored = [&disk](const std::string& key) {
        auto it = disk.find(key);
        if (it == disk.end()) return std::string("none");
        if (const bool* b = std::get_if<bool>(&it->second)) return std::string(*b ? "1" : "0");
        if (const int64_t* n = std::get_if<int64_t>(&it->second)) return std::to_string(*n);
        return std::string("?");
    };
    EXPECT_EQ(stored("furnitureIndex_0"), "24");
    EXPECT_EQ(stored("complete_pet_0"), "1");
    // Completing villa 0 raises the highest villa from 0 to 1 and unlocks villa 1 in the same
    // commit as the step itself.
    EXPECT_EQ(stored("maxPetIndex"), "1");
    EXPECT_EQ(stored("unlock_pet_1"), "1");
    EXPECT_EQ(stored("top_star_num"), "0");

    advance(5);
    EXPECT_FALSE(shown(room->marker()));
    EXPECT_EQ(room->panelTimeline()->getCurrentFrame(), SceneVilla::kPanelClosedFrame);
    EXPECT_EQ(chainPosts_, 1);
    // With 30 stars the price cannot be the reason for the refusal.
    SceneVilla::setStarCount(30);
    EXPECT_FALSE(room->startBuild()) << "a complete villa builds nothing";
    EXPECT_EQ(SceneVilla::getStarCount(), 30);
}

// A panel closed before its opening ends does not start its open loop later.
TEST_F(VillaBuildTest, APanelClosedEarlyStaysClosed) {
    SceneVilla* room = enter(2, 0, 0);
    ASSERT_NE(room, nullptr);
    tap(room, room->markerButton());
    // At 0.3 s the opening is still running, so the tap on the background interrupts it.
    advance(0.3);
    tap(room, room->backgroundButton());
    EXPECT_FALSE(room->isPanelArmed());
    // Waits long enough for a leftover start of the open loop to show. The timeline must instead
    // rest on the last frame of the closing.
    advance(1);
    EXPECT_FALSE(room->panelTimeline()->isPlaying());
    EXPECT_EQ(room->panelTimeline()->getCurrentFrame(), SceneVilla::kPanelCloseTo);
}

TEST_F(VillaBuildTest, AFurtherRequestWaitsForTheRunningBuild) {
    SceneVilla* room = enter(0, 0, 9);
    ASSERT_NE(room, nullptr);
    // The first request takes 9 stars to 6 and the steps to 1. The second comes in the same frame
    // and must change neither.
    EXPECT_TRUE(room->startBuild());
    EXPECT_FALSE(room->startBuild());
    EXPECT_EQ(steps(0), 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 6);
    advance(1.7);  // the map takes touches again
    ASSERT_TRUE(map_->isTouchable());
    tap(room, room->costButton());
    EXPECT_EQ(steps(0), 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 6);
    // Now 3.7 s after the start, past the end at about 3.1 s, so the next tap builds and takes 6
    // stars to 3.
    advance(2);
    EXPECT_FALSE(room->isBuilding());
    tap(room, room->costButton());
    EXPECT_EQ(steps(0), 2);
    EXPECT_EQ(SceneVilla::getStarCount(), 3);

    // Whoever asks, a build that the stars do not pay for is not started.
    advance(4);
    // One star short of the villa's price of 3.
    SceneVilla::setStarCount(2);
    EXPECT_FALSE(room->startBuild());
    EXPECT_EQ(steps(0), 2);
    EXPECT_EQ(SceneVilla::getStarCount(), 2);
}

// In the first villa piece 13 takes piece 12's place, which fades out; the first piece replaces its
// old piece after a second without a fade, later ones fade theirs.
TEST_F(VillaBuildTest, NewPiecesReplaceWhatWasThere) {
    // Piece numbers start at 0, so with 13 steps done the next build adds piece 13, and piece 12
    // is still in place.
    SceneVilla* room = enter(0, 13, 3);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(shown(room->piece(12)));
    ASSERT_TRUE(room->startBuild());
    // The new piece appears at about 1.8 s while the old one still shows. At 2.35 s the old one is
    // partly faded, and at 2.95 s it is hidden.
    advance(1.85);
    EXPECT_TRUE(shown(room->piece(13)));
    EXPECT_TRUE(shown(room->piece(12)));
    advance(0.5);
    EXPECT_LT(room->piece(12)->getOpacity(), 255);
    advance(0.6);
    EXPECT_FALSE(shown(room->piece(12)));

    struct Case {
        int steps;
        bool fades;
    } cases[] = {{0, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.steps);
        room = enter(0, c.steps, 3);
        ASSERT_NE(room, nullptr);
        engine::Node* old = room->oldPiece(c.steps);
        ASSERT_TRUE(shown(old));
        ASSERT_TRUE(room->startBuild());
        // At 2.3 s both old pieces still show and only the opacity tells the cases apart: the one
        // at step 3 is fading, the one at step 0 is still at 255. By 2.9 s both are hidden.
        advance(2.3);
        EXPECT_TRUE(shown(old));
        EXPECT_EQ(old->getOpacity() < 255, c.fades);
        advance(0.6);
        EXPECT_FALSE(shown(old));
    }
}

// When a build's piece and the nodes that come with it show, counted from the build's start.
TEST_F(VillaBuildTest, EachBuildShowsItsNodesOnTime) {
    // A new piece shows 1.8 s after the start plus its entrance delay: 10 steps before the build
    // make 11 after it, whose delay of 0.4 s gives 2.2 s, and 14 make 15, whose 1.0 s gives 2.8 s.
    // Extra parts have times of their own, such as 3.0 s for part 643.
    struct Case {
        const char* what;
        int villa;
        int stepsBefore;
        int nameId;   // 0: the new piece
        int ofPiece;  // the piece that holds the node, -1: an extra part of the room
        double showsAt;
        bool fadesIn;
    } cases[] = {
        {"a piece that fades in", 0, 0, 0, 0, 1.8, true},
        {"a piece that pops in", 0, 10, 0, 10, 2.2, false},
        {"a piece that pops in late", 0, 14, 0, 14, 2.8, false},
        {"sub-pieces of piece 7", 0, 7, 633, 7, 2.8, false},
        {"a part that pops in late", 1, 12, 643, -1, 3.0, false},
        {"a part shown with its piece", 2, 7, 649, -1, 1.8, false},
        {"a part that fades in", 3, 2, 657, -1, 1.8, true},
        {"a part that pops in", 3, 5, 658, -1, 2.4, false},
        {"the last villa's fading part", 4, 19, 671, -1, 1.8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneVilla* room = enter(c.villa, c.stepsBefore, 6);
        ASSERT_NE(room, nullptr);
        engine::Node* node = nullptr;
        if (c.ofPiece < 0) {
            node = room->extraPart(c.nameId);
        } else {
            node = c.nameId == 0 ? room->piece(c.ofPiece) : room->piece(c.ofPiece)->getChildByName(name(c.nameId));
        }
        ASSERT_NE(node, nullptr);
        ASSERT_FALSE(shown(node));
        ASSERT_TRUE(room->startBuild());
        // The checks stand 0.05 s before and after showsAt, so a shift of more than that in either
        // direction fails.
        advance(c.showsAt - 0.05);
        EXPECT_FALSE(shown(node));
        advance(0.1);
        EXPECT_TRUE(shown(node));
        // So soon after it appears, a fading node is still below full opacity, while one that pops
        // in or is simply shown is already at 255.
        EXPECT_EQ(node->getOpacity() < 255, c.fadesIn);
        advance(4);
    }
}

// The map's touches come back on time even when the room goes during the build.
TEST_F(VillaBuildTest, TheMapTakesTouchesAgainWhenTheRoomGoesEarly) {
    SceneVilla* room = enter(0, 0, 3);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->startBuild());
    advance(0.5);
    // The room goes at 0.5 s, while touches are due back at about 1.6 s, so giving them back must
    // not depend on the room being alive.
    room->removeFromParent();
    EXPECT_EQ(SceneVilla::instance, nullptr);
    advance(1.2);
    EXPECT_TRUE(map_->isTouchable());
    // The step and its price were stored as the build started, so losing the room undoes neither.
    EXPECT_EQ(steps(0), 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 0);
}

// --- the pet

class VillaPetTest : public VillaBuildTest {
protected:
    // The button's position is relative to its parent, but onTouchBegan() is given a point in
    // world space.
    static engine::Vec2 petWorld(SceneVilla* room) {
        return room->petButton()->getParent()->convertToWorldSpace(room->petButton()->getPosition());
    }
    // The start point is fixed and only the delta varies: {-100, 0} moves the touch from {360,
    // 640} to {260, 640}. Whether this moves the pet or pans the room depends on where the
    // preceding onTouchBegan() landed.
    static void drag(SceneVilla* room, engine::Vec2 delta) {
        engine::Touch touch;
        touch.previousLocation = {360, 640};
        touch.location = touch.previousLocation + delta;
        room->onTouchMoved(touch);
    }
};

TEST_F(VillaPetTest, ATouchOnThePetReactsOnceAndDragsItWithinItsBounds) {
    struct Case {
        int villa;
        float maxX;
        float minX;
    } cases[] = {{0, 1550, -50}, {1, 1950, -450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "villa " << c.villa);
        SceneVilla* room = enter(c.villa, 0, 0);
        ASSERT_NE(room, nullptr);
        ASSERT_NE(room->pet(), nullptr);
        // An offset of 60 to the side still hits the pet, while the 70 used at the end of the loop
        // misses it.
        room->onTouchBegan(petWorld(room) + engine::Vec2(60, 95));
        EXPECT_TRUE(room->isPetDragging());
        EXPECT_TRUE(room->isPetBusy());
        // Either of two reactions may play, so the test remembers which one it got and compares
        // against that later.
        const std::string reaction = room->pet()->getCurrentAnimationName();
        EXPECT_TRUE(reaction == "dance" || reaction == "smile") << reaction;
        room->onTouchEnded({});
        advance(0.5);
        room->onTouchBegan(petWorld(room));
        EXPECT_TRUE(room->isPetDragging()) << "a busy pet is still dragged";
        EXPECT_EQ(room->pet()->getCurrentAnimationName(), reaction) << "but does not react again";

        const engine::Vec2 room0 = room->room()->getPosition();
        // Both drags overshoot on purpose. In villa 0 the first stops at x 1550, and the second
        // would end at 1550 - 8000 = -6450 but stops at -50.
        drag(room, {4000, 4000});
        EXPECT_EQ(room->petButton()->getPositionX(), c.maxX);
        EXPECT_EQ(room->petButton()->getPositionY(), 1610);
        drag(room, {-8000, -8000});
        EXPECT_EQ(room->petButton()->getPositionX(), c.minX);
        EXPECT_EQ(room->petButton()->getPositionY(), 30);
        EXPECT_EQ(room->room()->getPosition(), room0) << "a pet drag does not pan";
        room->onTouchEnded({});
        EXPECT_FALSE(room->isPetDragging());
        // The release stores the limited position as whole numbers under the villa's own keys.
        EXPECT_EQ(store().getInt(numberedKey(SceneVilla::kPetXKeyPrefix, c.villa)), static_cast<int>(c.minX));
        EXPECT_EQ(store().getInt(numberedKey(SceneVilla::kPetYKeyPrefix, c.villa)), 30);

        advance(1.1);  // past the longer of the two reactions
        EXPECT_FALSE(room->isPetBusy());
        EXPECT_EQ(room->pet()->getCurrentAnimationName(), "idle1");

        // A touch outside the hit box pans the room and leaves the pet.
        room->onTouchBegan(petWorld(room) + engine::Vec2(70, 0));
        EXPECT_FALSE(room->isPetDragging());
        const engine::Vec2 pet0 = room->petButton()->getPosition();
        drag(room, {-100, 0});
        EXPECT_EQ(room->petButton()->getPosition(), pet0);
        EXPECT_NE(room->room()->getPosition(), room0);
    }
}

TEST_F(VillaPetTest, ThePetSaysOneLineAtATime) {
    SceneVilla* room = enter(0, 0, 0);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->speechTimeline(), nullptr);
    tap(room, room->petButton());
    EXPECT_TRUE(room->isSpeechShowing());
    auto* label = engine::Layout::child<engine::Text>(room->speechBubble(), name(348));
    ASSERT_NE(label, nullptr);
    const std::string line = label->getString();
    EXPECT_FALSE(line.empty());
    advance(1);
    // The timeline runs at 60 frames a second. The five taps that follow take no clock time, so a
    // changed frame would mean that the line had started again.
    const int frame = room->speechTimeline()->getCurrentFrame();
    EXPECT_EQ(frame, 60);
    for (int i = 0; i < 5; ++i) tap(room, room->petButton());
    EXPECT_EQ(room->speechTimeline()->getCurrentFrame(), frame) << "no second line while one shows";
    EXPECT_EQ(label->getString(), line);
    advance(2.9);  // 3.9 s
    EXPECT_FALSE(room->isSpeechShowing());
    tap(room, room->petButton());
    EXPECT_TRUE(room->isSpeechShowing());
    // Frame 0 shows that the speech starts from its beginning and does not resume where the last
    // one stopped.
    EXPECT_EQ(room->speechTimeline()->getCurrentFrame(), 0);
}

// The idle cycle starts over every 16.833332 s, but not while the pet dances or smiles; it starts over
// as soon as a reaction ends.
TEST_F(VillaPetTest, TheIdleCycleStartsOverOnItsClock) {
    SceneVilla* room = enter(0, 0, 0);
    ASSERT_NE(room, nullptr);
    engine::SkeletonAnimation* pet = room->pet();
    ASSERT_NE(pet, nullptr);
    // The two checks stand on either side of the restart at 16.83 s: 0.6 s from enter() plus 16.1
    // gives 16.7, and 0.2 more gives 16.9.
    advance(16.1);  // 16.7 s since the room was made
    EXPECT_TRUE(pet->isLooping()) << "the cycle's last idle loops";
    advance(0.2);
    EXPECT_FALSE(pet->isLooping()) << "started over";
    EXPECT_EQ(pet->getCurrentAnimationName(), "idle1");

    // This brings the room's age to 33.6 s, just short of the second restart at 2 x 16.833332 =
    // 33.67 s, so the reaction started here is still playing when that moment passes.
    advance(16.7);
    room->onTouchBegan(room->petButton()->getParent()->convertToWorldSpace(room->petButton()->getPosition()));
    room->onTouchEnded({});
    const std::string reaction = pet->getCurrentAnimationName();
    advance(0.2);  // the interval passes during the reaction
    EXPECT_EQ(pet->getCurrentAnimationName(), reaction);
    // The two reactions differ in length, so the wait depends on which one played. Counting the
    // 0.2 s above, it ends 1.6 s after a dance began or 1.4 s after a smile.
    advance(reaction == "dance" ? 1.4 : 1.2);
    EXPECT_EQ(pet->getCurrentAnimationName(), "idle1");
    EXPECT_FALSE(pet->isLooping());
    EXPECT_FALSE(room->isPetBusy());
}

}  // namespace
