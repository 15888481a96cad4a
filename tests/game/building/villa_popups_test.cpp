// The villa's popups: the next-furniture popup with its pictures, progress and price, the
// not-enough-stars popup it hands over to, the first-build guide, and the map's chain steps that
// open them.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/building/layer_build_not_enough.h"
#include "game/building/layer_villa_build_select.h"
#include "game/building/layer_villa_guide.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_screens.h"
#include "game/inventory/item_villa_hint.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::sounds;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The villa as the room leaves it: the highest villa reached, its pieces built, the stars.
void storeVilla(int villa, int built, int stars) {
    store().setInt(SceneVilla::kMaxPetKey, villa);
    store().setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, villa), built);
    store().setInt(SceneVilla::kStarKey, stars);
    // Called after the three writes, so whatever it takes from the store is the state just set.
    SceneVilla::prepareVillaData();
}

int builtSteps(int villa) { return store().getInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, villa), 0); }

class VillaPopupsTest : public EngineTest {
protected:
    // The map with its villa room, and no other popup of the chain in front of it.
    MainMapScene* enterMap() {
        // Comes before the map runs, so that the chain has no other popup to open while the map
        // starts up.
        tilecore::testing::keepOnlyChainSteps();
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp, &kept_);
        advance(0.6);
        return map;
    }
    LayerVillaBuildSelect* openSelect(engine::Node* parent) {
        // The cast gives tests the popup's own accessors. EXPECT does not stop a test from inside
        // a helper, so callers still assert on the returned pointer before using it.
        auto* popup = dynamic_cast<LayerVillaBuildSelect*>(openVillaBuildSelect(parent));
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    LayerVillaGuide* openGuide(engine::Node* parent) {
        auto* guide = dynamic_cast<LayerVillaGuide*>(openVillaGuide(parent));
        EXPECT_NE(guide, nullptr);
        return guide;
    }
    // Finds a chain step by its order number: 10 is the guide's, 24 the hint's. It registers the
    // villa's steps first, so a test need not rely on the map having done so. The result points
    // into the list itself and is null when no step has that order.
    static const PopupChainStep* chainStep(int order) {
        registerVillaChainSteps();
        const auto& steps = popupChainSteps();
        const auto it = std::find_if(steps.begin(), steps.end(), [order](const PopupChainStep& s) { return s.order == order; });
        return it == steps.end() ? nullptr : &*it;
    }
    static int childrenNamed(engine::Node* parent, const std::string& name) {
        int n = 0;
        // The comparison adds 1 or 0, and only direct children are looked at.
        for (engine::Node* child : parent->getChildren()) n += child->getName() == name;
        return n;
    }

    // Holds the maps that enterMap ran. Tests that enter a map twice clear it between passes,
    // after resetting the director.
    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(VillaPopupsTest, EachStepShowsItsVillasPicture) {
    // The step counts from 0, so it equals the number of pieces already built: villa 0 at step 5
    // shows the picture of its sixth piece.
    struct Case {
        int villa;
        int step;
        const char* picture;
    } cases[] = {
        {0, 0, "row_palace.png"},   {0, 5, "row_track.png"},      {0, 23, "row_pile.png"},
        {1, 0, "live_point.png"},   {1, 4, "live_popsinger.png"}, {1, 28, "live_cream.png"},
        {2, 4, "live_popsinger.png"}, {2, 21, "live_vidddeo.png"}, {2, 26, "live_clean.png"},
        {3, 5, "live_table_level.png"}, {3, 25, "live_today.png"}, {4, 2, "mum_prefix.png"},
        {4, 25, "mum_resolve.png"},
        // Past a villa's last step, or outside the villas, the first picture stands in.
        {0, 24, "row_palace.png"},  {1, 29, "row_palace.png"},    {3, -1, "row_palace.png"},
        {5, 0, "row_palace.png"},   {-1, 3, "row_palace.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerVillaBuildSelect::piecePicture(c.villa, c.step), std::string("reasonable/property/") + c.picture)
            << "villa " << c.villa << ", step " << c.step;
}

// The second argument is the collected count, run here through 0..3. Nothing collected gives the
// villa's step count, one reward gives -1, and later ones give 0. The popup must not print those
// last two as a target; the next test covers that.
TEST_F(VillaPopupsTest, TheProgressTargetEndsWithTheFirstCollectedReward) {
    for (int villa = 0; villa < SceneVilla::kVillaCount; ++villa) {
        EXPECT_EQ(LayerVillaBuildSelect::progressTotal(villa, 0), SceneVilla::kStepCounts[villa]) << villa;
        EXPECT_EQ(LayerVillaBuildSelect::progressTotal(villa, 1), -1) << villa;
        EXPECT_EQ(LayerVillaBuildSelect::progressTotal(villa, 2), 0) << villa;
        EXPECT_EQ(LayerVillaBuildSelect::progressTotal(villa, 3), 0) << villa;
    }
}

// The percent is cut to a whole number, not rounded: 5 of 24 is 20.8 and shows 20, 28 of 29 is
// 96.6 and shows 96. The item number is the next piece, built + 1, held at the villa's last step:
// 5 built gives 6, 24 of 24 stays 24. A complete villa hides the item group.
TEST_F(VillaPopupsTest, ThePopupShowsTheNextPieceTheProgressAndThePrice) {
    struct Case {
        int villa;
        int built;
        int collected;
        const char* picture;
        const char* progress;
        float percent;
        const char* cost;
        const char* item;
        bool itemShown;
    } cases[] = {
        {0, 5, 0, "row_track.png", "5/24", 20, "3", "6", true},
        {3, 0, 0, "live_carve.png", "0/26", 0, "6", "1", true},
        {1, 28, 0, "live_cream.png", "28/29", 96, "6", "29", true},
        // A collected completion reward leaves no target: the villa's own steps stand for it.
        {0, 24, 1, "row_palace.png", "24/24", 100, "3", "24", false},
        {4, 26, 3, "row_palace.png", "26/26", 100, "6", "26", false},
        // A damaged count reads within the villa's steps, and a damaged collect count within 0..3.
        {2, 99, 0, "row_palace.png", "27/27", 100, "6", "27", false},
        {0, 5, -4, "row_track.png", "5/24", 20, "3", "6", true},
    };
    for (const Case& c : cases) {
        // Four stars do not cover the price of 6 in the later villas, yet the popup opens with the
        // same content; stars matter when the build button is pressed.
        storeVilla(c.villa, c.built, 4);
        store().setInt(numberedKey(LayerVillaBuildSelect::kCollectKeyPrefix, c.villa), c.collected);
        LayerVillaBuildSelect* popup = openSelect(scene());
        ASSERT_NE(popup, nullptr);
        const ::testing::Message what = ::testing::Message() << "villa " << c.villa << ", " << c.built << " built";
        EXPECT_EQ(popup->picture()->getSpriteFrameName(), std::string("reasonable/property/") + c.picture) << what;
        EXPECT_EQ(popup->progressLabel()->getString(), c.progress) << what;
        EXPECT_FLOAT_EQ(popup->progressBar()->getPercent(), c.percent) << what;
        EXPECT_EQ(popup->costLabel()->getString(), c.cost) << what;
        std::string title = getStringById(292);
        // Villas are stored from 0 and shown from 1, so villa 0 reads as 1 in the title.
        title += ' ';
        title += std::to_string(c.villa + 1);
        EXPECT_EQ(popup->title()->getString(), title) << what;
        EXPECT_EQ(popup->itemLabel()->getString(), getStringById(293) + " " + c.item) << what;
        EXPECT_EQ(popup->caption()->getString(), getStringById(317)) << what;
        EXPECT_EQ(popup->itemGroup()->isVisible(), c.itemShown) << what;
        // An opener returns the popup already under its parent, so the old one has to go before
        // the next case can get a popup built from its own values.
        popup->removeFromParent();
    }
}

TEST_F(VillaPopupsTest, TheCloseButtonClosesOnceAndGoesOnWithTheChain) {
    storeVilla(0, 5, 4);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    LayerVillaBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    // The second open hands back the same object instead of stacking another.
    EXPECT_EQ(openVillaBuildSelect(map), popup) << "one popup of that name at a time";
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(popup->closeButton()));
    EXPECT_TRUE(popup->isClosing());
    // The popup is already closing, so neither a second press nor a build may have any effect. The
    // build goes straight to onButton, which tests the popup's own guard whether or not the button
    // would still take a press. With 4 stars and a price of 3, the stars would not hold it back.
    press(popup->closeButton());
    popup->onButton(popup->buildButton(), engine::TouchEventType::Ended);
    // The two advances bracket the close: at 0.3 seconds the popup is still there and nothing is
    // posted, at 0.35 it is gone and the chain has been told once.
    advance(0.3);
    EXPECT_EQ(checks.count, 0);
    EXPECT_NE(map->getChildByName(kVillaBuildSelectName), nullptr);
    advance(0.05);
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(map->getChildByName(kVillaBuildSelectName), nullptr);
    // One sound for three button events is further proof that the later two were dropped.
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
}

TEST_F(VillaPopupsTest, ShortOfStarsTheBuildHandsOverToTheNotEnoughPopup) {
    // Villa 3 asks 6 stars for a piece, so 5 is the closest miss.
    storeVilla(3, 0, 5);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    LayerVillaBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(popup->buildButton()));
    // The second popup is on the map right after the press, while the first one is still closing.
    auto* notEnough = dynamic_cast<LayerBuildNotEnough*>(map->getChildByName(kBuildNotEnoughName));
    ASSERT_NE(notEnough, nullptr);
    EXPECT_EQ(notEnough->getLocalZOrder(), 0);
    advance(0.35);
    EXPECT_EQ(map->getChildByName(kVillaBuildSelectName), nullptr);
    EXPECT_EQ(checks.count, 0) << "the popup handed over; the not-enough popup goes on with the chain";
    // A refused build must neither take stars nor count a piece.
    EXPECT_EQ(SceneVilla::getStarCount(), 5);
    EXPECT_EQ(builtSteps(3), 0);
    EXPECT_EQ(notEnough->title()->getString(), getStringById(295));
    EXPECT_EQ(notEnough->message()->getString(), getStringById(296));
    EXPECT_EQ(notEnough->playButton()->getTitleRenderer()->getString(), getStringById(297));
}

// Both buttons close the popup, and they differ in who continues. Play opens the level start and
// posts nothing; close opens nothing and posts check_show_layer once so that the chain moves on.
TEST_F(VillaPopupsTest, TheNotEnoughPopupsPlayOpensTheLevelStartAndItsCloseOnlyCloses) {
    struct Case {
        bool play;
        bool levelStart;
        int checks;
    } cases[] = {{true, true, 0}, {false, false, 1}};
    for (const Case& c : cases) {
        storeVilla(0, 0, 1);
        MainMapScene* map = enterMap();
        ASSERT_NE(map, nullptr);
        auto* popup = dynamic_cast<LayerBuildNotEnough*>(openBuildNotEnough(map));
        ASSERT_NE(popup, nullptr);
        PostCounter checks("check_show_layer");
        // The level start is found by its node name, which comes from the name table and not from
        // a constant.
        const std::string levelStart = getNameTableString(MainMapScene::kLevelStartNameId);
        ASSERT_TRUE(press(c.play ? popup->playButton() : popup->closeButton()));
        EXPECT_TRUE(popup->isClosing());
        advance(0.3);
        EXPECT_EQ(map->getChildByName(levelStart), nullptr) << "not before a third of a second";
        EXPECT_NE(map->getChildByName(kBuildNotEnoughName), nullptr);
        advance(0.05);
        EXPECT_EQ(map->getChildByName(levelStart) != nullptr, c.levelStart) << (c.play ? "play" : "close");
        EXPECT_EQ(map->getChildByName(kBuildNotEnoughName), nullptr);
        EXPECT_EQ(checks.count, c.checks) << (c.play ? "play" : "close");
        // The director is reset before the kept references are dropped, so the next pass enters a
        // new map with no popup left from this one.
        engine::Director::instance().reset();
        kept_.clear();
    }
}

TEST_F(VillaPopupsTest, WithoutARoomThePopupAndTheGuideBuildNothing) {
    // Nine stars would pay for three pieces, so the missing room is the one thing that stops the
    // build.
    storeVilla(0, 0, 9);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    // Cleared after the map is entered, since the room is there once the map runs.
    SceneVilla::instance = nullptr;
    PostCounter checks("check_show_layer");
    LayerVillaBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(press(popup->buildButton()));
    advance(0.5);
    EXPECT_EQ(map->getChildByName(kVillaBuildSelectName), nullptr);
    EXPECT_EQ(checks.count, 1) << "a popup that built nothing goes on with the chain";

    const PopupChainStep* guideStep = chainStep(10);
    ASSERT_NE(guideStep, nullptr);
    // False tells the chain that nothing was opened, so it does not wait for a guide that never
    // closes.
    EXPECT_FALSE(guideStep->show(*map)) << "a guide into no room is not shown";
    EXPECT_EQ(map->getChildByName(kVillaGuideName), nullptr);
    // The opener itself does not refuse without a room; that check belongs to the chain step. This
    // guide therefore exists, and its marker target has to close it instead of going on to step 2.
    LayerVillaGuide* guide = openGuide(map);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(press(guide->markerTarget()));
    EXPECT_TRUE(guide->isClosing());
    // A closing guide stays a little over 4 seconds, far longer than the popup's third of a
    // second.
    advance(4.1);
    EXPECT_EQ(map->getChildByName(kVillaGuideName), nullptr);
    // The counter has run since before the popup: one post from the popup, one from the guide.
    EXPECT_EQ(checks.count, 2);
    EXPECT_EQ(SceneVilla::getStarCount(), 9);
    EXPECT_EQ(builtSteps(0), 0);
}

TEST_F(VillaPopupsTest, ACompleteVillasPopupBuildsNothing) {
    // All 24 pieces of villa 0 are built and the stars would still pay, so the refusal comes from
    // the full count.
    storeVilla(0, 24, 9);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    LayerVillaBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    PostCounter checks("check_show_layer");
    // Calls the handler directly, so the result does not depend on whether the button takes a
    // press in a complete villa.
    popup->onButton(popup->buildButton(), engine::TouchEventType::Ended);
    advance(0.5);
    EXPECT_EQ(map->getChildByName(kVillaBuildSelectName), nullptr);
    // No build sequence will run to continue the chain, so the popup has to post for itself.
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 9);
    EXPECT_EQ(builtSteps(0), 24);
}

