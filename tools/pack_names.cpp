// pack_names names.tsv OUTPUT.bin: packs the name table's source into its scrambled stored form.
#include "tools/pack_common.h"

int main(int argc, char** argv) { return packMain(argc, argv, "pack_names", packNameTable); }
