/*
 * Turns UTF-8 text into lines of code points and a size, using fixed widths per character. The
 * layout step decodes the input, returns early when the text is one line that fits, and otherwise
 * splits at line feeds and wraps the pieces that are too wide at blanks. Fitting is measured
 * character by character, while a width reported without a box leaves out trailing blanks. No
 * state is kept between calls.
 */
#include "engine/text_metrics.h"

#include "engine/utf8.h"

#include <algorithm>

namespace engine {

std::u32string TextMetrics::decode(const std::string& s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = utf8SequenceLength(s, i);
        if (len == 0) {
            // Skips one byte only, so decoding picks up again at the next valid lead byte; a
            // sequence cut after two bytes gives two replacements.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The mask keeps the payload bits of the lead byte. For E2 82 AC, len is 3 and the mask
        // 0x0F: 2, then 0x82, then 0x20AC.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

float TextMetrics::charWidth(char32_t c, float fontSize) {
    if (c == U'\n') return 0;
    // Control characters other than the line feed, a tab for example, count as wide.
    return (c >= 32 && c <= 126 ? kAsciiWidth : kWideWidth) * fontSize;
}

float TextMetrics::lineWidth(const std::u32string& line, float fontSize) {
    float w = 0;
    for (char32_t c : line) w += charWidth(c, fontSize);
    return w;
}

namespace {

// The width of a line without its trailing blanks.
float bareWidth(const std::u32string& line, float fontSize) {
    std::size_t n = line.size();
    while (n > 0 && line[n - 1] == U' ') --n;
    float w = 0;
    for (std::size_t i = 0; i < n; ++i) w += TextMetrics::charWidth(line[i], fontSize);
    return w;
}

}  // namespace

TextLayout TextMetrics::layout(const std::string& utf8, float fontSize, Size box) {
    TextLayout out;
    std::u32string text = decode(utf8);
    // Most texts are one line that fits: no splitting and no wrapping.
    if (text.find(U'\n') == std::u32string::npos && (box.width <= 0 || lineWidth(text, fontSize) <= box.width)) {
        // Measured before the text is moved into the lines below. An empty text still gives one
        // empty line and the height of one line.
        out.size.width = box.width > 0 ? box.width : bareWidth(text, fontSize);
        out.size.height = box.height > 0 ? box.height : 1.0f * kLineHeight * fontSize;
        out.lines.push_back(std::move(text));
        return out;
    }
    std::vector<std::u32string> hard;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            // The whole text may be moved only if no line feed came before. After a final line
            // feed this adds an empty line: "a\n" gives "a" and "".
            hard.push_back(start == 0 ? std::move(text) : text.substr(start));
            break;
        }
        hard.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (auto& line : hard) {
        if (box.width <= 0 || lineWidth(line, fontSize) <= box.width) {
            out.lines.push_back(std::move(line));
            continue;
        }
        // Wrap: take words (a word keeps the blanks after it) while they fit.
        std::u32string cur;
        float curW = 0;
        std::size_t i = 0;
        while (i < line.size()) {
            std::size_t j = i;
            while (j < line.size() && line[j] != U' ') ++j;
            while (j < line.size() && line[j] == U' ') ++j;
            std::u32string word = line.substr(i, j - i);
            float ww = lineWidth(word, fontSize);
            // Trailing blanks do not need room at the end of a line.
            std::u32string bare = word;
            while (!bare.empty() && bare.back() == U' ') bare.pop_back();
            float bw = lineWidth(bare, fontSize);
            // Only the bare word has to fit, so curW may pass the box width. At size 20 in a box
            // of 50, "ab " takes 30 and "cd " still fits (30 + 20), leaving curW at 60; "ef" then
            // starts a new line.
            if (curW + bw <= box.width || cur.empty()) {
                if (bw > box.width && cur.empty()) {
                    // Cut a word that is wider than the box.
                    for (char32_t c : word) {
                        float cw = charWidth(c, fontSize);
                        // A line gets at least one character, even in a box narrower than that,
                        // and a blank never starts a new line here. At size 10 in a box of 12,
                        // "abcde" becomes "ab", "cd", "e".
                        if (curW + cw > box.width && !cur.empty() && c != U' ') {
                            out.lines.push_back(cur);
                            cur.clear();
                            curW = 0;
                        }
                        cur.push_back(c);
                        curW += cw;
                    }
                } else {
                    cur += word;
                    curW += ww;
                }
            } else {
                out.lines.push_back(cur);
                cur = word;
                curW = ww;
            }
            i = j;
        }
        out.lines.push_back(cur);
    }
    float w = 0;
    for (auto& l : out.lines) w = std::max(w, bareWidth(l, fontSize));
    out.size.width = box.width > 0 ? box.width : w;
    // A given box height is reported even if the lines need more: three lines at size 20 need 75,
    // but a box of 50 reports 50.
    out.size.height = box.height > 0 ? box.height : static_cast<float>(out.lines.size()) * kLineHeight * fontSize;
    return out;
}

}  // namespace engine
