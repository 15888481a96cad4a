// The two chests of the main map as a player meets them: on a map entered as the game enters it, tapped
// at their places on the screen, filled by won levels and by the map's star flight, lowered by the chest
// discounts; then the store, the icons' nodes and what the map holds.
#include <algorithm>
#include <string>
#include <vector>

#include "app/scripted_player.h"
#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/layer_chest_open.h"
#include "game/inventory/level_chest_icon.h"
#include "game/inventory/star_chest_icon.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/shop/piggy_bank_layer.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::playedFiles;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Takes the bare cue name; the recorded files carry the light/ folder and the .ogg ending, so both
// are put around it before counting.
int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    std::string file = "light/";
    file += cue;
    file += ".ogg";
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

// "p/t", as the progress label shows it.
std::string of(int p, int t) {
    std::string text = std::to_string(p);
    text += "/";
    text += std::to_string(t);
    return text;
}

// Counts direct children of the map that have both the popup's type and its node name, so a second
// popup laid over the first is noticed.
int chestPopups(engine::Node* map) {
    int n = 0;
    for (engine::Node* child : map->getChildren())
        if (dynamic_cast<LayerChestOpen*>(child) && child->getName() == LayerChestOpen::kNodeName) ++n;
    return n;
}

// Finds the sparkles by their effect file among the direct children of the icon's root. The list
// shrinks again as finished effects remove themselves, so it tells what is on screen now and not
// how many there have been.
std::vector<engine::ParticleSystem*> arrivalEffects(const ChestIcon* icon) {
    std::vector<engine::ParticleSystem*> found;
    for (engine::Node* child : icon->root()->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child); p && p->getFileName() == StarChestIcon::kArrivalEffect)
            found.push_back(p);
    return found;
}

// Drives the icons through a real map scene. The store must be filled before readyMap() is called,
// since the icons of a new map take their first look from it.
class ChestIconTest : public tilecore::testing::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        LevelStore::setCurrentLevel(7);
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
    }

    // A new map as the running scene, taking touches once its first chain run is over.
    MainMapScene* readyMap(int from = kEnterAfterStartUp) {
        // The way of entering is a static of the scene and has to be set before create(), while
        // the map is still to be built.
        MainMapScene::fromType = from;
        MainMapScene* map = MainMapScene::create();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        engine::Director::instance().runWithScene(map);
        // The extra reference keeps this map alive when a later readyMap() replaces it as the
        // running scene, so icon pointers taken from it do not dangle before leaveMap().
        kept_.emplace_back(map);
        advance(0.6);
        EXPECT_TRUE(map->isTouchable());
        return map;
    }
    // A missing controller or one of another type comes back as null, so tests check the result
    // before they use it.
    static LevelChestIcon* levelIcon(MainMapScene* map) {
        return dynamic_cast<LevelChestIcon*>(map->controllerOf(MainMapScene::kLevelChestId));
    }
    static StarChestIcon* starIcon(MainMapScene* map) {
        return dynamic_cast<StarChestIcon*>(map->controllerOf(MainMapScene::kStarChestId));
    }
    // The tap goes through the director at the button's place on the screen instead of calling the
    // icon. A popup lying in front can therefore catch it, which the double tap and two chest
    // tests depend on.
    static bool tapChest(const ChestIcon* icon) {
        return engine::Director::instance().tap(icon->chestButton()->worldPosition());
    }
    static std::string label(const ChestIcon* icon) { return icon->progressLabel()->getString(); }
    // Sets the discount item to percent through the inventory, which posts the chest's refresh.
    static void setDiscount(GameItem item, int percent) { ItemInventory::changeCount(item, percent - ItemInventory::count(item)); }

    // The maps go, and with them the stars still flying (into the chest).
    void leaveMap() {
        // Three holders let go in turn: the director its running scene, kept_ the test's
        // references, and the pool whatever still waits for release. Afterwards the map and its
        // icons are gone at once, without a further frame, and pointers to them must not be used.
        engine::Director::instance().reset();
        kept_.clear();
        engine::ReleasePool::instance().drain();
    }

    // Holds one reference for each map shown, until leaveMap() clears it.
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the progress and the targets

