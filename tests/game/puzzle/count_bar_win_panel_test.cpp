// The level-complete screen's count-bar panel, frame by frame: when the count label ticks, how the bar
// and its knob run (straight, or to full and on from empty), and what the labels and badge end on.
#include "game/puzzle/count_bar_win_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fixture.h"

namespace {

using tilecore::testing::EngineTest;

constexpr double kFrame = 1.0 / 60;
constexpr double kDelay = 0.78333;
// The moment of the count label's tick k (1..20).
constexpr double tick(int k) { return kDelay + k / 21.0; }
// The moment the panel settles on the new count.
constexpr double kEnd = kDelay + 1.0;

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

struct Sample {
    double at;
    float percent;
    float knobX;
    std::string label;
    bool badge;
    std::string badgeLabel;
};

class CountBarWinPanelTest : public EngineTest {
protected:
    // One sample a frame, from the panel's first frame on.
    std::vector<Sample> run(CountBarWinPanel* panel, double seconds) {
        std::vector<Sample> out;
        for (int f = 0; f * kFrame <= seconds; ++f) {
            out.push_back({f * kFrame, panel->bar()->getPercent(), panel->knob()->getPositionX(),
                           panel->countLabel()->getString(), panel->badge()->isVisible(),
                           panel->badgeLabel()->getString()});
            frame();
        }
        return out;
    }
};

const Sample& at(const std::vector<Sample>& trace, double seconds) {
    const auto i = static_cast<std::size_t>(std::lround(seconds / kFrame));
    return trace[std::min(i, trace.size() - 1)];
}

TEST_F(CountBarWinPanelTest, TheCountTicksUpAndTheBarRunsOrWrapsOnce) {
    using Change = std::pair<std::string, double>;
    struct Case {
        const char* what;
        int units;
        CountBarWrap wrap;
        int oldCount, newCount;
        // Each text the count label shows and the moment it first shows.
        std::vector<Change> labels;
        // The bar's percent at some moments.
        std::vector<std::pair<double, float>> bar;
        int drops;
        // When the bar drops to empty.
        double dropAt;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountBarWinPanel* panel = CountBarWinPanel::create(testStyle(c.units, c.wrap), c.oldCount, c.newCount);
        ASSERT_NE(panel, nullptr);
        scene()->addChild(panel);
        EXPECT_EQ(panel->title()->getString(), "Counting");
        const std::vector<Sample> trace = run(panel, 2.2);

        std::vector<Change> labels;
        int drops = 0;
        double dropAt = 0;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            const Sample& s = trace[i];
            if (labels.empty() || labels.back().first != s.label) labels.emplace_back(s.label, s.at);
            if (i > 0 && s.percent < trace[i - 1].percent) {
                ++drops;
                dropAt = s.at;
            }
            // The knob rides the bar's end all along.
            EXPECT_NEAR(s.knobX, s.percent / 100 * CountBarWinPanel::kBarWidth, 0.5) << s.at;
        }
        ASSERT_EQ(labels.size(), c.labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].first, c.labels[i].first);
            EXPECT_NEAR(labels[i].second, c.labels[i].second, kFrame + 0.002) << labels[i].first;
        }
        for (auto [seconds, percent] : c.bar) EXPECT_NEAR(at(trace, seconds).percent, percent, 1.0) << seconds;
        EXPECT_EQ(drops, c.drops);
        if (c.drops) {
            EXPECT_NEAR(dropAt, c.dropAt, kFrame + 0.002);
        }
        EXPECT_EQ(trace.front().badge, c.startBadge);
        EXPECT_EQ(trace.back().badge, c.endBadge);
        EXPECT_EQ(trace.back().badgeLabel, c.endBadgeLabel);
        panel->removeFromParent();
    }
}

// Pieces towards dice: the badge counts the dice the pieces are worth and the dice held, shown while
// there is any.
TEST_F(CountBarWinPanelTest, ABadgeOfItsOwnCountsWhatTheCountIsWorth) {
    static int held = 0;
    CountBarPanelStyle style = testStyle(12, CountBarWrap::EachFullBar);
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
        held = c.held;
        CountBarWinPanel* panel = CountBarWinPanel::create(style, c.oldCount, c.newCount);
        ASSERT_NE(panel, nullptr);
        scene()->addChild(panel);
        const std::vector<Sample> trace = run(panel, 2.2);
        EXPECT_EQ(trace.front().badge, c.startBadge);
        EXPECT_EQ(trace.front().badgeLabel, c.startLabel);
        EXPECT_EQ(trace.back().badge, c.endBadge);
        EXPECT_EQ(trace.back().badgeLabel, c.endLabel);
        panel->removeFromParent();
    }
}

}  // namespace
