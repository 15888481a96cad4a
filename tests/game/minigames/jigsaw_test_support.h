#pragma once
// What the jigsaw's tests share: a die seeded to a face and a picture with the pieces owned.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/seams.h"
#include "game/minigames/layer_jigsaw_board.h"

namespace tilecore::testing {

// Seeds the C generator so that the next draw mod 6 is face.
inline void seedForFace(int face) {
    for (uint32_t s = 1; s < 10000; ++s) {
        engine::Random::cSeed(s);
        if (engine::Random::cRand() % LayerJigsawBoard::kFaceCount == face) {
            engine::Random::cSeed(s);
            return;
        }
    }
    FAIL() << "no seed for face " << face;
}

// Pieces 0..n-1 owned, the others not.
inline void ownFirst(int n) {
    for (int p = 0; p < LayerJigsawBoard::kPieceCount; ++p) LayerJigsawBoard::setPieceOwned(p, p < n);
}

}  // namespace tilecore::testing
