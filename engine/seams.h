#pragma once
// The seams between the game and the machine: the local wall clock and randomness.
// (Storage is the third seam: see settings_store.h and files.h.)
//
// Game and engine code read the time and draw random numbers only through these, so that tests can
// pin the date to the second and make every draw repeatable.
#include <cstdint>
#include <ctime>
#include <random>

namespace engine {

class WallClock {
public:
    // The local calendar time now (real: the machine's local time; fixed: the pinned time plus the
    // simulated time that has passed since it was pinned).
    static std::tm localNow();
    // Seconds and microseconds of the time of day, as gettimeofday gives them.
    static void timeOfDay(int64_t& seconds, int64_t& microseconds);

    // Pins the local time (month 1..12). From then on the clock moves only with simulated time.
    static void setFixed(int year, int month, int day, int hour, int minute, int second);
    // Moves a pinned clock forward (or back, with a negative value).
    static void advance(double seconds);
    // Shifts the machine's own clock by seconds (negative: back), as a player who sets the phone's
    // clock does. A pinned clock is not shifted.
    static void setRealOffset(int64_t seconds);
    // Back to the machine's own clock, unshifted.
    static void useReal();
    static bool isFixed();
};

// Draws come from the game thread only (the platform thread queues its work for it), so the
// generators take no lock.
class Random {
public:
    // One value of the system's random device (seeded: of the seeded generator).
    static uint32_t deviceValue();
    // The process-wide Mersenne twister (mt19937): seeded once from the random device before its
    // first draw, or by seed().
    static uint32_t next();
    // Uniform in 0..bound-1 (bound >= 1) from next(), the same on every standard library.
    static uint32_t below(uint32_t bound);
    // The C library's simple generator: srand/rand, values in 0..kCRandMax.
    static constexpr int kCRandMax = 2147483647;
    static void cSeed(uint32_t seed);
    static int cRand();

    // Makes every draw repeatable: the twister and the C generator start from seed, and the device's
    // values come from a generator seeded with it.
    static void seed(uint32_t seed);
    // Back to the real random device; the twister is seeded from it again at its next draw.
    static void useReal();
};

}  // namespace engine
