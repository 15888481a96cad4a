// Feeds raw bytes to the text-table parser, as a scrambled table file would reach it.
#include <cstddef>
#include <cstdint>

#include "game/services/text_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextRows rows = parseTextTable(data, size);
    // The table's limits hold whatever the input.
    if (rows.size() > kTextTableRows) __builtin_trap();
    for (const TextRow& row : rows)
        if (row.size() > kLanguageCount) __builtin_trap();
    return 0;
}
