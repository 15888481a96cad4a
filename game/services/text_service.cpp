/*
 * Loads the main text table and the name table, unscrambles them and answers lookups by id. Both
 * live in one function-local TextService, each with its own load state, so a lookup before
 * loadTextTable loads just the table it needs. Texts are picked by row and by the language index
 * from the settings store, which is checked at each reading. A failed lookup gives an empty
 * string, so callers need no error path.
 */
#include "game/services/text_service.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/files.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace {

constexpr const char* kMainTextTable = "one_to_one/exciting.csv";
constexpr const char* kLanguageKey = "exciting_index";

// Failed is kept apart from NotTried so that lookups after a failed load neither read the file nor
// log the error again.
enum class LoadState { NotTried, Loaded, Failed };

struct TextService {
    LoadState textState = LoadState::NotTried;
    TextRows rows;
    LoadState nameState = LoadState::NotTried;
    std::vector<char> names;
};

TextService& service() {
    static TextService s;
    return s;
}

void loadMainTable() {
    auto& s = service();
    s.rows.clear();
    std::optional<std::string> bytes = engine::Files::instance().readAll(kMainTextTable);
    if (!bytes) {
        TC_ERROR("text table %s is missing or unreadable; texts are empty", kMainTextTable);
        s.textState = LoadState::Failed;
        return;
    }
    s.rows = parseTextTable(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    s.textState = LoadState::Loaded;
}

void loadNameTable() {
    auto& s = service();
    std::optional<std::string> bytes = engine::Files::instance().readAll(kNameTableFile);
    if (!bytes) {
        TC_ERROR("name table %s is missing or unreadable; names are empty", kNameTableFile);
        s.names.clear();
        s.nameState = LoadState::Failed;
        return;
    }
    // A wrong size is no failure: parseNameTable cuts or zero-fills to kNameTableBytes, so lookups
    // can index the slots whatever was read.
    if (bytes->size() != kNameTableBytes)
        TC_WARN("name table %s has %zu bytes, expected %zu", kNameTableFile, bytes->size(), kNameTableBytes);
    s.names = parseNameTable(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    s.nameState = LoadState::Loaded;
}

// A text or name asked for that the tables lack: a warning, and a failed test in strict mode.
void missing(const std::string& what) { engine::Layout::lookupFailed(what); }

}  // namespace

TextRows parseTextTable(const uint8_t* data, std::size_t size, std::size_t maxRows) {
    TextRows rows;
    if (!data || size <= sizeof kTextTablePrefix) return rows;
    TextRow row;
    std::string cell;
    // Starts after the prefix, whose bytes hold no text; the separators can be recognised only
    // after the XOR.
    for (std::size_t i = sizeof kTextTablePrefix; i < size && rows.size() < maxRows; ++i) {
        char c = static_cast<char>(data[i] ^ kTextTableKey);
        if (c == '\t' || c == '\n') {
            // Surplus cells leave cell empty, and a line feed ends the last cell as well as the
            // row: "a", tab, "b", line feed gives one row of two cells. Cells beyond
            // kLanguageCount are dropped here.
            if (row.size() < kLanguageCount) row.push_back(std::move(cell));
            cell.clear();
            if (c == '\n') {
                rows.push_back(std::move(row));
                row.clear();
            }
        } else if (row.size() < kLanguageCount) {
            // Surplus cells are skipped without being kept.
            cell.push_back(c == '#' ? '\n' : c);
        }
    }
    return rows;
}

std::vector<char> parseNameTable(const uint8_t* data, std::size_t size) {
    // Starting from zero bytes makes the slots a short input does not reach read as empty names.
    std::vector<char> names(kNameTableBytes, '\0');
    std::size_t n = data ? std::min(size, kNameTableBytes) : 0;
    for (std::size_t i = 0; i < n; ++i) names[i] = static_cast<char>(data[i] ^ kNameTableKey);
    // Every slot ends in a zero byte, whatever the file held.
    for (std::size_t slot = 0; slot < kNameSlotCount; ++slot)
        names[slot * kNameSlotSize + kNameSlotSize - 1] = '\0';
    return names;
}

void loadTextTable() {
    loadMainTable();
    loadNameTable();
}

std::string getStringById(int id) { return getStringByIdInLanguage(id, currentLanguageIndex()); }

std::string getStringByIdInLanguage(int id, int language) {
    auto& s = service();
    // Loading comes before the range check, so even an id out of range triggers the first read.
    if (s.textState == LoadState::NotTried) loadMainTable();
    if (id < 0 || id >= static_cast<int>(kTextTableRows) || language < 0 ||
        language >= static_cast<int>(kLanguageCount)) {
        missing(engine::formatText("text id %d in language %d is outside the text table", id, language));
        return "";
    }
    // A table that failed to load has logged once already.
    if (s.textState != LoadState::Loaded) return "";
    const auto row = static_cast<std::size_t>(id);
    const auto cell = static_cast<std::size_t>(language);
    // Rows may be fewer or shorter than the limits checked above, since the parser keeps what the
    // file holds. An empty cell is reported just like an absent one.
    if (row >= s.rows.size() || cell >= s.rows[row].size() || s.rows[row][cell].empty()) {
        missing(engine::formatText("text id %d in language %d is missing from %s", id, language, kMainTextTable));
        return "";
    }
    return s.rows[row][cell];
}

std::string getNameTableString(int nameId) {
    auto& s = service();
    if (s.nameState == LoadState::NotTried) loadNameTable();
    if (nameId < 0 || nameId >= static_cast<int>(kNameSlotCount)) {
        missing(engine::formatText("name id %d is outside the name table", nameId));
        return "";
    }
    if (s.nameState != LoadState::Loaded) return "";
    const char* slot = s.names.data() + static_cast<std::size_t>(nameId) * kNameSlotSize;
    // The length is bounded by the slot, so a name cannot run on into the next slot.
    std::string name(slot, strnlen(slot, kNameSlotSize));
    if (name.empty()) missing(engine::formatText("name id %d has no name in %s", nameId, kNameTableFile));
    return name;
}

std::string getNumberedName(int nameId, int n) {
    std::string text = getNameTableString(nameId);
    text += std::to_string(n);
    return text;
}

int currentLanguageIndex() {
    int index = engine::SettingsStore::instance().getInt(kLanguageKey, 0);
    // A stored value out of range is replaced in the result but not in the store, so the warning
    // returns at each reading. Callers index arrays with the result unchecked and depend on this
    // range.
    if (index < 0 || index >= static_cast<int>(kLanguageCount)) {
        TC_WARN("stored language %d is outside 0..%zu; using 0", index, kLanguageCount - 1);
        return 0;
    }
    return index;
}

void selectLanguage(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguageCount)) {
        TC_WARN("language %d is outside 0..%zu; not selected", index, kLanguageCount - 1);
        return;
    }
    engine::SettingsStore::instance().setInt(kLanguageKey, index);
}

