#include "game/puzzle/node_combo_meter.h"

#include <string>
#include <vector>

#include "engine/effects.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/level_bar_fixture.h"

using tilecore::testing::LevelBarTest;
using tilecore::testing::playedFiles;

namespace {

class ComboMeterTest : public LevelBarTest {
protected:
    NodeComboMeter* meter(int level = 40) {
        LayerLevelBar* bar = makeBar(level);
        return bar ? bar->comboMeter() : nullptr;
    }
    static int shownLevel(const NodeComboMeter* m) {
        int shown = 0;
        for (int l = 1; l <= NodeComboMeter::kMaxLevel; ++l) {
            bool label = m->label(l)->isVisible(), image = m->image(l)->isVisible();
            EXPECT_EQ(label, image) << l;
            if (label) {
                EXPECT_EQ(shown, 0) << "two levels shown";
                shown = l;
            }
        }
        return shown;
    }
};

TEST_F(ComboMeterTest, StartsAtLevelOneWithAnEmptyBar) {
    NodeComboMeter* m = meter();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level(), 1);
    EXPECT_EQ(m->drainTime(), 0);
    EXPECT_EQ(m->percent(), 0);
    EXPECT_EQ(shownLevel(m), 1);
    EXPECT_FALSE(m->needle()->isVisible());
    EXPECT_EQ(m->bar()->getType(), engine::ProgressTimer::Type::Radial);
    EXPECT_EQ(m->getName(), name(2688));
}

TEST_F(ComboMeterTest, TheMeterShowsFromLevelTen) {
    for (auto [level, shown] : {std::pair{9, false}, {10, true}}) {
        NodeComboMeter* m = meter(level);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(engine::Layout::child(m->bar()->getParent()->getParent(), name(2688))->isVisible(), shown) << level;
    }
}

TEST_F(ComboMeterTest, TwoQuickMatchesFromAnEmptyBarReachLevelTwo) {
    NodeComboMeter* m = meter();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->addCombo(), 1);
    EXPECT_FLOAT_EQ(m->drainTime(), 10.5f);
    advance(0.2);
    EXPECT_NEAR(m->percent(), 70.0f, 0.01f);
    EXPECT_TRUE(m->needle()->isVisible());
    EXPECT_NEAR(m->needle()->getRotation(), 252.0f, 0.01f);

    EXPECT_EQ(m->addCombo(), 2);
    EXPECT_FLOAT_EQ(m->drainTime(), 15.0f);
    advance(0.2);
    EXPECT_NEAR(m->percent(), 100.0f, 0.01f);
    EXPECT_EQ(shownLevel(m), 2);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"light/scorebar_1.ogg", "light/scorebar_2.ogg"}));
}

// A combo is decided for the moment its tiles will meet, from the combos decided before it; the meter
// shows nothing of it until it is shown.
TEST_F(ComboMeterTest, ACombosLevelIsDecidedForItsOwnMoment) {
    NodeComboMeter* m = meter();
    ASSERT_NE(m, nullptr);
    const NodeComboMeter::Combo first = m->planCombo(0.5f);
    EXPECT_EQ(first.level, 1);
    EXPECT_FLOAT_EQ(first.target, 70.0f);
    // Half a second later the bar still holds 70 less 0.3 s of its 10.5 s drain: level 2.
    EXPECT_EQ(m->planCombo(1.0f).level, 2);
    // Level 2 drains in 15 s; a match after that starts from an empty bar again.
    const NodeComboMeter::Combo late = m->planCombo(1.0f + 0.2f + 15.0f + 0.1f);
    EXPECT_EQ(late.level, 1);
    EXPECT_FLOAT_EQ(late.target, 70.0f);
    EXPECT_EQ(m->percent(), 0);
    EXPECT_FALSE(m->needle()->isVisible());
    EXPECT_TRUE(playedFiles().empty());

    m->showCombo(first);
    advance(0.2);
    EXPECT_NEAR(m->percent(), 70.0f, 0.01f);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"light/scorebar_1.ogg"}));
}

TEST_F(ComboMeterTest, DrainTimesFollowTheLevel) {
    NodeComboMeter* m = meter();
    ASSERT_NE(m, nullptr);
    m->addCombo();
    advance(0.25);
    m->addCombo();
    ASSERT_EQ(m->level(), 2);
    const float drains[] = {6, 4.5f, 4.5f, 4.5f, 3.5f, 3.5f, 3.5f, 2, 2, 2};
    for (int i = 0; i < 10; ++i) {
        advance(0.25);
        int expected = std::min(10, 3 + i);
        EXPECT_EQ(m->addCombo(), expected);
        EXPECT_FLOAT_EQ(m->drainTime(), drains[i]) << expected;
    }
    advance(0.5);
    EXPECT_EQ(shownLevel(m), 10);
}

TEST_F(ComboMeterTest, AnEmptyBarFallsBackToLevelOne) {
    NodeComboMeter* m = meter();
    ASSERT_NE(m, nullptr);
    m->addCombo();
    advance(0.25);
    m->addCombo();
    advance(0.25);
    ASSERT_EQ(m->addCombo(), 3);
    // Filled in 0.2 s, then 6 s of drain.
    advance(0.2 + 5.9);
    EXPECT_EQ(m->level(), 3);
    EXPECT_GT(m->percent(), 0);
    advance(0.2);
    EXPECT_EQ(m->level(), 1);
    EXPECT_EQ(m->percent(), 0);
    EXPECT_EQ(playedFiles().back(), "light/combo_meter_decreasing.ogg");
    advance(0.5);
    EXPECT_EQ(shownLevel(m), 1);
    EXPECT_FALSE(m->needle()->isVisible());

    // From level 1 the next match fills from the empty bar again.
    EXPECT_EQ(m->addCombo(), 1);
    EXPECT_FLOAT_EQ(m->drainTime(), 10.5f);
}

TEST_F(ComboMeterTest, AMatchBeforeTheBarIsEmptyStopsTheDrain) {
    NodeComboMeter* m = meter();
    ASSERT_NE(m, nullptr);
    m->addCombo();
    // 0.2 s to fill, 8 s of the 10.5 s drain: 70 · (1 − 8 / 10.5).
    advance(8.2);
    const float left = 70.0f * (1.0f - 8.0f / 10.5f);
    EXPECT_NEAR(m->percent(), left, 0.2f);
    EXPECT_EQ(m->addCombo(), 1);
    EXPECT_NEAR(m->drainTime(), 15.0f * (left + 70.0f) / 100.0f, 0.05f);
    advance(0.2);
    EXPECT_NEAR(m->percent(), left + 70.0f, 0.2f);
    // The first drain would have ended by now; the level is still the one the match gave.
    advance(3.0);
    EXPECT_GT(m->percent(), 0);
    EXPECT_EQ(m->level(), 1);
}

}  // namespace