TEST_F(ChestIconTest, AnAddFillsUpToTheTargetAndKeepsWhatWentBeyondIt) {
    // An add stops at the target, or at the present progress if that is already higher. So 18 + 5
    // gives 20, 25 + 1 stays 25, and 25 - 10 gives 15. A negative stored value counts as 0 first,
    // which makes -7 + 1 equal 1, and the largest int plus one must end at the upper limit without
    // wrapping round.
    struct Case {
        const char* what;
        int stored;
        int added;
        int result;
    } cases[] = {
        {"18 of 20 and 5 more", 18, 5, 20},
        {"nothing yet", 0, 1, 1},
        {"taken below 0", 3, -10, 0},
        {"a broken negative value", -7, 1, 1},
        {"beyond the target, as a lowered target leaves it", 25, 1, 25},
        {"beyond the target, less 10", 25, -10, 15},
        {"damaged beyond any chest", 999999, 0, ChestIcon::kMostProgress},
        {"the largest int and one more", 2147483647, 1, ChestIcon::kMostProgress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setInt(LevelChestIcon::kProgressKey, c.stored);
        LevelChestIcon::addLevels(c.added);
        // Read straight from the store as well as through count(), so a damaged value must be
        // mended where it is kept. The row that adds 0 shows that even an empty add writes the
        // corrected number back.
        EXPECT_EQ(store().getInt(LevelChestIcon::kProgressKey, -1), c.result);
        EXPECT_EQ(LevelChestIcon::count(), c.result);
        store().setInt(StarChestIcon::kProgressKey, c.stored);
        StarChestIcon::addStars(c.added);
        EXPECT_EQ(store().getInt(StarChestIcon::kProgressKey, -1), c.result);
        EXPECT_EQ(StarChestIcon::count(), c.result);
    }
    EXPECT_EQ(LevelChestIcon::levelNeeded, 20) << "20 before any icon is made";
    EXPECT_EQ(StarChestIcon::starNeeded, 20);
}

TEST_F(ChestIconTest, TheDiscountsLowerTheTargetsWhenTheIconsRedraw) {
    MainMapScene* map = readyMap();
    LevelChestIcon* level = levelIcon(map);
    StarChestIcon* star = starIcon(map);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(label(level), "0/20");
    EXPECT_FALSE(level->discountMark()->isVisible());

    // The percentage comes off 20, and with versions 1 or 2 the level target is then halved,
    // rounding down: 25 percent leaves 15, halved to 7; 50 percent leaves 10, halved to 5. The
    // star target is not halved, and at 10, 20 and 30 percent it is one lower than the unhalved
    // level target. Neither falls below 1, even at 150 percent, so an empty chest is never full.
    struct Case {
        int percent;
        int versions;
        int levelTarget;
        int starTarget;
    } cases[] = {
        {25, 100, 15, 15}, {25, 1, 7, 15},  {10, 100, 18, 17}, {20, 100, 16, 15},
        {30, 100, 14, 13}, {50, 2, 5, 10},  {50, 3, 10, 10},  {100, 100, 1, 1}, {150, 1, 1, 1},
    };
    // The same two icons live through all rows, so each target has to be worked out from 20 and
    // not from the one before: after 25 percent, 10 percent must give 18, not a tenth off 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " % with versions " << c.versions);
        // Written before the discounts, because the redraw that they post is what reads it.
        store().setInt("versions", c.versions);
        setDiscount(kItemLevelChestDiscount, c.percent);
        setDiscount(kItemStarChestDiscount, c.percent);
        EXPECT_EQ(LevelChestIcon::levelNeeded, c.levelTarget);
        EXPECT_EQ(StarChestIcon::starNeeded, c.starTarget);
        EXPECT_EQ(label(level), of(0, c.levelTarget));
        EXPECT_EQ(label(star), of(0, c.starTarget));
        EXPECT_TRUE(level->discountMark()->isVisible());
        EXPECT_TRUE(star->discountMark()->isVisible());
    }

    // Without a discount the icons keep the last target.
    store().setInt("versions", 100);
    // A real discount first, so that the return to 0 has lowered targets to leave in place: 16 for
    // levels and 15 for stars.
    setDiscount(kItemLevelChestDiscount, 20);
    setDiscount(kItemStarChestDiscount, 20);
    setDiscount(kItemLevelChestDiscount, 0);
    setDiscount(kItemStarChestDiscount, 0);
    EXPECT_FALSE(level->discountMark()->isVisible());
    EXPECT_FALSE(star->discountMark()->isVisible());
    EXPECT_EQ(LevelChestIcon::levelNeeded, 16);
    EXPECT_EQ(StarChestIcon::starNeeded, 15);
    // A new map makes its icons afresh with 20.
    map = readyMap();
    // The targets are statics that outlive a map, so it is the making of new icons that must put
    // them back to 20.
    EXPECT_EQ(label(levelIcon(map)), "0/20");
    EXPECT_EQ(label(starIcon(map)), "0/20");
}

