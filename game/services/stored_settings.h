#pragma once
// Typed wrappers of the settings store, as most features read and write it.
#include <string>

bool readStoredBool(const std::string& key, bool def);
int readStoredInt(const std::string& key, int def);
// A stored count, level, index or step in lo..hi: a value outside reads as the nearest bound, with a
// warning once per key.
int readStoredIntInRange(const std::string& key, int def, int lo, int hi);
void writeStoredBool(const std::string& key, bool value);
void writeStoredInt(const std::string& key, int value);

// A key built at run time: the fixed prefix followed by the decimal number ("item_bought" and 3 give
// "item_bought3").
std::string numberedKey(const char* prefix, int n);
