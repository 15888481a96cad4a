/*
 * Walks a layout once, counting tiles, and traps at the first broken bound, which the fuzzer sees
 * as a crash.
 */
#pragma once
// What every layout the level parsers accept must keep to, whatever the input.
#include <cmath>
#include <cstddef>

#include "game/puzzle/level_store.h"

inline void trapUnlessWithinBounds(const MahjongLayout& layout) {
    // Layer indexes run from 0 to kMaxLayer, hence one more.
    if (layout.size() > static_cast<std::size_t>(LevelStore::kMaxLayer) + 1) __builtin_trap();
    std::size_t tiles = 0;
    for (std::size_t l = 0; l < layout.size(); ++l)
        for (const MahjongData& d : layout[l]) {
            ++tiles;
            if (d.layer != static_cast<float>(l)) __builtin_trap();
            // The negated <= also traps on NaN, which a plain > would let through.
            if (!(std::fabs(d.x) <= LevelStore::kMaxCoordinate && std::fabs(d.y) <= LevelStore::kMaxCoordinate))
                __builtin_trap();
        }
    if (tiles < 2 || tiles > static_cast<std::size_t>(LevelStore::kMaxTiles)) __builtin_trap();
}
