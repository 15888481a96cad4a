#pragma once
// Deterministic text metrics, so that fitting a label to a box and counting its lines can be tested
// without fonts: every printable ASCII character is half the font size wide, every other character a
// full font size; a line is 1.25 font sizes high. The font file's name does not change the metrics.
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct TextLayout {
    std::vector<std::u32string> lines;
    Size size;  // width of the widest line (or the box width), height of the lines (or the box height)
};

class TextMetrics {
public:
    static constexpr float kAsciiWidth = 0.5f;
    static constexpr float kWideWidth = 1.0f;
    static constexpr float kLineHeight = 1.25f;

    // Decodes UTF-8; an invalid sequence becomes U+FFFD.
    static std::u32string decode(const std::string& utf8);
    static float charWidth(char32_t c, float fontSize);
    static float lineWidth(const std::u32string& line, float fontSize);
    // Lays the text out: explicit line feeds always break; with a box width > 0 lines also wrap at
    // blanks, and a word wider than the box is cut between characters.
    static TextLayout layout(const std::string& utf8, float fontSize, Size box = {});
};

}  // namespace engine
