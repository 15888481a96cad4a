#include "game/services/stored_int_list.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "engine/settings_store.h"
#include "game/services/utility_helpers.h"

int atoiSaturating(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), static_cast<int64_t>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::vector<int> loadStoredIntList(const std::string& key, std::size_t minSize) {
    std::vector<int> values;
    const std::vector<std::string> fields =
        splitString(engine::SettingsStore::instance().getString(key, ""), "*", false);
    if (fields.size() >= 2)
        for (const std::string& f : fields) values.push_back(atoiSaturating(f));
    if (values.size() < minSize) values.resize(minSize, 0);
    return values;
}

void saveStoredIntList(const std::string& key, const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(values[i]);
    }
    engine::SettingsStore::instance().setString(key, text);
}
