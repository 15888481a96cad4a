// How text is laid out into lines and measured, at a font size of 10: a printable ASCII character is
// 5 wide, any other 10, a line 12.5 high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_metrics.h"

namespace {

struct LayoutCase {
    std::string text;
    engine::Size box;
    std::vector<std::u32string> lines;
    float width;
    float height;
};

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTest, LinesAndSize) {
    const LayoutCase& c = GetParam();
    const engine::TextLayout l = engine::TextMetrics::layout(c.text, 10, c.box);
    EXPECT_EQ(l.lines, c.lines);
    EXPECT_FLOAT_EQ(l.size.width, c.width);
    EXPECT_FLOAT_EQ(l.size.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextLayoutTest,
    ::testing::Values(
        LayoutCase{"", {}, {U""}, 0, 12.5f},
        LayoutCase{"abc", {}, {U"abc"}, 15, 12.5f},
        // Trailing blanks take no width.
        LayoutCase{"abc  ", {}, {U"abc  "}, 15, 12.5f},
        LayoutCase{"\xC3\xA9z", {}, {U"\u00E9z"}, 15, 12.5f},
        LayoutCase{"ab\ncde", {}, {U"ab", U"cde"}, 15, 25},
        LayoutCase{"ab\n", {}, {U"ab", U""}, 10, 25},
        // A box that holds the text gives its own size.
        LayoutCase{"abc", {40, 30}, {U"abc"}, 40, 30},
        LayoutCase{"abc", {15, 0}, {U"abc"}, 15, 12.5f},
        // Wrapped at the blank; the blank stays with its word.
        LayoutCase{"ab cd", {20, 0}, {U"ab ", U"cd"}, 20, 25},
        // A word wider than the box is cut between characters.
        LayoutCase{"abcdef", {20, 0}, {U"abcd", U"ef"}, 20, 25},
        LayoutCase{"ab cd\nabcdef", {20, 0}, {U"ab ", U"cd", U"abcd", U"ef"}, 20, 50}));

}  // namespace
