#pragma once
// One tile position of a level layout, in tile units (multiples of 0.5).

struct MahjongData {
    float x = 0.0f;      // grows to the right
    float y = 0.0f;      // grows downwards on the screen
    float layer = 0.0f;  // a whole number; 0 is the bottom layer
};