TEST_F(VillaPopupsTest, TheChainShowsTheGuideOnceAtItsFirstStep) {
    // Three stars are exactly the price of one piece in villa 0, the least at which the guide is
    // due.
    storeVilla(0, 0, 3);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    const PopupChainStep* step = chainStep(10);
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->due());
    ASSERT_TRUE(step->show(*map));
    auto* guide = dynamic_cast<LayerVillaGuide*>(map->getChildByName(kVillaGuideName));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(store().getBool(SceneVilla::kFirstClearKey, false)) << "set as it shows";
    // Stars and pieces are unchanged, so the stored flag alone turns the step off.
    EXPECT_FALSE(step->due());
    EXPECT_EQ(guide->step(), 1);
    EXPECT_EQ(guide->timeline()->getCurrentFrame(), 5);
    EXPECT_TRUE(guide->root()->isVisible());
    EXPECT_TRUE(guide->markerTarget()->isVisible());
    EXPECT_EQ(guide->markerTarget()->getTag(), LayerVillaGuide::kMarkerTag);
    EXPECT_EQ(guide->buildTarget()->getTag(), LayerVillaGuide::kBuildTag);
    EXPECT_EQ(guide->skipButton()->getTag(), LayerVillaGuide::kSkipTag);
    EXPECT_EQ(guide->label()->getString(), getStringById(237));
    EXPECT_EQ(guide->skipLabel()->getString(), getStringById(149) + " >>");
    EXPECT_EQ(sounds("aad_int_variable"), 1);
    // With the guide already up, the step still reports true, as a guide is on show, but adds
    // none.
    EXPECT_TRUE(step->show(*map));
    EXPECT_EQ(childrenNamed(map, kVillaGuideName), 1) << "no second guide";

    storeVilla(0, 0, 2);
    // The flag is cleared again so that the stars are what decides: 2 against a price of 3.
    store().setBool(SceneVilla::kFirstClearKey, false);
    EXPECT_FALSE(step->due()) << "two stars pay for nothing";
}

