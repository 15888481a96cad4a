/*
 * Fetches single cells from event text tables in the current language and builds number strings.
 * getCsvString keeps one parsed table in static members, so asking for row after row of one table
 * reads its file once, while alternating between two tables reads a file at each switch. The other
 * formatting helpers keep no state.
 */
#include "game/services/text_formatter.h"

#include <optional>

#include "engine/files.h"
#include "engine/log.h"

std::string TextFormatter::cachedName_;
TextRows TextFormatter::cachedRows_;
bool TextFormatter::cachedMissing_ = false;

std::string TextFormatter::getCsvString(const std::string& csvName, int row) {
    if (row < 0) return "";
    const auto r = static_cast<std::size_t>(row);
    const auto language = static_cast<std::size_t>(currentLanguageIndex());
    bool same = csvName == cachedName_;
    // Reads for a new name, or for a row the kept table lacks; a table that failed to load is not
    // tried again until another name or resetCache.
    if (!same || (r >= cachedRows_.size() && !cachedMissing_)) {
        cachedName_ = csvName;
        cachedRows_.clear();
        std::string path = "one_to_one/" + csvName;
        std::optional<std::string> bytes = engine::Files::instance().readAll(path);
        // One log line per table asked for, not one per row.
        cachedMissing_ = !bytes;
        if (bytes)
            cachedRows_ = parseTextTable(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), kAllRows);
        else
            TC_ERROR("text table %s is missing or unreadable; its texts are empty", engine::printable(path).c_str());
    }
    if (r >= cachedRows_.size() || language >= cachedRows_[r].size()) return "";
    return cachedRows_[r][language];
}

std::string TextFormatter::formatNumberText(const std::string& digits) {
    std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, start);
    std::size_t count = digits.size() - start;
    for (std::size_t i = 0; i < count; ++i) {
        // Counts the digits still to come, so groups line up from the right: "-1234567" has 7
        // digits, commas go in at i = 1 and i = 4, giving "-1,234,567".
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        out += digits[start + i];
    }
    return out;
}

std::string TextFormatter::formatNumber(int value) { return formatNumberText(std::to_string(value)); }

std::string TextFormatter::numbered(const char* prefix, int n) {
    // Appended piece by piece: the optimised build misreads "x" + std::to_string(n) as an overlap.
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

void TextFormatter::resetCache() {
    cachedName_.clear();
    cachedRows_.clear();
    cachedMissing_ = false;
}
