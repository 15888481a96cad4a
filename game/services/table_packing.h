#pragma once
// Turns the source forms of the text tables (assets/texts/NAME.tsv) and of the name table
// (assets/names.tsv) into the stored forms the game reads. Header-only, so that the packers in tools/
// and the tests share one implementation without linking the game.
//
// Both sources are UTF-8 lines; blank lines and lines that start with "#" are skipped, a carriage
// return at a line's end and a byte-order mark at the file's start are dropped.
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utf8.h"

#include "game/services/asset_keys.h"

struct PackedTable {
    bool ok = false;
    std::string bytes;  // the stored form, when ok
    std::string error;  // "line N: what is wrong", when not ok
};

namespace table_packing {

struct SourceLine {
    std::size_t number;  // 1-based
    std::string_view text;
};

inline std::vector<SourceLine> sourceLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<SourceLine> out;
    std::size_t number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        out.push_back({number, line});
    }
    return out;
}

inline std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

// A decimal id in 0..last, digits only.
inline bool parseId(std::string_view s, std::size_t last, std::size_t& out) {
    if (s.empty() || s.size() > 9) return false;
    std::size_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    if (v > last) return false;
    out = v;
    return true;
}

inline std::string lineError(std::size_t number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

inline void scramble(std::string& bytes, uint8_t key) {
    for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
}

}  // namespace table_packing

namespace table_packing {

// An event table's ids: five digits are far more than any event uses, and a larger id is a slip of
// the keyboard that would write a table of gigabytes.
inline constexpr std::size_t kEventTextLastId = 99999;

// Ids 0..lastId; at least minRows rows.
inline PackedTable packTextRows(std::string_view source, std::size_t lastId, std::size_t minRows) {
    PackedTable result;
    std::map<std::size_t, std::vector<std::string_view>> rows;
    std::map<std::size_t, std::size_t> lineOfId;
    for (const SourceLine& line : sourceLines(source)) {
        std::vector<std::string_view> fields = splitTabs(line.text);
        std::size_t id = 0;
        if (!parseId(fields[0], lastId, id)) {
            result.error = lineError(line.number, "the text id \"" + std::string(fields[0]) +
                                                      "\" is not a number in 0.." + std::to_string(lastId));
            return result;
        }
        if (auto seen = lineOfId.find(id); seen != lineOfId.end()) {
            result.error = lineError(line.number, "text id " + std::to_string(id) +
                                                      " was already given on line " +
                                                      std::to_string(seen->second));
            return result;
        }
        fields.erase(fields.begin());
        if (fields.size() > kLanguageCount) {
            result.error = lineError(line.number, std::to_string(fields.size()) + " cells, at most " +
                                                      std::to_string(kLanguageCount));
            return result;
        }
        for (std::string_view cell : fields) {
            if (!engine::isValidUtf8(cell)) {
                result.error = lineError(line.number, "a cell is not valid UTF-8");
                return result;
            }
        }
        lineOfId[id] = line.number;
        rows[id] = std::move(fields);
    }

    std::string out(reinterpret_cast<const char*>(kTextTablePrefix), sizeof kTextTablePrefix);
    std::size_t rowCount = std::max(rows.empty() ? 0 : rows.rbegin()->first + 1, std::min(minRows, lastId + 1));
    for (std::size_t id = 0; id < rowCount; ++id) {
        auto it = rows.find(id);
        std::string_view english = it != rows.end() && !it->second.empty() ? it->second[0] : "";
        for (std::size_t c = 0; c < kLanguageCount; ++c) {
            std::string_view cell = english;
            if (it != rows.end() && c < it->second.size() && !it->second[c].empty()) cell = it->second[c];
            out += cell;
            out += c + 1 < kLanguageCount ? '\t' : '\n';
        }
    }
    scramble(out, kTextTableKey);
    result.ok = true;
    result.bytes = std::move(out);
    return result;
}

}  // namespace table_packing

// Source: id TAB one cell per language (English first). A missing or empty cell takes the English
// text; ids the source skips become empty rows up to the highest id; rows are written in id order.
// The main table: ids 0..619, and minRows (at most 620) the least number of rows to write (the game's
// build writes its full 620).
inline PackedTable packTextTable(std::string_view source, std::size_t minRows = 0) {
    return table_packing::packTextRows(source, kTextTableRows - 1, minRows);
}

// An event table: as the main table, without its 620-row cap; it ends at its highest id.
inline PackedTable packEventTextTable(std::string_view source) {
    return table_packing::packTextRows(source, table_packing::kEventTextLastId, 0);
}

// Source: id TAB name, one name a line. Names are printable ASCII of 1..63 bytes without blanks at
// their ends; ids are 0..3799 and given once.
inline PackedTable packNameTable(std::string_view source) {
    using namespace table_packing;
    PackedTable result;
    std::string out(kNameTableBytes, '\0');
    std::map<std::size_t, std::size_t> lineOfId;
    for (const SourceLine& line : sourceLines(source)) {
        std::vector<std::string_view> fields = splitTabs(line.text);
        std::size_t id = 0;
        if (fields.size() != 2) {
            result.error = lineError(line.number, "expected: id TAB name");
            return result;
        }
        if (!parseId(fields[0], kNameSlotCount - 1, id)) {
            result.error = lineError(line.number, "the name id \"" + std::string(fields[0]) +
                                                      "\" is not a number in 0.." +
                                                      std::to_string(kNameSlotCount - 1));
            return result;
        }
        if (auto seen = lineOfId.find(id); seen != lineOfId.end()) {
            result.error = lineError(line.number, "name id " + std::to_string(id) +
                                                      " was already given on line " +
                                                      std::to_string(seen->second));
            return result;
        }
        std::string_view name = fields[1];
        if (name.empty() || name.size() > kNameSlotSize - 1) {
            result.error = lineError(line.number, "the name of id " + std::to_string(id) + " is " +
                                                      std::to_string(name.size()) + " bytes long (1.." +
                                                      std::to_string(kNameSlotSize - 1) + ")");
            return result;
        }
        for (char c : name) {
            if (c < 32 || c > 126) {
                result.error = lineError(line.number, "the name of id " + std::to_string(id) +
                                                          " holds a byte outside printable ASCII");
                return result;
            }
        }
        if (name.front() == ' ' || name.back() == ' ') {
            result.error = lineError(line.number, "the name of id " + std::to_string(id) +
                                                      " starts or ends with a blank");
            return result;
        }
        lineOfId[id] = line.number;
        out.replace(id * kNameSlotSize, name.size(), name);
    }
    scramble(out, kNameTableKey);
    result.ok = true;
    result.bytes = std::move(out);
    return result;
}