TEST_F(VillaPopupsTest, TheGuidesTargetsWaitWhileTheMapIsBlocked) {
    storeVilla(0, 0, 3);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    LayerVillaGuide* guide = openGuide(map);
    ASSERT_NE(guide, nullptr);
    map->setTouchable(false);
    // The handler is called directly for all three targets, skip included, so the guide itself
    // must check whether the map is touchable. No step, close, sound or spent star may result.
    for (engine::Button* target : {guide->markerTarget(), guide->buildTarget(), guide->skipButton()})
        guide->onButton(target, engine::TouchEventType::Ended);
    EXPECT_EQ(guide->step(), 1);
    EXPECT_FALSE(guide->isClosing());
    EXPECT_EQ(sounds("aad_far_if"), 0);
    EXPECT_EQ(SceneVilla::getStarCount(), 3);
}

TEST_F(VillaPopupsTest, TheMarkerTargetPointsAtTheBuildButtonAndBlocksTheMapBriefly) {
    storeVilla(0, 0, 3);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    SceneVilla* room = SceneVilla::instance;
    ASSERT_NE(room, nullptr);
    LayerVillaGuide* guide = openGuide(map);
    ASSERT_NE(guide, nullptr);
    // The target and the finger lie over the room's marker, then over the panel's build button.
    auto expectOver = [](engine::Node* node, engine::Node* over, const char* what) {
        const engine::Vec2 a = node->worldPosition(), b = over->worldPosition();
        EXPECT_NEAR(a.x, b.x, 10) << what;
        EXPECT_NEAR(a.y, b.y, 10) << what;
    };
    expectOver(guide->markerTarget(), room->markerButton(), "marker target");
    ASSERT_NE(guide->finger(), nullptr);
    expectOver(guide->finger(), room->markerButton(), "finger at the marker");
    ASSERT_TRUE(press(guide->markerTarget()));
    EXPECT_EQ(guide->step(), 2);
    EXPECT_EQ(guide->label()->getString(), getStringById(238));
    EXPECT_EQ(sounds("aad_far_if"), 1);
    // The press blocks the map while the guide moves from the marker to the build button. The
    // block lifts between 0.7 and 0.8 seconds, which is why other tests advance 0.8 before they
    // press the build target.
    EXPECT_FALSE(map->isTouchable());
    advance(0.7);
    EXPECT_FALSE(map->isTouchable());
    EXPECT_TRUE(guide->buildTarget()->isVisible());
    EXPECT_FALSE(guide->markerTarget()->isVisible());
    // Checked while the map is still blocked: the target has to be in place before touches come
    // back.
    expectOver(guide->buildTarget(), room->buildButton(), "build target");
    expectOver(guide->finger(), room->buildButton(), "finger at the build button");
    advance(0.1);
    EXPECT_TRUE(map->isTouchable());
}

