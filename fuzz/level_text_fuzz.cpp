// Feeds raw bytes to the text level parser, as an unscrambled level file would reach it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/puzzle/level_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MahjongLayout layout;
    std::string error;
    if (!LevelStore::parseTextLayout(std::string_view(reinterpret_cast<const char*>(data), size), layout, error))
        return 0;
    // An accepted layout keeps the loader's bounds whatever the input.
    if (layout.size() > static_cast<std::size_t>(LevelStore::kMaxLayer) + 1) __builtin_trap();
    std::size_t tiles = 0;
    for (std::size_t l = 0; l < layout.size(); ++l)
        for (const MahjongData& d : layout[l]) {
            ++tiles;
            if (d.layer != static_cast<float>(l)) __builtin_trap();
            if (!(std::fabs(d.x) <= LevelStore::kMaxCoordinate && std::fabs(d.y) <= LevelStore::kMaxCoordinate))
                __builtin_trap();
        }
    if (tiles < 2 || tiles > static_cast<std::size_t>(LevelStore::kMaxTiles)) __builtin_trap();
    return 0;
}
