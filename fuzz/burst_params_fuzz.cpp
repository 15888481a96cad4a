// Reads raw bytes as a burst's custom data: every parameter comes out a finite number, whatever the
// text holds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/inventory/node_burst_effect.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("burst_params");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const BurstParameters p = BurstParameters::parse(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_TRAP_IF(!std::isfinite(p.start) || !std::isfinite(p.end) || !std::isfinite(p.distance));
    FUZZ_TRAP_IF(!std::isfinite(p.time));
    return 0;
}
