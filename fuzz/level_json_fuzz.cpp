// Feeds raw bytes to the JSON level parser, as an unscrambled level file would reach it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/layout_bounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MahjongLayout layout;
    std::string error;
    if (LevelStore::parseJsonLayout(std::string_view(reinterpret_cast<const char*>(data), size), layout, error))
        trapUnlessWithinBounds(layout);
    return 0;
}
