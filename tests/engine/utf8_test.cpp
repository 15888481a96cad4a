/*
 * Checks which byte strings pass as valid UTF-8 and how the text metrics decode both bad and good
 * bytes into code points.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text_metrics.h"
#include "engine/utf8.h"

namespace {

TEST(Utf8, ValidAndInvalidSequences) {
    struct Case {
        // Built from a plain literal, so a case with an embedded zero byte would be cut short
        // there.
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},            // é
        {"\xE4\xB8\xAD", true},        // a CJK character
        {"\xF0\x9F\x98\x80", true},    // an emoji
        {"\xF4\x8F\xBF\xBF", true},    // U+10FFFF
        {"\xC3", false},               // truncated
        {"\x80", false},               // stray continuation
        {"\xC0\xAF", false},           // overlong slash
        {"\xE0\x80\xAF", false},       // overlong, three bytes
        {"\xF0\x80\x80\xAF", false},   // overlong, four bytes
        {"\xED\xA0\x80", false},       // surrogate
        {"\xF4\x90\x80\x80", false},   // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
    };
    // PrintToString escapes unprintable bytes, so a failing case can be identified.
    for (const Case& c : cases) EXPECT_EQ(engine::isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Utf8, TheMetricsDecodeEachInvalidByteAsOneReplacement) {
    // The literal is split because a hex escape would otherwise take the b as another digit. C0
    // cannot start a sequence and AF cannot stand alone, so each gives its own U+FFFD.
    EXPECT_EQ(engine::TextMetrics::decode("a\xC0\xAF" "b"), (std::u32string{U'a', U'\uFFFD', U'\uFFFD', U'b'}));
    // Two bytes make one character: 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(engine::TextMetrics::decode("\xC3\xA9"), std::u32string(1, U'\u00E9'));
}

}  // namespace