bool languageUsesSpaces(int language) {
    // Indexes of the languages broken by character; any other number, even one outside the
    // language range, counts as using spaces.
    static constexpr int kByCharacter[] = {4, 5, 7, 8, 9, 11, 15, 16, 18, 28};
    return std::find(std::begin(kByCharacter), std::end(kByCharacter), language) == std::end(kByCharacter);
}

bool languageUsesSpaces() { return languageUsesSpaces(currentLanguageIndex()); }

bool isPlainText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 128 up would be negative, so the range is tested
        // unsigned. An empty text passes.
        auto b = static_cast<unsigned char>(c);
        return b >= 32 && b <= 126;
    });
}

int languageListPosition() {
    // Indexed by language, with each place 0 to 29 used once: language 11 stands at place 24. A
    // new language needs its own entry, and the places must stay distinct.
    static constexpr int kPositions[kLanguageCount] = {0,  2,  1,  4,  3,  5,  6,  7,  8,  9,
                                                       10, 24, 22, 12, 20, 27, 21, 13, 23, 26,
                                                       16, 11, 14, 25, 17, 18, 15, 19, 28, 29};
    int language = currentLanguageIndex();
    return kPositions[static_cast<std::size_t>(language)];
}

// Both load states return to NotTried, so the next lookup reads its file again.
void resetTextService() { service() = TextService{}; }
