/*
 * Supplies small stateless helpers for random draws, membership tests and text splitting.
 * fillUniqueRandom leans on notInArray to reject repeats, and it reseeds the C generator, which
 * randomInt does not use.
 */
#include "game/services/utility_helpers.h"


#include "engine/log.h"
#include "engine/seams.h"

int randomInt() {
    // The top 31 bits: uniform over 0..2^31-1 and the same on every standard library.
    return static_cast<int>(engine::Random::next() >> 1);
}

int fillUniqueRandom(int values[], int count, int modulus) {
    if (!values || count <= 0) return 0;
    int fill = count;
    if (modulus < 2) {
        TC_ERROR("fillUniqueRandom: modulus %d leaves no nonzero number to draw", modulus);
        fill = 0;
    } else if (count >= modulus) {
        TC_ERROR("fillUniqueRandom: %d distinct numbers asked below %d; filling %d", count, modulus, modulus - 1);
        // Only modulus - 1 nonzero remainders exist, so a larger fill would loop forever below.
        // With count 5 and modulus 4, three slots get 1, 2 and 3 in some order and two stay zero.
        fill = modulus - 1;
    }
    for (int i = fill; i < count; ++i) values[i] = 0;

    int64_t seconds = 0, microseconds = 0;
    engine::WallClock::timeOfDay(seconds, microseconds);
    engine::Random::cSeed(static_cast<uint32_t>(microseconds / 1000 + seconds * 1000));
    int last = 0;
    for (int i = 0; i < fill; ++i) {
        do {
            // Draws again on 0 or on a value among the i already placed; slots beyond i are not
            // looked at.
            last = engine::Random::cRand() % modulus;
        } while (last == 0 || !notInArray(last, values, i));
        values[i] = last;
    }
    return last;
}

bool notInArray(int value, const int values[], int count) {
    for (int i = 0; values && i < count; ++i)
        if (values[i] == value) return false;
    return true;
}

std::vector<std::string> splitString(const std::string& text, const std::string& separators, bool skipEmpty) {
    if (separators.empty()) {
        TC_WARN("splitString: no separators given");
        if (skipEmpty && text.empty()) return {};
        return {text};
    }
    std::vector<std::string> pieces;
    std::string piece;
    auto keep = [&] {
        // "a,,b" cut at "," gives "a", "" and "b", or just "a" and "b" with skipEmpty.
        if (!skipEmpty || !piece.empty()) pieces.push_back(piece);
        piece.clear();
    };
    for (char c : text) {
        if (separators.find(c) != std::string::npos)
            keep();
        else
            piece.push_back(c);
    }
    // The text after the last separator has none to end it, so it is kept here.
    keep();
    return pieces;
}

bool isVillaFirst() { return true; }