TEST_F(VillaPopupsTest, TheSkipHidesTheGuideAtOnceAndGoesOnWithTheChainAsItGoes) {
    storeVilla(0, 0, 3);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    LayerVillaGuide* guide = openGuide(map);
    ASSERT_NE(guide, nullptr);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(guide->skipButton()));
    // Hidden and gone are two different moments. The root disappears with the press, but the node
    // stays on the map for another 4 seconds, and the chain waits until it is removed.
    EXPECT_FALSE(guide->root()->isVisible());
    // The press result is ignored; what counts is that the step stays at 1.
    press(guide->markerTarget());
    EXPECT_EQ(guide->step(), 1) << "a hidden guide takes no taps";
    advance(4.0);
    EXPECT_EQ(checks.count, 0);
    EXPECT_NE(map->getChildByName(kVillaGuideName), nullptr);
    advance(0.05);
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(map->getChildByName(kVillaGuideName), nullptr);
    EXPECT_EQ(SceneVilla::getStarCount(), 3);
}

TEST_F(VillaPopupsTest, TheHintsChainStepMarksTheHintAndOpensOnePopup) {
    // The hint is due from three affordable pieces: 9 stars at 3 each make 3, while the 8 stars
    // tried below make 2.
    storeVilla(0, 0, 9);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    const PopupChainStep* step = chainStep(24);
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->due()) << "three pieces paid for";
    ASSERT_TRUE(step->show(*map));
    // The flag is what makes the step not due afterwards, as the stars are still 9.
    EXPECT_TRUE(ItemVillaHint::selectHasShowed);
    EXPECT_FALSE(step->due());
    auto* popup = dynamic_cast<LayerVillaBuildSelect*>(map->getChildByName(kVillaBuildSelectName));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 0);
    // A repeated show succeeds with the popup already open and leaves it the only one.
    EXPECT_TRUE(step->show(*map));
    EXPECT_EQ(childrenNamed(map, kVillaBuildSelectName), 1);

    // Without this reset the shown flag would already keep the step from being due, and the 8
    // stars would prove nothing.
    ItemVillaHint::resetStatics();
    storeVilla(0, 0, 8);
    EXPECT_FALSE(step->due()) << "two pieces paid for";
}

