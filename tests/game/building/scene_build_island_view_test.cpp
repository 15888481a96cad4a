/*
 * Drives the island view inside a running map and checks what the player sees: items, badge,
 * panels, guide, style choice, confirm and the island-complete sequence. Most tests go through
 * enterIsland, which prepares the settings, starts the map and opens the build panels, and then
 * through handOver, which plays the part of the purchase popup. From there a style button changes
 * the preview, and a confirm button stores the style and starts the build animation. Time moves
 * just by advance, so the waits are set slightly before and after the moment being tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/inventory/node_villa_stars.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

using tilecore::testing::EngineTest;
using tilecore::testing::press;
using tilecore::testing::sounds;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Runs the view as part of a map, because the guide, the select popup and the reward popup are
// found on the map and not on the view.
class IslandViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tilecore::testing::keepOnlyChainSteps();
        // With the villas done the map shows the island.
        store().setBool("complete_pet_4", true);
    }

    // The map on the given island, in build mode, its panels in.
    SceneBuildIsland* enterIsland(int island = 0, bool guideSeen = true) {
        // Set again although SetUp did it: some tests call useMemory between their cases, which
        // starts the settings afresh, and without this flag the map would not show the island.
        store().setBool("complete_pet_4", true);
        SceneBuildIsland::loadConfig();
        SceneBuildIsland::setCurrentSystemIndex(island);
        // The build-edit guide has been shown, so nothing covers the panels.
        if (guideSeen) SceneBuildIsland::setUnboxGuideDone();
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp, &kept_);
        advance(0.6);
        // This records a failure but does not stop, so the caller can still get a null view.
        if (!map->buildIsland()) ADD_FAILURE() << "no island view";
        map->showBankView();
        advance(0.4);
        return map->buildIsland();
    }
    // The popup's purchase step for item, and the style panel in.
    void handOver(SceneBuildIsland* view, int item) {
        // The item is stored as bought before the view takes it, in the same order as a real
        // purchase. Value 1 is the first style, which stays if no other is confirmed.
        SceneBuildIsland::setItemValue(view->island(), item, 1);
        view->takeBoughtItem(item);
        advance(0.4);
    }
    // A null button ends this helper alone; the calling test goes on with its failure recorded.
    static void tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(press(button));
    }
    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(IslandViewTest, BeforeAnythingIsBuiltNoItemShows) {
    // Set before the map is made, so that the badge and the counter have the 7 stars to show when
    // the view appears.
    SceneVilla::setStarCount(7);
    SceneBuildIsland* view = enterIsland();
    ASSERT_EQ(view->island(), 0);
    // -1 means that nothing is selected. The chosen style is 0 even then, so it cannot tell
    // whether there is a selection.
    EXPECT_EQ(view->selectedItem(), -1);
    EXPECT_EQ(view->chosenStyle(), 0);
    // Items count from 0 and their files from 1: item 0 uses Abuild_1 and item 18 uses Abuild_19.
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(view->itemNode(i), nullptr);
        EXPECT_FALSE(view->itemNode(i)->isVisible());
        EXPECT_EQ(view->itemNode(i)->getSkeletonFile(), "los_land/los_inorder/Abuild_" + std::to_string(i + 1) + ".skel");
    }
    EXPECT_EQ(view->itemNode(19), nullptr);
    EXPECT_EQ(view->starsNode(), nullptr);
    // A new player is offered item 3 alone, yet 7 stars pay for two builds.
    EXPECT_TRUE(view->badge()->isVisible());
    // 7 stars at 3 each pay for 2 builds, with 1 star left over.
    EXPECT_EQ(view->badgeLabel()->getString(), "2");
    EXPECT_EQ(view->starCounter()->label()->getString(), "7");
}

TEST_F(IslandViewTest, TheBadgeHidesWhenNoBuildIsPaidFor) {
    SceneVilla::setStarCount(2);
    SceneBuildIsland* view = enterIsland();
    EXPECT_FALSE(view->badge()->isVisible());
}

// Value 3 is the third style, so the item loops "ani_3_stop". The plain "ani_" animation without
// "_stop" is the one that confirm plays once.
TEST_F(IslandViewTest, ABuiltItemShowsItsStyleAtRest) {
    SceneBuildIsland::loadConfig();
    SceneBuildIsland::setItemValue(0, 5, 3);
    SceneBuildIsland* view = enterIsland();
    EXPECT_TRUE(view->itemNode(5)->isVisible());
    EXPECT_EQ(view->itemNode(5)->getCurrentAnimationName(0), "ani_3_stop");
    EXPECT_TRUE(view->itemNode(5)->isLooping(0));
}

TEST_F(IslandViewTest, EachIslandHasItsBackgroundAndATallScreenRaisesTheTopPanel) {
    struct Case {
        int island;
        bool tall;
        const char* background;
    } cases[] = {
        {0, false, "to/french/boar_healthy.jpg"},
        {1, true, "to/french/boar_rvalue.jpg"},
    };
    // Filled by the short-screen case and compared in the tall one, so the short case has to stay
    // first in the table.
    float shortY = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.island);
        setTallScreen(c.tall ? 1 : 0);
        SceneBuildIsland* view = enterIsland(c.island);
        engine::Node* holder = view->getChildren().front()->getChildByName(getNameTableString(1020));
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        auto* picture = dynamic_cast<engine::Sprite*>(holder->getChildren().front());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getFileName(), c.background);
        EXPECT_FLOAT_EQ(picture->getAnchorPoint().y, 0);
        if (!c.tall) shortY = view->panelB()->getPositionY();
        else EXPECT_FLOAT_EQ(view->panelB()->getPositionY(), shortY + 160);
    }
    // The screen setting outlives the views made here, so it is put back to short.
    setTallScreen(0);
}

// Frames 0 to 20 take a panel out and 20 to 40 bring it in. Showing the style panel does both at
// once: the two build panels run 0 to 20 while the style panel runs 20 to 40. The steps share one
// view, so their order matters.
TEST_F(IslandViewTest, PanelsMoveByTheirFrames) {
    SceneBuildIsland* view = enterIsland();
    struct Step {
        const char* what;
        void (SceneBuildIsland::*call)();
        int bankFrom, bankTo;
        bool styleIn;
    } steps[] = {
        {"hide", &SceneBuildIsland::hidePanels, 0, 20, false},
        {"show", &SceneBuildIsland::showBank, 20, 40, false},
        {"fix style", &SceneBuildIsland::showFixStyle, 0, 20, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (view->*s.call)();
        for (engine::Timeline* panel : {view->panelATimeline(), view->panelBTimeline()}) {
            EXPECT_EQ(panel->getStartFrame(), s.bankFrom);
            EXPECT_EQ(panel->getEndFrame(), s.bankTo);
        }
        if (s.styleIn) {
            EXPECT_EQ(view->styleTimeline()->getStartFrame(), 20);
            EXPECT_EQ(view->styleTimeline()->getEndFrame(), 40);
        } else {
            // Frame 20 is where the way out ends and the way in begins, so a panel resting there
            // is out of sight.
            EXPECT_EQ(view->styleTimeline()->getCurrentFrame(), 20) << "the style panel stays out";
        }
        // Lets the 20 frames of this step run out before the next step starts its own.
        advance(0.4);
    }
}

// Starts the map by hand, because enterIsland would mark the guide as seen and also run past the
// moment it appears. The guide is still hidden at 0.3 s and visible at 0.35 s.
TEST_F(IslandViewTest, TheBuildEditGuideShowsOnceAThirdOfASecondAfterTheBankOpens) {
    store().setBool("complete_pet_4", true);
    MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp, &kept_);
    advance(0.6);
    ASSERT_NE(map->buildIsland(), nullptr);
    map->showBankView();
    advance(0.3);
    EXPECT_FALSE(map->guide()->isVisible());
    advance(0.05);
    EXPECT_TRUE(map->guide()->isVisible());
    EXPECT_TRUE(SceneBuildIsland::isUnboxGuideDone());
    // Hidden by hand, so that if it is visible after the second opening it must have been shown
    // again.
    map->guide()->setVisible(false);
    map->buildIsland()->hidePanels();
    map->buildIsland()->showBank();
    advance(0.4);
    EXPECT_FALSE(map->guide()->isVisible()) << "it shows once";
}

// Choosing a style is a preview: highlight, light and stars follow the button while the stored
// value stays 1 until a confirm.
TEST_F(IslandViewTest, TheStyleButtonsMoveTheHighlightTheLightAndTheStars) {
    SceneBuildIsland* view = enterIsland();
    handOver(view, 3);
    ASSERT_EQ(view->selectedItem(), 3);
    EXPECT_EQ(view->styleTimeline()->getCurrentFrame(), 40) << "the style panel came in";
    EXPECT_EQ(view->panelATimeline()->getCurrentFrame(), 20) << "the build panels went out";
    // The stars' animations are listed as shine, sparkle, burst; a style plays the one at its place.
    const char* starAnimations[] = {"shine", "sparkle", "burst"};
    // Begins with the third style because a handed-over item starts on the first, so each tap here
    // is a real change.
    for (int style : {2, 1, 0}) {
        SCOPED_TRACE(style);
        tap(view->styleButton(style));
        EXPECT_EQ(view->chosenStyle(), style);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(view->styleHighlight(a)->isVisible(), a == style);
            EXPECT_EQ(view->stylePicture(a)->getImageName(), SceneBuildIsland::getHallFrameName(0, 3, a));
        }
        // The light plays on track 1, apart from the item's own animation on track 0. Its names
        // count from 1, so style 2 plays "select_light_3".
        EXPECT_EQ(view->itemNode(3)->getCurrentAnimationName(1), "select_light_" + std::to_string(style + 1));
        engine::SkeletonAnimation* stars = view->starsNode();
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->getSkeletonFile(), "los_land/los_random/sta_4.skel");
        EXPECT_EQ(stars->getAtlasFile(), "los_land/los_random/select_star.atlas");
        EXPECT_EQ(stars->getCurrentAnimationName(0), starAnimations[style]);
        EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 1) << "only confirm stores a style";
    }
    EXPECT_EQ(sounds("aad_far_if"), 3);
}

// The stars have a skeleton per item, numbered from 1, and share one atlas per island; item 4
// therefore uses sta_5. The second island has 15 items, so index 15 has no node.
TEST_F(IslandViewTest, TheSecondIslandsStarsUseItsOwnAtlas) {
    SceneBuildIsland* view = enterIsland(1);
    ASSERT_EQ(view->island(), 1);
    EXPECT_EQ(view->itemNode(0)->getSkeletonFile(), "los_land/los_melon/Abuild_1.skel");
    EXPECT_EQ(view->itemNode(15), nullptr);
    handOver(view, 4);
    ASSERT_NE(view->starsNode(), nullptr);
    EXPECT_EQ(view->starsNode()->getSkeletonFile(), "los_land/los_method/sta_5.skel");
    EXPECT_EQ(view->starsNode()->getAtlasFile(), "los_land/los_method/select_star.atlas");
}

// The panel has two confirm buttons that must act alike. The stored value is the style plus one,
// so style 1 is saved as 2 and plays "ani_2".
TEST_F(IslandViewTest, EitherConfirmStoresTheStyleAndBringsTheBankBack) {
    for (int confirm : {0, 1}) {
        SCOPED_TRACE(confirm);
        store().useMemory();
        SceneBuildIsland* view = enterIsland();
        handOver(view, 3);
        tap(view->styleButton(1));
        // Counted before the press because the second pass would otherwise include the sound of
        // the first.
        const int bestsellers = sounds("aad_ear_bestseller");
        tap(view->confirmButton(confirm));
        EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 2);
        EXPECT_EQ(view->itemNode(3)->getCurrentAnimationName(0), "ani_2");
        EXPECT_FALSE(view->itemNode(3)->isLooping(0));
        EXPECT_EQ(view->styleTimeline()->getEndFrame(), 20) << "the style panel goes out";
        EXPECT_FALSE(view->awaitsConfirm());
        // The build animation lasts 1.5 s; then the stars and the build panels come back.
        advance(1.45);
        EXPECT_EQ(sounds("aad_ear_bestseller"), bestsellers);
        // At 1.45 s the build panels are still out; their way back, frames 20 to 40, starts
        // together with the sound at 1.5 s.
        EXPECT_EQ(view->panelATimeline()->getEndFrame(), 20);
        advance(0.1);
        EXPECT_EQ(sounds("aad_ear_bestseller"), bestsellers + 1);
        EXPECT_EQ(view->panelATimeline()->getStartFrame(), 20);
        EXPECT_EQ(view->panelATimeline()->getEndFrame(), 40);
        ASSERT_NE(view->starsNode(), nullptr);
        EXPECT_EQ(view->starsNode()->getCurrentAnimationName(0), "sparkle");
        EXPECT_EQ(view->selectedItem(), 3) << "the item stays selected";
    }
}

// A confirm needs an item waiting for it, and the first confirm uses that up. The test compares
// the whole stored record, so a write to a wrong slot would show as well.
TEST_F(IslandViewTest, ConfirmActsOncePerItemHandedOver) {
    SceneBuildIsland* view = enterIsland();
    const std::string before = store().getString(SceneBuildIsland::kConfigKey, "");
    // Brings the style panel in without a purchase, so the confirm button can be pressed with
    // nothing to confirm.
    view->showFixStyle();
    advance(0.4);
    // Nothing handed over: no slot is written and nothing plays.
    tap(view->confirmButton(0));
    EXPECT_EQ(store().getString(SceneBuildIsland::kConfigKey, ""), before);
    EXPECT_EQ(view->styleTimeline()->getEndFrame(), 40);

    handOver(view, 3);
    tap(view->confirmButton(1));
    EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 1);
    // Longer than the 1.5 s build animation, so the build panels are on their way back before the
    // style panel is asked for again.
    advance(2);
    // A later press, even with another style, changes nothing.
    view->showFixStyle();
    advance(0.4);
    tap(view->styleButton(2));
    const std::string afterFirst = store().getString(SceneBuildIsland::kConfigKey, "");
    tap(view->confirmButton(0));
    EXPECT_EQ(store().getString(SceneBuildIsland::kConfigKey, ""), afterFirst);
    EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 1);
}

// Smoke depends on the island as well as the item: items 0 and 3 have it on the first island and
// not on the second.
TEST_F(IslandViewTest, SmokeRisesForSomeItemsOfTheFirstIslandOnly) {
    struct Case {
        int island, item;
        bool smoke;
    } cases[] = {
        {0, 0, true}, {0, 1, true}, {0, 2, false}, {0, 3, true}, {0, 6, true}, {0, 7, false},
        {0, 8, true}, {0, 12, true}, {0, 17, false}, {0, 18, true}, {1, 0, false}, {1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "island " << c.island << " item " << c.item);
        store().useMemory();
        SceneBuildIsland* view = enterIsland(c.island);
        handOver(view, c.item);
        tap(view->styleButton(2));
        tap(view->confirmButton(0));
        // The smoke node is null for an item without smoke, and the checks below are then skipped.
        engine::SkeletonAnimation* smoke = view->smokeNode();
        ASSERT_EQ(smoke != nullptr, c.smoke);
        if (!smoke) continue;
        EXPECT_EQ(smoke->getSkeletonFile(), "los_land/los_graph/AbuildSmoke_" + std::to_string(c.item + 1) + ".skel");
        EXPECT_EQ(smoke->getAtlasFile(), "los_land/los_graph/AbuildSmoke.atlas");
        // Listed puff, cloud, dust: the third style plays the third.
        EXPECT_EQ(smoke->getCurrentAnimationName(0), "dust");
    }
}

// Follows the sequence from the last confirm: the build animation, the completion animation over a
// dark layer, then the reward popup on the map.
TEST_F(IslandViewTest, TheLastItemRunsTheIslandCompleteSequence) {
    SceneBuildIsland::loadConfig();
    // Item 7 is left out so that its confirm is what completes the island. With all 19 stored, the
    // map would bring the reward popup by itself.
    for (int i = 0; i < 19; ++i)
        if (i != 7) SceneBuildIsland::setItemValue(0, i, 1);
    SceneBuildIsland* view = enterIsland();
    handOver(view, 7);
    // Taken after the hand-over, so the two nodes added next belong to the sequence alone, and the
    // same count at the end shows that both are gone.
    const std::size_t children = view->getChildrenCount();
    tap(view->confirmButton(0));
    EXPECT_TRUE(view->isCompleting());
    ASSERT_EQ(view->getChildrenCount(), children + 2);
    // Looks the node up by its skeleton file and gives null once it has been removed, so the same
    // search serves for both checks.
    auto findComplete = [view]() -> engine::SkeletonAnimation* {
        for (engine::Node* child : view->getChildren())
            if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(child))
                if (s->getSkeletonFile() == "los_land/los_inorder/Area_complete.skel") return s;
        return nullptr;
    };
    engine::SkeletonAnimation* complete = findComplete();
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->isVisible());
    // It waits for the item's build animation (1.5 s), then shows over a dark layer.
    advance(1.45);
    EXPECT_FALSE(complete->isVisible());
    EXPECT_EQ(sounds("aad_non_thin"), 0);
    advance(0.1);
    EXPECT_TRUE(complete->isVisible());
    EXPECT_EQ(complete->getCurrentAnimationName(0), "Area_complete");
    EXPECT_EQ(sounds("aad_non_thin"), 1);
    EXPECT_EQ(sounds("aad_ear_bestseller"), 0) << "the build panels stay hidden";
    // 4.3 s later the reward popup opens on the map and the sequence's nodes go.
    engine::Node* map = view->getParent();
    // The animation started 1.5 s after the confirm and the clock stands at 1.55 s. The popup is
    // due at 1.5 + 4.3 = 5.8 s, so 5.75 s is just too early and 5.85 s is past it.
    advance(4.2);
    EXPECT_TRUE(view->isCompleting());
    EXPECT_EQ(map->getChildByName(SceneBuildIsland::kRewardName), nullptr);
    advance(0.1);
    EXPECT_FALSE(view->isCompleting());
    EXPECT_NE(map->getChildByName(SceneBuildIsland::kRewardName), nullptr);
    EXPECT_EQ(findComplete(), nullptr);
    EXPECT_EQ(view->getChildrenCount(), children);
    // The island is not completed a second time.
    tap(view->confirmButton(0));
    // The confirm before this finds no item waiting, so the sequence does not start over.
    EXPECT_FALSE(view->isCompleting());
    EXPECT_EQ(view->getChildrenCount(), children);
}

TEST_F(IslandViewTest, TheBuildButtonOpensOneSelectPopupOnTheMap) {
    SceneVilla::setStarCount(3);
    SceneBuildIsland* view = enterIsland();
    engine::Node* map = view->getParent();
    tap(view->buildButton());
    engine::Node* popup = map->getChildByName(SceneBuildIsland::kSelectName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 0);
    const std::size_t children = map->getChildrenCount();
    // The events go straight to the handler, so the result does not depend on whether a touch
    // still reaches a button behind the popup.
    view->onButton(view->buildButton(), engine::TouchEventType::Began);
    view->onButton(view->buildButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(map->getChildrenCount(), children) << "never a second popup";
}

// Both buttons act through the map, so without one a press must end after its sound.
TEST_F(IslandViewTest, WithoutAMapTheButtonsOnlySound) {
    // A view outside any map: the back and build buttons find nothing to act on.
    engine::Ref<SceneBuildIsland> view = SceneBuildIsland::create();
    ASSERT_NE(view.get(), nullptr);
    // A map left running would give the buttons something to act on and make the checks below
    // meaningless.
    ASSERT_EQ(MainMapScene::instance, nullptr);
    for (engine::Button* button : {view->backButton(), view->buildButton()}) {
        ASSERT_NE(button, nullptr);
        view->onButton(button, engine::TouchEventType::Began);
        view->onButton(button, engine::TouchEventType::Ended);
    }
    // One sound for each pair of began and ended, so two buttons make 2.
    EXPECT_EQ(sounds("aad_far_if"), 2);
    EXPECT_EQ(view->getChildrenCount(), 1u) << "nothing was added";
}

}  // namespace
