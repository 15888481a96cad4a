#pragma once
// UTF-8 sequences, shared by the text metrics, the line breaking and the table packer.
#include <cstddef>
#include <string_view>

namespace engine {

// Length of the UTF-8 sequence that starts at s[i], or 0 when it is not a valid one (a stray or
// truncated byte, an overlong form, a surrogate, or a value past U+10FFFF).
inline std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
    if (len == 1) return 1;
    unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    if (c < 0xC2) return 0;                              // overlong two-byte form
    if (c == 0xE0 && c1 < 0xA0) return 0;                // overlong three-byte form
    if (c == 0xED && c1 >= 0xA0) return 0;               // surrogate
    if (c == 0xF0 && c1 < 0x90) return 0;                // overlong four-byte form
    if (c > 0xF4 || (c == 0xF4 && c1 >= 0x90)) return 0;  // past U+10FFFF
    return len;
}

inline bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = utf8SequenceLength(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

}  // namespace engine
