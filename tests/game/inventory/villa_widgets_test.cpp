// The villa's widgets of the main map, each bound to its own layout on a scene and read from the
// villa's stored state.
#include <string>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/building/scene_villa.h"
#include "game/inventory/item_villa_hint.h"
#include "game/inventory/node_villa_stars.h"
#include "game/inventory/villa_icon.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The villa as the villa screen leaves it: the highest villa reached, its pieces built, the stars.
void storeVilla(int villa, int built, int stars) {
    store().setInt("maxPetIndex", villa);
    // The key carries the villa's index, so each villa keeps its own piece count, while the stars
    // are shared by all.
    store().setInt("furnitureIndex_" + std::to_string(villa), built);
    store().setInt("top_star_num", stars);
    // Has to come last: it works out SceneVilla::m_petIndex from the values stored above, and the
    // icon is attached with that index.
    SceneVilla::prepareVillaData();
}

// Counts the posts of one notification while it lives. The observer captures this, so the object
// must stay at its address and unregister before it dies; hence no copies.
class PostCount {
public:
    explicit PostCount(const char* name) {
        engine::NotificationCenter::instance().addObserver(this, name, [this](engine::Object*) { ++count; });
    }
    ~PostCount() { engine::NotificationCenter::instance().removeAllObservers(this); }
    PostCount(const PostCount&) = delete;
    PostCount& operator=(const PostCount&) = delete;
    int count = 0;
};

class VillaWidgetsTest : public EngineTest {
protected:
    // A layout that fails to load marks the test as failed but does not stop it, and the caller
    // gets null.
    engine::Node* layoutRoot(int nameId) {
        engine::Node* root = engine::Layout::loadNode(getNameTableString(nameId));
        EXPECT_NE(root, nullptr);
        if (root) scene()->addChild(root);
        return root;
    }
    // Reads SceneVilla::m_petIndex, so storeVilla must run first. Every call puts another layout
    // root on the scene and leaves earlier icons in place.
    VillaIcon* villaIcon() {
        VillaIcon* icon = VillaIcon::create();
        EXPECT_TRUE(icon->attach(layoutRoot(VillaIcon::kTimelineId), SceneVilla::m_petIndex, scene()));
        return icon;
    }
    static int played(const std::string& cue) {
        int n = 0;
        for (const std::string& f : playedFiles())
            if (f == "light/" + cue + ".ogg") ++n;
        return n;
    }
};