TEST_F(VillaPopupsTest, ThePopupsBuildClosesItAndStartsTheRoomsBuildOnce) {
    // One piece costs 3 of these 4 stars, so a build that ran twice would show in the star count
    // as well as in the pieces.
    storeVilla(0, 5, 4);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    SceneVilla* room = SceneVilla::instance;
    ASSERT_NE(room, nullptr);
    LayerVillaBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(popup->buildButton()));
    EXPECT_TRUE(popup->isClosing());
    // Arrives between the press and the delayed build, when a second build could still be started.
    popup->onButton(popup->buildButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(builtSteps(0), 5) << "the build comes a sixth of a second after the press";
    // Just past a sixth of a second (0.167). The stored count, the room's own count and the stars
    // must all have moved together by now.
    advance(0.17);
    EXPECT_EQ(builtSteps(0), 6);
    EXPECT_EQ(room->stepsDone(), 6);
    EXPECT_TRUE(room->isBuilding());
    EXPECT_EQ(SceneVilla::getStarCount(), 1);
    EXPECT_TRUE(popup->startedBuild());
    // Brings the total to 0.34 seconds, just past the third of a second the popup takes to close.
    advance(0.17);
    EXPECT_EQ(map->getChildByName(kVillaBuildSelectName), nullptr);
    EXPECT_EQ(checks.count, 0) << "the build's sequence goes on with the chain";
    // Long enough for the room's build sequence to finish; its end is what posts.
    advance(10);
    EXPECT_FALSE(room->isBuilding());
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(builtSteps(0), 6) << "built once";
    EXPECT_EQ(SceneVilla::getStarCount(), 1);
}