// --- the look

TEST_F(ChestIconTest, TheIconsShowTheProgressTheBarAndTheStateOfTheChest) {
    // The 20 percent on the star chest makes its target 15, which the stored 15 just fills. The
    // level chest has no discount and stands at 5 of 20, so one map shows both states side by
    // side.
    store().setInt("versions", 100);
    ItemInventory::changeCount(kItemStarChestDiscount, 20);
    store().setInt(LevelChestIcon::kProgressKey, 5);
    store().setInt(StarChestIcon::kProgressKey, 15);
    MainMapScene* map = readyMap();
    LevelChestIcon* level = levelIcon(map);
    StarChestIcon* star = starIcon(map);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(star, nullptr);
    // The icon is reachable in three ways that must agree: as the map's controller, as a named
    // child, and for the star chest through the static attached(), which is null once the icon has
    // gone.
    EXPECT_EQ(level->getParent(), map);
    EXPECT_EQ(map->getChildByName(getNameTableString(LevelChestIcon::kNodeNameId)), level);
    EXPECT_EQ(map->getChildByName(StarChestIcon::kNodeName), star);
    EXPECT_EQ(StarChestIcon::attached(), star);

    // The level chest fills: 5 of 20.
    EXPECT_EQ(label(level), "5/20");
    // The bar works in percent: 5 / 20 * 100 = 25.
    EXPECT_FLOAT_EQ(level->bar()->getPercent(), 25.0f);
    EXPECT_TRUE(level->barGroup()->isVisible());
    EXPECT_FALSE(level->fullMarks()->isVisible());
    ASSERT_NE(level->chest(), nullptr);
    EXPECT_EQ(level->chest()->getSkeletonFile(), "los_land/los_exception_safe/chest_blue.skel");
    EXPECT_FLOAT_EQ(level->chest()->getSkeletonScale(), 0.25f);
    EXPECT_EQ(level->chest()->getCurrentAnimationName(), "idle");
    EXPECT_TRUE(level->chest()->isLooping());
    EXPECT_EQ(level->chestButton()->getChildByName(ChestIcon::kGuideName), nullptr);
    EXPECT_EQ(level->openLabel()->getString(), getStringById(35));

    // The star chest is full at 15 of 15, and its bar still counts 20.
    EXPECT_EQ(label(star), "15/15");
    EXPECT_FLOAT_EQ(star->bar()->getPercent(), 75.0f);
    EXPECT_FALSE(star->barGroup()->isVisible());
    EXPECT_TRUE(star->fullMarks()->isVisible());
    EXPECT_EQ(star->chest()->getSkeletonFile(), "los_land/los_race/chest_purple.skel");
    EXPECT_EQ(star->chest()->getCurrentAnimationName(), "standby");
    auto* guide = dynamic_cast<engine::SkeletonAnimation*>(star->chestButton()->getChildByName(ChestIcon::kGuideName));
    ASSERT_NE(guide, nullptr) << "the finger points at a full chest never opened";
    EXPECT_EQ(guide->getSkeletonFile(), ChestIcon::kGuideSkeleton);
    EXPECT_EQ(guide->getCurrentAnimationName(), "animation");
    EXPECT_EQ(guide->getPosition(), engine::Vec2(-55, 50));
    EXPECT_FLOAT_EQ(guide->getRotation(), 270.0f);

    // A redraw adds no second finger.
    star->refresh();
    int fingers = 0;
    // Each comparison adds 0 or 1, so the sum is the number of children bearing the finger's name.
    for (engine::Node* child : star->chestButton()->getChildren()) fingers += child->getName() == ChestIcon::kGuideName;
    EXPECT_EQ(fingers, 1);
}

