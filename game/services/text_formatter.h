#pragma once
// Rows of the event text tables ("one_to_one/" + name), and numbers with thousands separators.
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

    // Forgets the kept table (the game's statics reset).
    static void resetCache();

private:
    static std::string cachedName_;
    static TextRows cachedRows_;
    static bool cachedMissing_;
};
