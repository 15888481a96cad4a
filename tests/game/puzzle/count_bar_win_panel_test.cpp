// The level-complete screen's count-bar panel, frame by frame: when the count label ticks, how the bar
// and its knob run (straight, or to full and on from empty), and what the labels and badge end on.
#include "game/puzzle/count_bar_win_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bar_trace.h"
#include "tests/support/fixture.h"

namespace {

using tilecore::testing::BarTrace;
using tilecore::testing::EngineTest;
using tilecore::testing::expectBarRun;
using tilecore::testing::LabelChange;
using tilecore::testing::traceBar;

constexpr double kFrame = tilecore::testing::kBarFrame;
// The bar holds its old percent until this moment; the first case expects 80 both at 0 and at
// kDelay.
constexpr double kDelay = 0.78333;
// The moment of the count label's tick k (1..20).
constexpr double tick(int k) { return kDelay + k / 21.0; }
// The moment the panel settles on the new count.
constexpr double kEnd = kDelay + 1.0;

// Only the units per bar and the wrap rule vary between cases; the title and the layout ids stay
// fixed.
CountBarPanelStyle testStyle(int units, CountBarWrap wrap) {
    CountBarPanelStyle s;
    s.eventName = "test";
    s.layoutId = 2648;
    s.panelId = 4;
    s.titleId = 408;
    s.countLabelId = 410;
    s.barId = 412;
    s.badgeId = 144;
    s.badgeLabelId = 30;
    s.knobHolderId = 417;
    s.knobId = 135;
    s.title = "Counting";
    s.unitsPerBar = units;
    s.wrap = wrap;
    return s;
}

class CountBarWinPanelTest : public EngineTest {
protected:
    // Records the five widgets while the clock runs, so the panel has to be in the scene first.
    // The first entry of the trace shows the old count and the last one the settled state.
    static BarTrace run(CountBarWinPanel* panel, double seconds) {
        return traceBar({panel->bar(), panel->knob(), panel->countLabel(), panel->badge(), panel->badgeLabel()}, seconds);
    }
};

TEST_F(CountBarWinPanelTest, TheCountTicksUpAndTheBarRunsOrWrapsOnce) {
    struct Case {
        // Shown by SCOPED_TRACE, so a failure names its case.
        const char* what;
        int units;
        CountBarWrap wrap;
        // Total counts, not counts within a bar: 13 with 10 units shows as 3/10 with one full bar
        // on the badge. The label gains its steps over 20 ticks, rounded down. From 4 to a full 10
        // is 6 steps, so tick 4 gives 6 * 4 / 20 = 1.2 and the first step shows, while tick 3
        // gives only 0.9.
        int oldCount, newCount;
        // Each text the count label shows and the moment it first shows.
        std::vector<LabelChange> labels;
        // The bar's percent at some moments.
        std::vector<std::pair<double, float>> bar;
        // How often the bar falls back to empty. Filling two bars still shows one fall, as 4 + 23
        // does.
        int drops;
        // When the bar drops to empty.
        double dropAt;
        // The badge is visible when at least one bar has been filled: 15 of 10 starts with it, 8
        // of 10 does not. Its label counts the full bars, so 27 ends on 2, and it reads 0 while
        // the badge is hidden.
        bool startBadge, endBadge;
        const char* endBadgeLabel;
    } cases[] = {
        {"8 + 5: to full in 0.4 s, on to 30 in 0.6 s",
         10, CountBarWrap::EachFullBar, 8, 13,
         {{"8/10", 0}, {"9/10", tick(10)}, {"10/10", tick(20)}, {"3/10", kEnd}},
         {{0, 80}, {kDelay, 80}, {kDelay + 0.2, 90}, {kDelay + 0.4 - kFrame, 99.2f}, {kDelay + 0.7, 15}, {2.2, 30}},
         1, kDelay + 0.4, false, true, "1"},
        {"3 + 4: straight to 70",
         10, CountBarWrap::EachFullBar, 3, 7,
         {{"3/10", 0}, {"4/10", tick(5)}, {"5/10", tick(10)}, {"6/10", tick(15)}, {"7/10", tick(20)}},
         {{kDelay, 30}, {kDelay + 0.5, 50}, {2.2, 70}},
         0, 0, false, false, "0"},
        {"6 + 0: nothing moves",
         10, CountBarWrap::EachFullBar, 6, 6,
         {{"6/10", 0}},
         {{0, 60}, {kDelay + 0.5, 60}, {2.2, 60}},
         0, 0, false, false, "0"},
        {"4 + 23: two bars filled, one wrap shown",
         10, CountBarWrap::EachFullBar, 4, 27,
         {{"4/10", 0}, {"5/10", tick(4)}, {"6/10", tick(7)}, {"7/10", tick(10)}, {"8/10", tick(14)},
          {"9/10", tick(17)}, {"10/10", tick(20)}, {"7/10", kEnd}},
         {{kDelay, 40}, {kDelay + 0.3, 40 + 60 * 0.3f / (60.0f / 130)}, {2.2, 70}},
         1, kDelay + 60.0 / 130, false, true, "2"},
        {"15 + 10: a whole bar, one wrap",
         10, CountBarWrap::EachFullBar, 15, 25,
         {{"5/10", 0}, {"6/10", tick(4)}, {"7/10", tick(8)}, {"8/10", tick(12)}, {"9/10", tick(16)},
          {"10/10", tick(20)}, {"5/10", kEnd}},
         {{kDelay + 0.25, 75}, {kDelay + 0.75, 25}, {2.2, 50}},
         1, kDelay + 0.5, true, true, "2"},
        {"10 of 12 + 3",
         12, CountBarWrap::EachFullBar, 10, 13,
         {{"10/12", 0}, {"11/12", tick(10)}, {"12/12", tick(20)}, {"1/12", kEnd}},
         {{0, 1000.0f / 12}, {2.2, 100.0f / 12}},
         1, kDelay + 2.0 / 3, false, true, "1"},
        {"only when lower: 3 + 14 runs straight",
         10, CountBarWrap::WhenBarEndsLower, 3, 17,
         {{"3/10", 0}, {"4/10", tick(5)}, {"5/10", tick(10)}, {"6/10", tick(15)}, {"7/10", tick(20)}},
         {{kDelay + 0.5, 50}, {2.2, 70}},
         0, 0, false, true, "1"},
        {"only when lower: 15 + 10 shows the new count at once",
         10, CountBarWrap::WhenBarEndsLower, 15, 25,
         {{"5/10", 0}},
         {{0, 50}, {kDelay + 0.5, 50}, {2.2, 50}},
         0, 0, true, true, "2"},
    };
    // A wrapped run moves at one speed for the whole second. For 8 to 13 that is 20 points to full
    // plus 30 more, 50 in all, so the bar is full after 20 / 50 = 0.4 s. Under WhenBarEndsLower
    // the bar wraps only if its new percent is below the old: 3 to 17 runs from 30 to 70, and 15
    // to 25 stays at 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountBarWinPanel* panel = CountBarWinPanel::create(testStyle(c.units, c.wrap), c.oldCount, c.newCount);
        ASSERT_NE(panel, nullptr);
        scene()->addChild(panel);
        EXPECT_EQ(panel->title()->getString(), "Counting");
        // 2.2 s reaches past kEnd at about 1.78 s, so the last entry is the settled panel.
        const BarTrace trace = run(panel, 2.2);
        expectBarRun(trace, {c.labels, c.bar, c.drops, c.dropAt}, CountBarWinPanel::kBarWidth);
        EXPECT_EQ(trace.front().badge, c.startBadge);
        EXPECT_EQ(trace.back().badge, c.endBadge);
        EXPECT_EQ(trace.back().badgeLabel, c.endBadgeLabel);
        // The scene is shared by all cases, so each panel goes before the next is added.
        panel->removeFromParent();
    }
}

