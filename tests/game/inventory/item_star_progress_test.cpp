/*
 * Drives a level's star bar with chosen scores and thresholds and checks what the player would
 * see. Each test stores the thresholds before making the bar, then sets the static score and steps
 * time, so the bar climbs toward the score and lights marks on the way. Score and star count are
 * statics that outlive a bar, which is why the tests compare them before and after a new bar or a
 * reset.
 */
#include "game/inventory/item_star_progress.h"

#include <string>
#include <vector>

#include "engine/widgets.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/level_bar_fixture.h"

using tilecore::testing::LevelBarTest;
using tilecore::testing::playedFiles;

namespace {

class StarProgressTest : public LevelBarTest {
protected:
    ItemStarProgress* stars() {
        LayerLevelBar* bar = makeBar(40);
        return bar ? bar->starProgress() : nullptr;
    }
    static int lights(const ItemStarProgress* p) {
        int n = 0;
        for (int mark = 1; mark <= 3; ++mark) n += p->starMark(mark)->getChildByName(ItemStarProgress::kStarLightName) != nullptr;
        return n;
    }
};

TEST_F(StarProgressTest, StarMarksSitAtTheirShareOfTheBar) {
    struct Case {
        std::vector<int> thresholds;
        float x1, x2, x3;
    } cases[] = {
        {{100, 200, 300}, 66, 132, 198},
        {{50, 100, 400}, 24, 49, 198},
        // A list that cannot be read as thresholds reads as the standard one.
        {{}, 66, 132, 198},
        {{100, 200, 0}, 66, 132, 198},
    };
    for (const Case& c : cases) {
        LevelStore::starScores = c.thresholds;
        ItemStarProgress* p = stars();
        ASSERT_NE(p, nullptr);
        // A mark sits at its threshold's share of the last one, times 198, cut to a whole number:
        // 50 of 400 gives 24.75, so 24, and 100 of 400 gives 49.5, so 49.
        EXPECT_EQ(p->starMark(1)->getPositionX(), c.x1);
        EXPECT_EQ(p->starMark(2)->getPositionX(), c.x2);
        EXPECT_EQ(p->starMark(3)->getPositionX(), c.x3);
        EXPECT_EQ(ItemStarProgress::instance(), p);
        // Removes the parent too, so the next case builds a new bar from its own thresholds.
        p->getParent()->removeFromParent();
    }
}

TEST_F(StarProgressTest, NoScoreLeavesTheBarEmpty) {
    LevelStore::starScores = {100, 200, 300};
    ItemStarProgress* p = stars();
    ASSERT_NE(p, nullptr);
    advance(3.0);
    EXPECT_EQ(p->bar()->getPercent(), 0);
    EXPECT_FALSE(p->headMarker()->isVisible());
    EXPECT_EQ(ItemStarProgress::stars(), 0);
    EXPECT_EQ(lights(p), 0);
}

TEST_F(StarProgressTest, TheBarFillsAtTwentyPercentASecondAndLightsEachStar) {
    LevelStore::starScores = {100, 200, 300};
    ItemStarProgress* p = stars();
    ASSERT_NE(p, nullptr);
    ItemStarProgress::score = 300;
    advance(1.0);
    EXPECT_NEAR(p->bar()->getPercent(), 20.0f, 0.01f);
    EXPECT_TRUE(p->headMarker()->isVisible());
    // The marker's place is cut to a whole number as well: at 20 % it is 39.6 + 2, so 41.
    EXPECT_EQ(p->headMarker()->getPositionX(), static_cast<float>(static_cast<int>(p->bar()->getPercent() / 100 * 198 + 2)));
    // The score already earns three stars, but the count follows the bar, which has not reached
    // 33.3 % yet.
    EXPECT_EQ(ItemStarProgress::stars(), 0);

    advance(0.75);  // 35 %: past the first mark at 33.3 %
    EXPECT_EQ(ItemStarProgress::stars(), 1);
    EXPECT_EQ(lights(p), 1);
    EXPECT_NE(p->starMark(1)->getChildByName(ItemStarProgress::kStarLightName), nullptr);

    // The remaining 65 % takes 3.25 s, so the bar is full before the end and must stop at 100.
    advance(4.0);
    EXPECT_EQ(p->bar()->getPercent(), 100);
    EXPECT_EQ(ItemStarProgress::stars(), 3);
    EXPECT_EQ(lights(p), 3);
    // The whole list is compared, so each star sounds once and nothing else plays.
    EXPECT_EQ(playedFiles(), std::vector<std::string>(3, "light/aad_mid_robust.ogg"));

    // The bar never moves down.
    ItemStarProgress::score = 100;
    advance(1.0);
    EXPECT_EQ(p->bar()->getPercent(), 100);

    p->reset();
    EXPECT_EQ(ItemStarProgress::score, 0);
    EXPECT_EQ(ItemStarProgress::stars(), 0);
    EXPECT_EQ(p->bar()->getPercent(), 0);
    EXPECT_FALSE(p->headMarker()->isVisible());
    EXPECT_EQ(p->headMarker()->getPositionX(), -2);
    EXPECT_EQ(lights(p), 0);
}

TEST_F(StarProgressTest, SettlingTheStarsFollowsTheThresholds) {
    LevelStore::starScores = {100, 200, 300};
    // A score equal to a threshold earns its star. 299 lowers three stars to two, yet 50, below
    // the first threshold, leaves an earlier count of two alone.
    struct Case {
        int score, before, after;
    } cases[] = {{150, 0, 1}, {50, 0, 0}, {50, 2, 2}, {200, 0, 2}, {299, 3, 2}, {300, 0, 3}, {1000, 1, 3}};
    for (const Case& c : cases) {
        ItemStarProgress::score = c.score;
        ItemStarProgress::starsCount = c.before;
        ItemStarProgress::settleStars();
        EXPECT_EQ(ItemStarProgress::stars(), c.after) << c.score << " from " << c.before;
    }
}

TEST_F(StarProgressTest, AttachStartsTheLevelAtZeroAndTheInstanceGoesWithTheBar) {
    // Values left over from an earlier level, which making the bar must clear.
    ItemStarProgress::score = 250;
    ItemStarProgress::starsCount = 2;
    LayerLevelBar* bar = makeBar(40);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ItemStarProgress::score, 0);
    EXPECT_EQ(ItemStarProgress::stars(), 0);
    ASSERT_NE(ItemStarProgress::instance(), nullptr);
    bar->removeFromParent();
    frame();
    EXPECT_EQ(ItemStarProgress::instance(), nullptr);
}

}  // namespace
