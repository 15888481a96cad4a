// Feeds any bytes to the device's purchase file reader. Whatever it reads must come back whole when
// written and read again (so a damaged file, once rewritten, holds what was read from it), and a file
// of the device's own making reads without a problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const platform::PurchaseFileContents first = platform::Device::parsePurchaseFile(bytes);
    const std::string rewritten = platform::Device::formatPurchaseFile(first.held, first.lastOrder);
    const platform::PurchaseFileContents second = platform::Device::parsePurchaseFile(rewritten);
    if (!second.problems.empty() || second.held != first.held || second.lastOrder != first.lastOrder) std::abort();
    return 0;
}