// Pieces towards dice: the badge counts the dice the pieces are worth and the dice held, shown while
// there is any.
TEST_F(CountBarWinPanelTest, ABadgeOfItsOwnCountsWhatTheCountIsWorth) {
    // Static so that the lambda below can read it without a capture.
    static int held = 0;
    CountBarPanelStyle style = testStyle(12, CountBarWrap::EachFullBar);
    // The division comes first and drops the remainder: 10 pieces are worth 0, not 10 * 3 / 12 =
    // 2. With 1 held, 25 pieces give 2 * 3 + 1 = 7.
    style.badgeOf = [](int pieces) { return pieces / 12 * 3 + held; };
    struct Case {
        int held, oldCount, newCount;
        bool startBadge;
        std::string startLabel;
        bool endBadge;
        std::string endLabel;
    };
    const Case cases[] = {
        {0, 10, 13, false, "0", true, "3"},
        {2, 4, 7, true, "2", true, "2"},
        {0, 0, 0, false, "0", false, "0"},
        {1, 12, 25, true, "4", true, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldCount);
        // Set before create, because the badge must already count the held dice in the first
        // frame: 2 held and 4 pieces start at 2.
        held = c.held;
        CountBarWinPanel* panel = CountBarWinPanel::create(style, c.oldCount, c.newCount);
        ASSERT_NE(panel, nullptr);
        scene()->addChild(panel);
        const BarTrace trace = run(panel, 2.2);
        EXPECT_EQ(trace.front().badge, c.startBadge);
        EXPECT_EQ(trace.front().badgeLabel, c.startLabel);
        EXPECT_EQ(trace.back().badge, c.endBadge);
        EXPECT_EQ(trace.back().badgeLabel, c.endLabel);
        panel->removeFromParent();
    }
}

}  // namespace