// Villa indices run from 0 to 4. A stored 9 is brought down to 4, and the villa stops being shown
// once the one at index 4 is complete.
TEST_F(VillaWidgetsTest, PrepareVillaDataChoosesTheHighestVillaUntilTheFifthIsComplete) {
    struct Case {
        const char* what;
        int maxPet;
        bool fifthComplete;
        int shown;
        bool isShow;
    } cases[] = {
        {"a fresh player", 0, false, 0, true},
        {"the third villa reached", 2, false, 2, true},
        {"a damaged highest villa", 9, false, 4, true},
        {"all five furnished", 4, true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        // Set to true beforehand, so that the false read below can only come from
        // prepareVillaData.
        store().setBool("show_villa_red_dot", true);
        // For 0 the key is left out, as it is for a player who has never stored one.
        if (c.maxPet) store().setInt("maxPetIndex", c.maxPet);
        if (c.fifthComplete) store().setBool("complete_pet_4", true);
        SceneVilla::prepareVillaData();
        EXPECT_EQ(SceneVilla::m_petIndex, c.shown);
        EXPECT_EQ(SceneVilla::isShow, c.isShow);
        // The default passed here, and in the next check, is the opposite of the expected value,
        // so a key that was never written fails.
        EXPECT_TRUE(store().getBool("unlock_pet_0", false));
        EXPECT_FALSE(store().getBool("show_villa_red_dot", true));
        // The data is prepared without a villa scene being created.
        EXPECT_EQ(SceneVilla::instance, nullptr);
    }
}

// The count is the smaller of stars divided by price, rounded down, and the pieces left. Villa 0
// with 10 of 24 built and 20 stars at 3 each gives min(6, 14) = 6; villa 1 with 27 of 29 built
// gives 2, although 100 stars would pay for 16.
TEST_F(VillaWidgetsTest, TheAffordablePiecesFollowTheStarsThePriceAndWhatIsLeft) {
    struct Case {
        const char* what;
        int villa, built, stars;
        int count;
    } cases[] = {
        {"villa 0: six pieces at 3 stars", 0, 10, 20, 6},
        {"villa 1: 5 stars buy no piece at 6", 1, 0, 5, 0},
        {"villa 1: two pieces left", 1, 27, 100, 2},
        {"a complete villa has none", 0, 24, 100, 0},
        {"villa 4: three pieces at 6", 4, 0, 18, 3},
        {"a damaged piece count reads as none built", 2, -5, 12, 2},
        {"a piece count past the villa's reads as complete", 3, 40, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        storeVilla(c.villa, c.built, c.stars);
        EXPECT_EQ(VillaIcon::canBuildCount(), c.count);
        // The hint needs at least three affordable pieces: the rows with 2 do not show it, the row
        // with 3 does.
        EXPECT_EQ(ItemVillaHint::shouldShow(), c.count > 2);
    }
}

TEST_F(VillaWidgetsTest, TheIconShowsTheBuiltPiecesAndTheAffordableOnes) {
    storeVilla(0, 10, 20);
    VillaIcon* icon = villaIcon();
    EXPECT_EQ(icon->progressLabel()->getString(), "10/24");
    // 10 of 24 pieces is 41.67 percent.
    EXPECT_NEAR(icon->bar()->getPercent(), 41.67f, 0.01f);
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "6");
    // The title counts villas from 1, so index 0 reads as 1.
    EXPECT_EQ(icon->touchArea()->getTitleText(), getStringById(VillaIcon::kTitleTextId) + "1");

    // Villa 1 with 5 stars: nothing affordable, no badge.
    storeVilla(1, 0, 5);
    // A second icon is made because the villa's index is handed over when an icon is attached; the
    // first one stays on the scene.
    VillaIcon* second = villaIcon();
    EXPECT_EQ(second->progressLabel()->getString(), "0/29");
    EXPECT_FLOAT_EQ(second->bar()->getPercent(), 0.0f);
    EXPECT_FALSE(second->badge()->isVisible());
    EXPECT_EQ(second->touchArea()->getTitleText(), getStringById(VillaIcon::kTitleTextId) + "2");
}

// With all 24 pieces built, stored step counts of 1, 7 and -2 give the same full bar, so a damaged
// value never reaches the label.
TEST_F(VillaWidgetsTest, ACelebratedVillaShowsFullAndADamagedStepCountIsClamped) {
    struct Case {
        int storedSteps;
        const char* label;
        float percent;
    } cases[] = {{1, "24/24", 100}, {7, "24/24", 100}, {-2, "24/24", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedSteps);
        store().useMemory();
        storeVilla(0, 24, 0);
        // Stored before the icon is made, since the label is checked straight after attaching.
        store().setInt("villaCollectTimes_0", c.storedSteps);
        VillaIcon* icon = villaIcon();
        EXPECT_EQ(icon->progressLabel()->getString(), c.label);
        EXPECT_FLOAT_EQ(icon->bar()->getPercent(), c.percent);
    }
    // A step that is celebrated shows the built pieces twice, whatever the count.
    store().useMemory();
    storeVilla(0, 12, 0);
    store().setInt("villaCollectTimes_0", 1);
    // The goal half of the label is the built count here, not the villa's 24 pieces.
    EXPECT_EQ(villaIcon()->progressLabel()->getString(), "12/12");
}

TEST_F(VillaWidgetsTest, CollectedStarsMoveTheBarAfterTheirFlight) {
    storeVilla(0, 10, 20);
    VillaIcon* icon = villaIcon();
    // Changed behind the icon's back, as if two pieces had been bought for 6 of the 20 stars. The
    // icon keeps its old text until the flight is over.
    store().setInt("furnitureIndex_0", 12);
    store().setInt("top_star_num", 14);
    icon->collectStars({100, 100});
    advance(1.25);
    EXPECT_EQ(icon->progressLabel()->getString(), "10/24") << "nothing before 1.3 s";
    // Now at 1.35 s, just past the 1.3 s mark: the labels switch at once, with 14 / 3 = 4 pieces
    // affordable, while the bar has only begun to move from 41.67 to 50.
    advance(0.1);
    EXPECT_EQ(icon->progressLabel()->getString(), "12/24");
    EXPECT_EQ(icon->badgeLabel()->getString(), "4");
    EXPECT_LT(icon->bar()->getPercent(), 50.0f) << "the bar moves in 0.3 s";
    advance(0.3);
    EXPECT_FLOAT_EQ(icon->bar()->getPercent(), 50.0f);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(store().getInt("villaCollectTimes_0", -1), -1) << "no completion below the goal";
}

TEST_F(VillaWidgetsTest, TheIconOpensTheVillaOnRelease) {
    storeVilla(0, 0, 0);
    VillaIcon* icon = villaIcon();
    PostCount opened(VillaIcon::kShowViewNotification);
    auto& director = engine::Director::instance();
    const engine::Vec2 at = icon->touchArea()->worldPosition();
    // Press and release are sent apart to show that the press alone is taken but posts nothing.
    ASSERT_TRUE(director.touchBegan(at));
    EXPECT_FLOAT_EQ(icon->touchArea()->getScale(), 1.0f) << "no press feedback";
    EXPECT_EQ(opened.count, 0);
    director.touchEnded(at);
    EXPECT_EQ(opened.count, 1);
    EXPECT_EQ(played("aad_far_if"), 1);
    // Released outside: nothing.
    director.touchBegan(at);
    // 500 to the side is outside the touch area, so this release must not add to the count.
    director.touchEnded({at.x + 500, at.y});
    EXPECT_EQ(opened.count, 1);
}

TEST_F(VillaWidgetsTest, TheStarCounterShowsTheStarsAndWhereFlyingStarsStart) {
    store().setInt("top_star_num", 7);
    engine::Node* root = layoutRoot(NodeVillaStars::kTimelineId);
    root->setPosition(640, 1236);
    NodeVillaStars* stars = NodeVillaStars::create();
    ASSERT_TRUE(stars->attach(root, scene()));
    // The widget hangs on the scene under a fixed name from the name table, which is how other
    // code can find it.
    EXPECT_EQ(scene()->getChildByName(getNameTableString(NodeVillaStars::kNodeNameId)), stars);
    EXPECT_EQ(stars->label()->getString(), "7");
    engine::Node* star = root->getChildByName(getNameTableString(NodeVillaStars::kHolderId))
                             ->getChildByName(getNameTableString(NodeVillaStars::kStarIconId));
    // The start point is in world coordinates and follows the star icon, so moving the root moves
    // it as well.
    EXPECT_FLOAT_EQ(stars->startPoint().x, star->worldPosition().x);
    EXPECT_FLOAT_EQ(stars->startPoint().y, 1236.0f);
    // Changing the stored stars does not redraw the counter; refresh() has to be called.
    SceneVilla::setStarCount(13);
    EXPECT_EQ(stars->label()->getString(), "7") << "until the villa screen asks";
    stars->refresh();
    EXPECT_EQ(stars->label()->getString(), "13");
}

TEST_F(VillaWidgetsTest, TheHintShowsOncePerAttachAndOpensTheVilla) {
    // 9 stars at 3 each pay for three pieces, the fewest with which the hint shows.
    storeVilla(0, 0, 9);
    engine::Node* root = layoutRoot(ItemVillaHint::kTimelineId);
    root->setPosition(300, 1000);
    ItemVillaHint* hint = ItemVillaHint::create();
    ASSERT_TRUE(hint->attach(root, scene()));
    EXPECT_FLOAT_EQ(root->getPositionY(), 1000.0f);
    EXPECT_TRUE(ItemVillaHint::shouldShow());
    // Hides the hint although the stars and pieces have not changed.
    ItemVillaHint::markShown();
    EXPECT_FALSE(ItemVillaHint::shouldShow());

    PostCount opened(VillaIcon::kShowViewNotification);
    auto& director = engine::Director::instance();
    engine::Button* button = hint->button();
    const engine::Vec2 at = button->worldPosition();
    ASSERT_TRUE(director.touchBegan(at));
    EXPECT_EQ(button->getColor(), engine::Color3B::grey(180));
    director.touchEnded({at.x + 500, at.y});
    EXPECT_EQ(button->getColor(), engine::Color3B::white());
    EXPECT_EQ(opened.count, 0) << "a release outside is a cancel";
    // A full tap on the same spot works after the cancelled press, so the cancel leaves nothing
    // behind.
    director.tap(at);
    EXPECT_EQ(opened.count, 1);
    // One sound for two presses: the cancelled one stays silent.
    EXPECT_EQ(played("aad_far_if"), 1);

    // The next map's hint may show again; on a tall screen it sits 160 lower.
    setTallScreen(1);
    // The tall screen is set and the root is placed before attach, because attach lowers the root
    // from where it stands: 1000 - 160 = 840.
    engine::Node* tallRoot = layoutRoot(ItemVillaHint::kTimelineId);
    tallRoot->setPosition(300, 1000);
    ItemVillaHint* again = ItemVillaHint::create();
    ASSERT_TRUE(again->attach(tallRoot, scene()));
    EXPECT_FLOAT_EQ(tallRoot->getPositionY(), 840.0f);
    // Attaching a new hint clears the mark left by markShown().
    EXPECT_TRUE(ItemVillaHint::shouldShow());
}

}  // namespace
