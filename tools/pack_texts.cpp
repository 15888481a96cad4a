// pack_texts [--rows N] SOURCE.tsv OUTPUT.csv: packs a text table's source into its scrambled stored
// form. With --rows it is the main table: ids 0..619 and at least N rows (ids the source skips are
// empty rows). Without it, an event table: no fixed row count, it ends at its highest id.
#include <cstdlib>
#include <cstring>

#include "tools/pack_common.h"

int main(int argc, char** argv) {
    bool main = false;
    std::size_t rows = 0;
    if (argc >= 3 && std::strcmp(argv[1], "--rows") == 0) {
        main = true;
        rows = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    return packMain(argc, argv, "pack_texts", [main, rows](std::string_view source) {
        return main ? packTextTable(source, rows) : packEventTextTable(source);
    });
}