// --- opening

TEST_F(ChestIconTest, OpeningAFullChestShowsItsPopupAndTakesTheTarget) {
    store().setInt("versions", 100);
    ItemInventory::changeCount(kItemStarChestDiscount, 20);
    store().setInt(LevelChestIcon::kProgressKey, 20);
    store().setInt(StarChestIcon::kProgressKey, 15);
    MainMapScene* map = readyMap();
    LevelChestIcon* level = levelIcon(map);
    StarChestIcon* star = starIcon(map);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(star, nullptr);
    // The finger has to be there before the tap, or its absence afterwards would prove nothing.
    ASSERT_NE(level->chestButton()->getChildByName(ChestIcon::kGuideName), nullptr);

    // No frame runs between this tap and the checks below, so popup, stored progress, label,
    // animation and button scale must all be settled inside the touch itself.
    ASSERT_TRUE(tapChest(level));
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_EQ(chestPopups(map), 1);
    EXPECT_EQ(store().getInt(LevelChestIcon::kProgressKey, -1), 0) << "20 of 20 leaves 0, in the frame of the tap";
    // This stored mark outlasts the map and keeps the finger off a chest that fills up again
    // later.
    EXPECT_EQ(store().getInt(LevelChestIcon::kGuideKey, 0), 1);
    EXPECT_EQ(level->chestButton()->getChildByName(ChestIcon::kGuideName), nullptr);
    EXPECT_EQ(label(level), "0/20");
    EXPECT_EQ(level->chest()->getCurrentAnimationName(), "idle");
    EXPECT_TRUE(level->barGroup()->isVisible());
    EXPECT_FALSE(level->fullMarks()->isVisible());
    EXPECT_FLOAT_EQ(level->chestButton()->getScale(), 1.0f);

    // The popup goes; the star chest at 15 of 15 opens next and takes 20, leaving 0.
    map->removeChildByName(LayerChestOpen::kNodeName);
    // The tap reaches the star chest only because the popup of the level chest has just been
    // removed from the map.
    ASSERT_TRUE(tapChest(star));
    EXPECT_EQ(chestPopups(map), 1);
    EXPECT_EQ(StarChestIcon::count(), 0);
    EXPECT_EQ(store().getInt(StarChestIcon::kGuideKey, 0), 1);
    EXPECT_EQ(label(star), "0/15");

    // Full again on a later map: the finger stays away once the chest was opened.
    store().setInt(LevelChestIcon::kProgressKey, 20);
    // The progress was written behind the icons' back, without a post, so a new map is made to
    // show it.
    map = readyMap();
    EXPECT_TRUE(levelIcon(map)->fullMarks()->isVisible());
    EXPECT_EQ(levelIcon(map)->chestButton()->getChildByName(ChestIcon::kGuideName), nullptr);
}

