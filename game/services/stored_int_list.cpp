/*
 * Converts between lists of ints and the "*"-joined text under a settings key. Saving joins the
 * entries, and loading reads them back through atoiSaturating into a list of exactly the size the
 * caller asks for. readIntFields applies the same field rule without a fixed size.
 */
#include "game/services/stored_int_list.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "engine/settings_store.h"

int atoiSaturating(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    // Capping at each digit keeps the product far inside 64 bits however long the text is. The cap
    // is one above INT_MAX so that "-2147483648" keeps its exact value, while the same digits
    // without a sign are clamped to 2147483647.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), static_cast<int64_t>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Returns at least one value: "5**7" gives 5, 0, 7, "5*" gives 5, 0, and an empty text gives a
// single 0.
std::vector<int> readIntFields(std::string_view text) {
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('*', start);
        values.push_back(atoiSaturating(text.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) return values;
        start = end + 1;
    }
}

namespace {

std::vector<int> parse(std::string_view text, std::size_t size, const std::string& key) {
    std::vector<int> values;
    values.reserve(size);
    // One field alone (no separator) gives no entries.
    if (text.find('*') != std::string_view::npos) {
        // Field by field in place: a long text is never split into pieces it would then throw away.
        std::size_t start = 0;
        while (values.size() < size) {
            const std::size_t end = text.find('*', start);
            values.push_back(atoiSaturating(text.substr(start, end == std::string_view::npos ? end : end - start)));
            if (end == std::string_view::npos) {
                // One past the end marks the text as used up. With size 2, "4*5*6" leaves start at
                // 4, within its length of 5, so the warning reports 3 fields.
                start = text.size() + 1;
                break;
            }
            start = end + 1;
        }
        if (start <= text.size()) {
            const auto fields = static_cast<std::size_t>(std::count(text.begin(), text.end(), '*')) + 1;
            TC_WARN("stored list \"%s\" holds %zu fields, more than the %zu it uses; the rest is dropped",
                    engine::printable(key).c_str(), fields, size);
        }
    }
    if (values.size() < size) values.resize(size, 0);
    return values;
}

}  // namespace

std::vector<int> loadStoredIntList(const std::string& key, std::size_t size) {
    return parse(engine::SettingsStore::instance().getString(key, ""), size, key);
}

void saveStoredIntList(const std::string& key, const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(values[i]);
    }
    engine::SettingsStore::instance().setString(key, text);
}
