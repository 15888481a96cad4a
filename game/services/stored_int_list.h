#pragma once
// Event states kept as one text of ints: decimal fields joined by "*".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// As the C library's atoi reads a field (leading blanks, a sign, the leading digits; 0 without
// digits), but saturating at the int range instead of overflowing.
int atoiSaturating(std::string_view text);

// Every field of a text joined by "*", each read by atoiSaturating (an empty field reads 0), for a
// stored text whose own rules say how many fields it takes.
std::vector<int> readIntFields(std::string_view text);

// The fields of the text under key, each read by atoiSaturating, when it has at least two (a text of
// one field or none gives no entries); then padded with zeros to size. Fields past size are not read:
// a longer list is cut to size with a warning (its state has size entries, the rest is noise).
std::vector<int> loadStoredIntList(const std::string& key, std::size_t size);

// Every entry in decimal, joined by "*"; an empty list stores the empty text.
void saveStoredIntList(const std::string& key, const std::vector<int>& values);