TEST_F(ChestIconTest, OpeningAChestBeyondItsTargetKeepsWhatWentBeyond) {
    // A discount bought while the chests were filling lowers both targets to 15 under the progress.
    struct Case {
        const char* what;
        int levels;
        int stars;
        int levelsLeft;
        int starsLeft;  // the star chest takes 20 whatever its target
    } cases[] = {
        {"18 of 15", 18, 18, 3, 0},
        {"23 of 15", 23, 23, 8, 3},
        {"40 of 15", 40, 40, 15, 15},
    };
    store().setInt("versions", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setInt(LevelChestIcon::kProgressKey, c.levels);
        store().setInt(StarChestIcon::kProgressKey, c.stars);
        // Different percentages on purpose: 25 for levels and 20 for stars both give a target of
        // 15. The discounts stay in the store from row to row, and only the progress differs.
        setDiscount(kItemLevelChestDiscount, 25);
        setDiscount(kItemStarChestDiscount, 20);
        MainMapScene* map = readyMap();
        LevelChestIcon* level = levelIcon(map);
        StarChestIcon* star = starIcon(map);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(label(level), of(c.levels, 15));
        EXPECT_EQ(label(star), of(c.stars, 15));
        // A won level and a star on a full chest take nothing from it.
        LevelChestIcon::addLevels(1);
        StarChestIcon::addStars(1);
        // Progress above the target is neither raised by the win nor pulled down to 15.
        EXPECT_EQ(LevelChestIcon::count(), c.levels);
        EXPECT_EQ(StarChestIcon::count(), c.stars);

        ASSERT_TRUE(tapChest(level));
        EXPECT_EQ(store().getInt(LevelChestIcon::kProgressKey, -1), c.levelsLeft);
        EXPECT_EQ(label(level), of(c.levelsLeft, 15));
        // Without this the popup would still be in front and the star chest could not be opened.
        map->removeChildByName(LayerChestOpen::kNodeName);
        ASSERT_TRUE(tapChest(star));
        EXPECT_EQ(store().getInt(StarChestIcon::kProgressKey, -1), c.starsLeft);
        EXPECT_EQ(label(star), of(c.starsLeft, 15));
        // Each row ends with its map destroyed, so the next row's stored numbers are first read by
        // new icons.
        leaveMap();
    }
}

TEST_F(ChestIconTest, ADoubleTapOnAFullChestOpensOnePopupAndTakesTheTargetOnce) {
    store().setInt(LevelChestIcon::kProgressKey, 20);
    MainMapScene* map = readyMap();
    LevelChestIcon* level = levelIcon(map);
    ASSERT_NE(level, nullptr);
    // Two taps fall in the same frame and a third comes one frame later, covering a popup just
    // added as well as one already shown. Their results are ignored, since it does not matter here
    // who catches the later taps; a second opening would show in the popup count.
    tapChest(level);
    tapChest(level);
    frame();
    tapChest(level);
    EXPECT_EQ(chestPopups(map), 1);
    EXPECT_EQ(store().getInt(LevelChestIcon::kProgressKey, -1), 0);
}

TEST_F(ChestIconTest, WhileAChestPopupIsOpenTheOtherFullChestStaysFull) {
    store().setInt(LevelChestIcon::kProgressKey, 20);
    store().setInt(StarChestIcon::kProgressKey, 20);
    MainMapScene* map = readyMap();
    ASSERT_NE(levelIcon(map), nullptr);
    ASSERT_NE(starIcon(map), nullptr);
    // The level chest opens and its popup stays up, so the next tap comes while the star chest is
    // full but may not open.
    tapChest(levelIcon(map));
    tapChest(starIcon(map));
    EXPECT_EQ(chestPopups(map), 1);
    EXPECT_EQ(LevelChestIcon::count(), 0);
    EXPECT_EQ(StarChestIcon::count(), 20) << "nothing is taken without its popup";
    EXPECT_TRUE(starIcon(map)->fullMarks()->isVisible());
}

// --- the tip

