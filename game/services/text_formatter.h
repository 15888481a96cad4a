#pragma once
// Rows of the event text tables ("one_to_one/" + name), numbers with thousands separators, and
// numbered names.
#include <string>

#include "game/services/text_service.h"

class TextFormatter {
public:
    // The current language's cell of row in "one_to_one/" + csvName; empty when the row or cell does
    // not exist. The last table read is kept until another one is asked for.
    static std::string getCsvString(const std::string& csvName, int row);
    // "1234567" -> "1,234,567"; a leading "-" stays in front of the groups.
    static std::string formatNumberText(const std::string& digits);
    static std::string formatNumber(int value);
    // The prefix followed by n in decimal: a numbered node name ("Item1") or key ("dice_level_2").
    static std::string numbered(const char* prefix, int n);

    // Forgets the kept table (the game's statics reset).
    static void resetCache();

private:
    static std::string cachedName_;
    static TextRows cachedRows_;
    static bool cachedMissing_;
};
