// pack_texts SOURCE.tsv OUTPUT.csv: packs a text table's source into its scrambled stored form.
#include "tools/pack_common.h"

int main(int argc, char** argv) { return packMain(argc, argv, "pack_texts", packTextTable); }