TEST_F(ChestIconTest, ATapOnAChestNotFullShowsTheTipForTwoAndAHalfSeconds) {
    // 3 of 20 is short of the target, so a tap explains the chest instead of opening it and the
    // progress must stay at 3.
    store().setInt(LevelChestIcon::kProgressKey, 3);
    MainMapScene* map = readyMap();
    LevelChestIcon* level = levelIcon(map);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->tip()->isVisible());

    ASSERT_TRUE(tapChest(level));
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_EQ(chestPopups(map), 0);
    EXPECT_EQ(LevelChestIcon::count(), 3);
    EXPECT_TRUE(level->isTipShown());
    EXPECT_TRUE(level->tip()->isVisible());
    // Showing and hiding are two frame ranges of one timeline, so the start frame tells which of
    // them was played last.
    EXPECT_EQ(level->timeline()->getStartFrame(), ChestIcon::kTipShowFrom);
    EXPECT_EQ(level->timeline()->getEndFrame(), ChestIcon::kTipShowTo);
    const std::string tipText = level->tipLabel()->getString();
    EXPECT_NE(tipText.find('\n'), std::string::npos) << "on two lines";
    std::string joined = tipText;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    // The line break may stand in place of a space or beside one. Turning it into a space and
    // folding runs of spaces into one gives back the plain text, wherever the break was put.
    joined.erase(std::unique(joined.begin(), joined.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                 joined.end());
    EXPECT_EQ(joined, getStringById(33));

    // The checks at 2.4 s and 2.55 s enclose the 2.5 s of the tip from both sides.
    advance(2.4);
    EXPECT_TRUE(level->isTipShown());
    advance(0.15);
    // The shown state ends when the hiding starts, while the node stays visible until its
    // shrinking is over, so the two must not be taken for the same thing.
    EXPECT_FALSE(level->isTipShown());
    EXPECT_EQ(level->timeline()->getStartFrame(), ChestIcon::kTipHideFrom);
    EXPECT_TRUE(level->tip()->isVisible()) << "it shrinks first";
    advance(0.35);
    EXPECT_FALSE(level->tip()->isVisible());
}

TEST_F(ChestIconTest, ASecondTapHidesTheTipAtOnce) {
    MainMapScene* map = readyMap();
    StarChestIcon* star = starIcon(map);
    ASSERT_NE(star, nullptr);
    tapChest(star);
    ASSERT_TRUE(star->isTipShown());
    // Only the opening of the text is compared, since a line break further on would upset a full
    // comparison.
    EXPECT_EQ(star->tipLabel()->getString().find(getStringById(34).substr(0, 4)), 0u);
    advance(1.0);
    // Only 1 s after the first tap, so it is this tap and not the timer that hides the tip.
    tapChest(star);
    EXPECT_FALSE(star->isTipShown());
    EXPECT_EQ(star->timeline()->getStartFrame(), ChestIcon::kTipHideFrom);
    EXPECT_EQ(star->timeline()->getEndFrame(), ChestIcon::kTipHideTo);
    advance(0.35);
    EXPECT_FALSE(star->tip()->isVisible());
    // The first tap's timer is gone: nothing plays the hiding again.
    advance(2.0);
    // By now 3.35 s have passed since the first tap, well beyond the 2.5 s at which its timer
    // would have fired.
    EXPECT_EQ(star->timeline()->getStartFrame(), ChestIcon::kTipHideFrom);
    EXPECT_FALSE(star->isTipShown());

    // A tap right after the hiding started shows the tip again, and it stays for its time.
    tapChest(star);
    // The pair of taps shows the tip and starts hiding it within one frame, which sets up a third
    // tap in the middle of the hiding.
    tapChest(star);
    ASSERT_FALSE(star->isTipShown());
    advance(0.1);
    tapChest(star);
    EXPECT_TRUE(star->isTipShown());
    // This is 0.6 s after the hiding began. Had it still been running, it would have made the tip
    // invisible within 0.35 s.
    advance(0.5);
    EXPECT_TRUE(star->tip()->isVisible()) << "the earlier hide gave way";
}

