#pragma once
// A bar panel of the level-complete screen watched once a frame: what its label shows and when, how its
// bar runs and drops, and that its knob rides the bar's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/widgets.h"

namespace tilecore::testing {

inline constexpr double kBarFrame = 1.0 / 60;

struct BarSample {
    double at = 0;
    float percent = 0;
    float knobX = 0;
    std::string label;
    bool badge = false;
    std::string badgeLabel;
};

struct BarParts {
    engine::LoadingBar* bar = nullptr;
    engine::Node* knob = nullptr;
    engine::Text* label = nullptr;
    engine::Node* badge = nullptr;
    engine::Text* badgeLabel = nullptr;
};

struct BarTrace {
    std::vector<BarSample> samples;
    const BarSample& at(double seconds) const {
        const auto i = static_cast<std::size_t>(std::lround(seconds / kBarFrame));
        return samples[std::min(i, samples.size() - 1)];
    }
    const BarSample& front() const { return samples.front(); }
    const BarSample& back() const { return samples.back(); }
};

// One sample a frame for seconds, from the panel's first frame on.
inline BarTrace traceBar(const BarParts& parts, double seconds) {
    BarTrace trace;
    for (int f = 0; f * kBarFrame <= seconds; ++f) {
        trace.samples.push_back({f * kBarFrame, parts.bar->getPercent(), parts.knob->getPositionX(), parts.label->getString(),
                                 parts.badge->isVisible(), parts.badgeLabel->getString()});
        engine::Director::instance().step(static_cast<float>(kBarFrame));
    }
    return trace;
}

using LabelChange = std::pair<std::string, double>;

struct BarRun {
    // Each text the label shows and the moment it first shows.
    std::vector<LabelChange> labels;
    // The bar's percent at some moments.
    std::vector<std::pair<double, float>> bar;
    // How often the bar drops back, and when it last does.
    int drops = 0;
    double dropAt = 0;
};

// The trace runs as expected, the knob at the end of a bar barWidth wide all along.
inline void expectBarRun(const BarTrace& trace, const BarRun& expected, float barWidth) {
    std::vector<LabelChange> labels;
    int drops = 0;
    double dropAt = 0;
    for (std::size_t i = 0; i < trace.samples.size(); ++i) {
        const BarSample& s = trace.samples[i];
        if (labels.empty() || labels.back().first != s.label) labels.emplace_back(s.label, s.at);
        if (i > 0 && s.percent < trace.samples[i - 1].percent) {
            ++drops;
            dropAt = s.at;
        }
        EXPECT_NEAR(s.knobX, s.percent / 100 * barWidth, 0.5) << s.at;
    }
    ASSERT_EQ(labels.size(), expected.labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].first, expected.labels[i].first);
        EXPECT_NEAR(labels[i].second, expected.labels[i].second, kBarFrame + 0.002) << labels[i].first;
    }
    for (auto [seconds, percent] : expected.bar) EXPECT_NEAR(trace.at(seconds).percent, percent, 1.0) << seconds;
    EXPECT_EQ(drops, expected.drops);
    if (expected.drops) {
        EXPECT_NEAR(dropAt, expected.dropAt, kBarFrame + 0.002);
    }
}

}  // namespace tilecore::testing