TEST_F(VillaPopupsTest, ABuildUnderWayKeepsThePopupAndTheGuideWaiting) {
    // Stars for three pieces, so neither the popup nor the guide can be held back by the price.
    storeVilla(0, 0, 9);
    MainMapScene* map = enterMap();
    ASSERT_NE(map, nullptr);
    SceneVilla* room = SceneVilla::instance;
    ASSERT_NE(room, nullptr);
    LayerVillaGuide* guide = openGuide(map);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(press(guide->markerTarget()));
    // Lets the block set by the marker target run out before the room's build is started directly.
    advance(0.8);
    ASSERT_TRUE(room->startBuild());
    // Picks a moment when the build is still running but the map takes touches again. The two
    // asserts below pin that down: if the map were blocked, the refusals could come from that and
    // not from the build.
    advance(1.7);
    ASSERT_TRUE(room->isBuilding());
    ASSERT_TRUE(map->isTouchable());
    LayerVillaBuildSelect* popup = openSelect(map);
    ASSERT_NE(popup, nullptr);
    popup->onButton(popup->buildButton(), engine::TouchEventType::Ended);
    guide->onButton(guide->buildTarget(), engine::TouchEventType::Ended);
    // Both stay open, so the player can press again once the build is over.
    EXPECT_FALSE(popup->isClosing());
    EXPECT_FALSE(guide->isClosing());
    advance(0.5);
    // One piece and one price, 9 - 3 = 6, both from the build started on the room.
    EXPECT_EQ(builtSteps(0), 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 6);
}

// Runs the guide from marker to build target with just enough stars and with one too few. The
// panel closes in both cases, but the guide closes only when the build starts.
TEST_F(VillaPopupsTest, TheGuidesBuildTargetBuildsTheFirstPieceWhenTheStarsPay) {
    struct Case {
        int stars;
        bool builds;
    } cases[] = {{3, true}, {2, false}};
    for (const Case& c : cases) {
        storeVilla(0, 0, c.stars);
        MainMapScene* map = enterMap();
        ASSERT_NE(map, nullptr);
        SceneVilla* room = SceneVilla::instance;
        ASSERT_NE(room, nullptr);
        LayerVillaGuide* guide = openGuide(map);
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(press(guide->markerTarget()));
        EXPECT_TRUE(room->isPanelArmed()) << "the marker target opens the room's panel";
        advance(0.8);
        // Starts counting after the marker press, so the posts counted are those that follow the
        // build target.
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(press(guide->buildTarget()));
        EXPECT_FALSE(room->isPanelArmed());
        EXPECT_EQ(guide->isClosing(), c.builds) << c.stars << " stars";
        EXPECT_EQ(builtSteps(0), c.builds ? 1 : 0) << c.stars << " stars";
        EXPECT_EQ(room->isBuilding(), c.builds) << c.stars << " stars";
        advance(10);
        // Three stars are spent to 0; the two that could not pay are left untouched.
        EXPECT_EQ(SceneVilla::getStarCount(), c.builds ? 0 : 2) << c.stars << " stars";
        EXPECT_EQ(checks.count, c.builds ? 1 : 0) << "only the build's sequence posts";
        // Without a build the guide is still on the map after 10 seconds.
        EXPECT_EQ(map->getChildByName(kVillaGuideName) == nullptr, c.builds);
        // The same order as in the not-enough test: reset the director, then drop the references,
        // so the second case starts on its own map.
        engine::Director::instance().reset();
        kept_.clear();
    }
}

}  // namespace