TEST_F(ChestIconTest, ATouchAnywhereElseHidesAShownTip) {
    MainMapScene* map = readyMap();
    LevelChestIcon* level = levelIcon(map);
    StarChestIcon* star = starIcon(map);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(star, nullptr);
    tapChest(level);
    ASSERT_TRUE(level->isTipShown());
    auto& director = engine::Director::instance();
    // The touch is cancelled and never ends as a tap, so its beginning alone must be enough to
    // hide the tip.
    director.touchBegan({450, 700});
    director.touchCancelled({450, 700});
    EXPECT_FALSE(level->isTipShown());
    advance(0.35);
    EXPECT_FALSE(level->tip()->isVisible());

    // The star chest's tip takes the place of the level chest's.
    tapChest(level);
    ASSERT_TRUE(level->isTipShown());
    // A single tap does both jobs: as a touch outside the level chest it hides that tip, and as a
    // tap on the star chest it shows the other.
    tapChest(star);
    EXPECT_FALSE(level->isTipShown());
    EXPECT_TRUE(star->isTipShown());
    star->hideTip();
    EXPECT_FALSE(star->isTipShown());
}

// --- stars

TEST_F(ChestIconTest, AStarWithoutAnIconIsCountedWithoutItsEffect) {
    // No map has been made yet in this test, so the star can only go into the store, and a log
    // line tells that the effect was left out.
    StarChestIcon::addOneStar();
    EXPECT_EQ(StarChestIcon::count(), 1);
    EXPECT_TRUE(engine::Log::contains("star chest: no icon on screen"));

    // The map's icon goes with the map; the next star is still counted.
    readyMap();
    ASSERT_NE(StarChestIcon::attached(), nullptr);
    leaveMap();
    // The static pointer must be cleared along with the icon, or the next star would play its
    // effect on a destroyed node.
    EXPECT_EQ(StarChestIcon::attached(), nullptr);
    StarChestIcon::addOneStar();
    EXPECT_EQ(StarChestIcon::count(), 2);
}

TEST_F(ChestIconTest, AStarIntoTheIconSparklesPulsesAndRedraws) {
    // One short of the target, so a single star also turns the chest from filling to full.
    store().setInt(StarChestIcon::kProgressKey, 19);
    MainMapScene* map = readyMap();
    StarChestIcon* star = starIcon(map);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->chest()->getCurrentAnimationName(), "idle");
    StarChestIcon::addOneStar();
    EXPECT_EQ(StarChestIcon::count(), 20);
    EXPECT_EQ(label(star), "20/20");
    EXPECT_EQ(star->chest()->getCurrentAnimationName(), "standby");
    EXPECT_TRUE(star->fullMarks()->isVisible());
    const auto effects = arrivalEffects(star);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->getLocalZOrder(), StarChestIcon::kArrivalEffectZ);
    EXPECT_EQ(effects[0]->getPosition(), engine::Vec2(-5, -5));
    // Removing itself is what empties the list of effects by the end of the test.
    EXPECT_TRUE(effects[0]->isAutoRemoveOnFinish());
    advance(0.1);
    // The pulse lasts 0.2 s: down to 0.92 of the size at the half, then back to 1.
    EXPECT_NEAR(star->chestButton()->getScale(), 0.92f, 0.01f);
    advance(0.1);
    EXPECT_NEAR(star->chestButton()->getScale(), 1.0f, 0.001f);

    // A star into a full chest keeps it at its target.
    StarChestIcon::addOneStar();
    EXPECT_EQ(StarChestIcon::count(), 20);
    advance(2.0);
    EXPECT_TRUE(arrivalEffects(star).empty()) << "the sparkles leave when done";
}

