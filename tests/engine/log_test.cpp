#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace {

TEST(Printable, EscapesEverythingButPlainAsciiAndCuts) {
    const struct {
        std::string in;
        std::size_t limit;
        std::string out;
    } cases[] = {
        {"plain text 1*2", 80, "plain text 1*2"},
        {std::string("a\0b", 3), 80, "a\\x00b"},
        {"line\nbreak\ttab", 80, "line\\x0abreak\\x09tab"},
        {"back\\slash", 80, "back\\x5cslash"},
        {"\xff\x80\x1b[31m", 80, "\\xff\\x80\\x1b[31m"},
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
        {"", 80, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::printable(c.in, c.limit), c.out) << c.out;
}

}  // namespace
