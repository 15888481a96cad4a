#pragma once
// Localized texts by text id in 30 languages, the stored language choice, and the fixed table of
// layout-file and layout-child names by name id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/services/asset_keys.h"

using TextRow = std::vector<std::string>;
using TextRows = std::vector<TextRow>;

// Parses the stored form of a text table (the scrambled bytes as read from the file): at most maxRows
// rows of at most kLanguageCount cells; the surplus is ignored, and a cell or row that is not ended by
// a tab or a line feed is dropped. "#" becomes a line feed. Only the main table has a fixed number of
// rows; an event table passes kAllRows and keeps every row its file holds.
inline constexpr std::size_t kAllRows = SIZE_MAX;
TextRows parseTextTable(const uint8_t* data, std::size_t size, std::size_t maxRows = kTextTableRows);

// Unscrambles the stored name table into kNameTableBytes bytes (slots of kNameSlotSize, each ending in
// a zero byte). Bytes the input lacks leave their slots empty; bytes past the table are ignored.
std::vector<char> parseNameTable(const uint8_t* data, std::size_t size);

// Reads "one_to_one/exciting.csv" and the name table (start-up; lookups load them on first use too).
void loadTextTable();
std::string getStringById(int id);
std::string getStringByIdInLanguage(int id, int language);
std::string getNameTableString(int nameId);
// The name of a name id followed by n in decimal (a numbered child: "Item_" 3).
std::string getNumberedName(int nameId, int n);

// The stored language "exciting_index", 0..29.
int currentLanguageIndex();
void selectLanguage(int index);
// False for the languages broken into lines by characters.
bool languageUsesSpaces();
bool languageUsesSpaces(int language);
// Every byte printable ASCII (32..126).
bool isPlainText(const std::string& text);
// Place of the current language in the settings popup's language list.
int languageListPosition();

// Forgets the loaded tables (the game's statics reset).
void resetTextService();