TEST_F(ChestIconTest, TheMapsStarFlightLandsTheWonStarsInTheStarChestIcon) {
    // readyMap() is not used here, because its 0.6 s wait would run past the opening frames of the
    // flight that this test follows one by one.
    LevelStore::setCurrentLevel(8);
    // The number of won stars waits in a static that has to be set before the map is built, as
    // does the entry after a win that sets off the flight.
    ItemStarProgress::starsCount = 3;
    StarChestIcon::addStars(4);
    MainMapScene::fromType = kEnterAfterWin;
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    engine::Director::instance().runWithScene(map);
    kept_.emplace_back(map);
    StarChestIcon* star = starIcon(map);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(label(star), "4/20");

    std::vector<std::string> labels{label(star)};
    std::size_t sparkles = 0, before = 0;
    // Stops at 4 + 3 = 7 stars; the limit of 600 frames ends the test if a star never lands.
    for (int f = 0; f < 600 && StarChestIcon::count() < 7; ++f) {
        frame();
        const std::size_t now = arrivalEffects(star).size();
        // Only rises are added up, because an earlier effect may finish and leave while later
        // stars are still on their way.
        if (now > before) sparkles += now - before;
        before = now;
        // A label is noted only when it changes, so a jump from 4 straight to 7 would leave a
        // shorter list.
        if (labels.back() != label(star)) labels.push_back(label(star));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"4/20", "5/20", "6/20", "7/20"})) << "one star at a time";
    EXPECT_EQ(sparkles, 3u) << "each star sparkles on the icon";
    // Still inside the 0.2 s pulse of the star that landed last.
    advance(0.05);
    EXPECT_LT(star->chestButton()->getScale(), 1.0f) << "the last star pulses the chest";
}

// --- won levels

TEST_F(ChestIconTest, WonLevelsFillTheLevelChestThatTheMapThenOpens) {
    // Two short of the target, so the first win shows 19, the second fills the chest and the third
    // must not go past 20.
    store().setInt(LevelChestIcon::kProgressKey, 18);
    // The piggy bank's period has ended, so no save screen comes before the level-complete screen.
    store().setDouble(PiggyBankLayer::kEndTimeKey, static_cast<double>(secondsNow()) - 1);
    // Plays a tiny level from the play scene through the win screen to the map, as a player would.
    // A null result means that the scene, the screen or the map did not come in time, which the
    // caller has to check before using it.
    auto winToTheMap = [this](int level) -> MainMapScene* {
        writeLevel(level, {{0, 0, 0}, {3, 0, 0}});
        writeStoredInt("game_stage", level);
        PlayScene* play = PlayScene::create();
        if (!play) return nullptr;
        engine::Director::instance().runWithScene(play);
        ScriptedPlayer player;
        LayerLevelWin* screen = nullptr;
        // Up to 1200 frames, so a game that never ends fails the test instead of hanging it.
        for (int f = 0; f < 60 * 20 && !screen; ++f) {
            // The scene may not have its game yet in the first frames, so those pass without a
            // step.
            if (play->game()) {
                player.step(*play->game());
                screen = dynamic_cast<LayerLevelWin*>(
                    play->game()->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)));
            }
            frame();
        }
        if (!screen) return nullptr;
        advance(0.5);
        engine::Director::instance().tap(screen->nextButton()->worldPosition());
        // Any instance that is set counts as the new map, so the map before it must already be
        // destroyed. That is why every call to this helper comes after leaveMap() or before any
        // map exists.
        for (int f = 0; f < 120 && !MainMapScene::instance; ++f) frame();
        // Kept like the maps of readyMap(), so that leaveMap() is the one place that lets it go.
        if (MainMapScene::instance) kept_.emplace_back(MainMapScene::instance);
        return MainMapScene::instance;
    };

    struct Step {
        int level;
        std::string shown;
        bool full;
    } steps[] = {{12, "19/20", false}, {13, "20/20", true}, {14, "20/20", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        MainMapScene* map = winToTheMap(s.level);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(levelIcon(map), nullptr);
        EXPECT_EQ(label(levelIcon(map)), s.shown);
        EXPECT_EQ(levelIcon(map)->fullMarks()->isVisible(), s.full);
        leaveMap();
    }

    // Opened on the map, the chest starts again, and the next win counts one.
    MainMapScene* map = readyMap();
    tapChest(levelIcon(map));
    EXPECT_EQ(LevelChestIcon::count(), 0);
    // The opened map has to go before the next win, or its instance would be taken for the map
    // that follows level 15.
    leaveMap();
    map = winToTheMap(15);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(label(levelIcon(map)), "1/20");
}

}  // namespace
