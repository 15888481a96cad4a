// Feeds raw bytes to the name-table parser, as a scrambled table file would reach it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/services/text_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> names = parseNameTable(data, size);
    if (names.size() != kNameTableBytes) __builtin_trap();
    // Every slot ends inside itself, so a lookup never reads into the next one.
    for (std::size_t slot = 0; slot < kNameSlotCount; ++slot)
        if (strnlen(names.data() + slot * kNameSlotSize, kNameSlotSize) >= kNameSlotSize) __builtin_trap();
    return 0;
}
