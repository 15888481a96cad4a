#pragma once
// Typed wrappers of the settings store, as most features read and write it.
#include <string>

bool readStoredBool(const std::string& key, bool def);
int readStoredInt(const std::string& key, int def);
void writeStoredBool(const std::string& key, bool value);
void writeStoredInt(const std::string& key, int value);
