/*
 * Gives the wall-clock time and random draws either from the machine or from a state the caller
 * has set. One function-local static holds the clock and another the generators, so setFixed or
 * seed changes what later calls get, until useReal.
 */
#include "engine/seams.h"

#include <sys/time.h>

#include <cmath>
#include <optional>

namespace engine {
namespace {

struct ClockState {
    bool fixed = false;
    // Pinned local time as a count of seconds read with the UTC calendar, so no time zone applies.
    int64_t pinnedSeconds = 0;
    double extra = 0;  // simulated seconds since pinning
    int64_t realOffset = 0;  // added to the machine's clock
};
ClockState& clock() {
    static ClockState s;
    return s;
}

// Counts days since the Unix epoch. The year is taken to start in March, so a leap day comes last
// and needs no special case. For the epoch's own day y becomes 1969, era 4, yoe 369, doy 306 and
// doe 135080; 584388 + 135080 - 719468 gives 0.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t pinnedNow() {
    auto& c = clock();
    // Ten steps of 0.1 add up to just under 1; the small term makes them count as a full second.
    // floor, unlike a bare cast, puts a clock moved back by 0.5 in the second before.
    return c.pinnedSeconds + static_cast<int64_t>(std::floor(c.extra + 1e-9));
}

struct RandomState {
    std::optional<std::mt19937> seeded;  // stands in for the random device
    std::mt19937 twister;
    bool twisterSeeded = false;
    std::minstd_rand cgen{1};
};
RandomState& rnd() {
    static RandomState s;
    return s;
}

}  // namespace

std::tm WallClock::localNow() {
    std::tm out{};
    if (clock().fixed) {
        time_t t = static_cast<time_t>(pinnedNow());
        gmtime_r(&t, &out);
    } else {
        time_t t = static_cast<time_t>(::time(nullptr) + clock().realOffset);
        localtime_r(&t, &out);
    }
    return out;
}

void WallClock::timeOfDay(int64_t& seconds, int64_t& microseconds) {
    if (clock().fixed) {
        auto& c = clock();
        seconds = pinnedNow();
        double frac = c.extra - std::floor(c.extra);
        microseconds = static_cast<int64_t>(frac * 1e6);
        return;
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    seconds = tv.tv_sec + clock().realOffset;
    microseconds = tv.tv_usec;
}

void WallClock::setFixed(int year, int month, int day, int hour, int minute, int second) {
    auto& c = clock();
    c.fixed = true;
    c.extra = 0;
    c.pinnedSeconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                      hour * 3600 + minute * 60 + second;
}

void WallClock::advance(double seconds) {
    if (clock().fixed) clock().extra += seconds;
}

void WallClock::setRealOffset(int64_t seconds) { clock().realOffset = seconds; }

void WallClock::useReal() { clock() = ClockState{}; }
bool WallClock::isFixed() { return clock().fixed; }

uint32_t Random::deviceValue() {
    auto& r = rnd();
    if (r.seeded) return static_cast<uint32_t>((*r.seeded)());
    std::random_device dev("/dev/urandom");
    return dev();
}

uint32_t Random::next() {
    auto& r = rnd();
    if (!r.twisterSeeded) {
        r.twister.seed(deviceValue());
        r.twisterSeeded = true;
    }
    return static_cast<uint32_t>(r.twister());
}

uint32_t Random::below(uint32_t bound) {
    if (bound <= 1) return 0;
    // This is 2^32 mod bound. Draws below it are thrown away, so that the rest divide evenly. For
    // bound 10 it is 6: 0..5 are redrawn and each result keeps the same number of draws.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t v = next();
        if (v >= threshold) return v % bound;
    }
}

void Random::cSeed(uint32_t seed) { rnd().cgen.seed(seed == 0 ? 1u : seed); }

// minstd_rand gives 1..2147483646, so the modulo by 2^31 changes nothing and the cast cannot
// overflow.
int Random::cRand() { return static_cast<int>(rnd().cgen() % (static_cast<uint32_t>(kCRandMax) + 1u)); }

void Random::seed(uint32_t seed) {
    auto& r = rnd();
    r.seeded.emplace(seed);
    r.twister.seed(seed);
    r.twisterSeeded = true;
    r.cgen.seed(seed == 0 ? 1u : seed);
}

void Random::useReal() {
    auto& r = rnd();
    r.seeded.reset();
    // Makes next() seed the twister anew. cgen is left where it was, so cRand continues its
    // sequence.
    r.twisterSeeded = false;
}

}  // namespace engine
