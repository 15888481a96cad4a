#include "game/puzzle/level_store.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/files.h"
#include "engine/log.h"
#include "game/puzzle/level_key.h"
#include "game/services/stored_settings.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A field handed to the C library as the NUL-terminated text it was read as when the files were
// split into strings: short fields stay on the stack.
class FieldText {
public:
    explicit FieldText(std::string_view field) {
        if (field.size() < sizeof small_) {
            if (!field.empty()) std::memcpy(small_, field.data(), field.size());
            small_[field.size()] = '\0';
            text_ = small_;
        } else {
            large_.assign(field);
            text_ = large_.c_str();
        }
    }
    FieldText(const FieldText&) = delete;
    FieldText& operator=(const FieldText&) = delete;
    const char* c_str() const { return text_; }

private:
    char small_[64];
    std::string large_;
    const char* text_;
};

// atoi as the files were written for, but an out-of-range number is refused instead of undefined.
// Plain digits with an optional minus (at most 9 of them, so no overflow) are read here; anything
// else goes to strtol, as before.
bool readInt(std::string_view field, int& value) {
    std::size_t i = field.size() > 0 && field[0] == '-' ? 1 : 0;
    const std::size_t first = i;
    int v = 0;
    for (; i < field.size() && i - first < 9 && isDigit(field[i]); ++i) v = v * 10 + (field[i] - '0');
    if (i > first && i == field.size()) {
        value = first ? -v : v;
        return true;
    }
    const FieldText text(field);
    errno = 0;
    long l = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || l < INT_MIN || l > INT_MAX) return false;
    value = static_cast<int>(l);
    return true;
}

// strtod of a field; a text that is no number reads 0. The forms the files use ("7", "7.5", "-0.5",
// "3.0") are read here, exactly as strtod reads them (minus zero included); anything else goes to
// strtod.
double readNumber(std::string_view field) {
    std::size_t i = field.size() > 0 && field[0] == '-' ? 1 : 0;
    const bool negative = i == 1;
    const std::size_t first = i;
    std::uint32_t whole = 0;
    for (; i < field.size() && i - first < 9 && isDigit(field[i]); ++i)
        whole = whole * 10 + static_cast<std::uint32_t>(field[i] - '0');
    if (i > first) {
        double v = whole;
        bool simple = i == field.size();
        if (!simple && i + 2 == field.size() && field[i] == '.' && (field[i + 1] == '5' || field[i + 1] == '0')) {
            if (field[i + 1] == '5') v += 0.5;
            simple = true;
        }
        if (simple) return negative ? -v : v;
    }
    return std::strtod(FieldText(field).c_str(), nullptr);
}

// Infinite, NaN or far-off positions would break the board's extent and drawing order, so they are
// refused.
bool withinRange(double v) { return std::isfinite(v) && std::fabs(v) <= LevelStore::kMaxCoordinate; }

// Positions are whole half units: the saved board keeps twice the value as a whole number, and a
// quarter would put a tile half over its neighbours. Checked on the number as read, before it is
// narrowed to a float (which could round an off-grid text onto the grid).
bool onHalfGrid(double v) {
    // Within the board's range, twice the value survives the trip through a whole number exactly
    // when it is whole.
    const double twice = v * 2;
    return static_cast<double>(static_cast<long long>(twice)) == twice;
}

std::string quotedPosition(std::string_view x, std::string_view y) {
    return "x \"" + engine::printable(x, 32) + "\", y \"" + engine::printable(y, 32) + "\"";
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kTreeArena = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kTreeArena = false;
#else
constexpr bool kTreeArena = true;
#endif
#else
constexpr bool kTreeArena = true;
#endif

// cJSON makes every value, member name and text of a tree a heap block of its own, and the heap is
// most of what a parse costs. A level's tree lives only while its layout is read, so its blocks are
// cut from a few large buffers, kept from one level to the next, and dropped together. (In builds
// with a sanitizer the heap is used, so that it sees every block.)
class TreeArena {
public:
    static TreeArena& instance() {
        static TreeArena arena;
        return arena;
    }
    void* take(std::size_t size) {
        size = (size + kAlign - 1) / kAlign * kAlign;
        if (static_cast<std::size_t>(end_ - next_) < size) nextChunk(size);
        void* p = next_;
        next_ += size;
        return p;
    }
    // Every block at once; a tree of an unusually large file does not keep its room.
    void clear() {
        std::size_t total = 0;
        for (const Chunk& c : chunks_) total += c.size;
        if (total > kKeptBytes) chunks_.resize(1);
        current_ = 0;
        next_ = end_ = nullptr;
        if (!chunks_.empty()) {
            next_ = chunks_[0].bytes.get();
            end_ = next_ + chunks_[0].size;
        }
    }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kKeptBytes = 1024 * 1024;
    struct Chunk {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t size;
    };

    // The next kept chunk that has room, or a new one.
    void nextChunk(std::size_t size) {
        while (!chunks_.empty() && current_ + 1 < chunks_.size()) {
            ++current_;
            if (chunks_[current_].size >= size) {
                next_ = chunks_[current_].bytes.get();
                end_ = next_ + chunks_[current_].size;
                return;
            }
        }
        const std::size_t bytes = std::max(kChunkBytes, size);
        chunks_.push_back({std::unique_ptr<unsigned char[]>(new unsigned char[bytes]), bytes});
        current_ = chunks_.size() - 1;
        next_ = chunks_[current_].bytes.get();
        end_ = next_ + bytes;
    }

    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};

// Set only on the thread that parses, only while it parses: cJSON's hooks are process-wide.
thread_local bool parsingIntoArena = false;

void* arenaMalloc(std::size_t size) {
    return parsingIntoArena ? TreeArena::instance().take(size) : std::malloc(size);
}
// A block of the arena goes when the arena is cleared.
void arenaFree(void* p) {
    if (!parsingIntoArena) std::free(p);
}

// A parsed level file; its tree is let go when this ends.
class LevelTree {
public:
    explicit LevelTree(std::string_view text) {
        if (!kTreeArena) {
            root_ = cJSON_ParseWithLength(text.data(), text.size());
            return;
        }
        cJSON_Hooks hooks{arenaMalloc, arenaFree};
        parsingIntoArena = true;
        cJSON_InitHooks(&hooks);
        root_ = cJSON_ParseWithLength(text.data(), text.size());
        // Nothing else in the game sets hooks: back to the C library's own.
        cJSON_InitHooks(nullptr);
        parsingIntoArena = false;
    }
    LevelTree(const LevelTree&) = delete;
    LevelTree& operator=(const LevelTree&) = delete;
    ~LevelTree() {
        if (kTreeArena)
            TreeArena::instance().clear();
        else
            cJSON_Delete(root_);
    }
    const cJSON* root() const { return root_; }

private:
    cJSON* root_ = nullptr;
};

// cJSON_GetObjectItemCaseSensitive for a one-letter name, without a string compare per member: the
// first member of that name, and none once a child without a name (an array's element) is met.
const cJSON* letterMember(const cJSON* object, char letter) {
    for (const cJSON* c = object ? object->child : nullptr; c && c->string; c = c->next)
        if (c->string[0] == letter && c->string[1] == '\0') return c;
    return nullptr;
}

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

constexpr std::size_t kKeptBufferBytes = 1024 * 1024;

bool loadFile(const std::string& name, bool json) {
    LevelStore::starScores = {100, 200, 300};
    // One buffer for every level read: a new one each time would be a large block from the heap.
    static std::string bytes;
    if (!engine::Files::instance().readInto(name, bytes)) {
        TC_ERROR("level file %s is missing or cannot be read", name.c_str());
        return false;
    }
    scrambleLevelBytes(bytes);
    MahjongLayout layout;
    std::string error;
    bool ok = json ? LevelStore::parseJsonLayout(bytes, layout, error)
                   : LevelStore::parseTextLayout(bytes, layout, error);
    // An unusually large file does not keep its room.
    if (bytes.capacity() > kKeptBufferBytes) std::string().swap(bytes);
    if (!ok) {
        TC_ERROR("level file %s: %s", name.c_str(), error.c_str());
        return false;
    }
    LevelStore::mahjongDatas = std::move(layout);
    return true;
}

// The "*"-separated fields of the text form, one after another.
class Fields {
public:
    explicit Fields(std::string_view text) : rest_(text) {}
    // Fields are a few bytes long: a plain walk beats a library search per field.
    std::string_view next() {
        std::size_t n = 0;
        while (n < rest_.size() && rest_[n] != '*') ++n;
        const std::string_view field = rest_.substr(0, n);
        rest_.remove_prefix(n < rest_.size() ? n + 1 : n);
        return field;
    }

private:
    std::string_view rest_;
};

}  // namespace

int LevelStore::currentLevel() { return storedCurrentLevel(); }

void LevelStore::setCurrentLevel(int level) { storeCurrentLevel(level); }

bool LevelStore::loadJsonLevel(int level) { return loadFile(jsonLevelFile(level), true); }

bool LevelStore::loadTextLevel(int level) { return loadFile(textLevelFile(level), false); }

bool LevelStore::loadLevel(int level) {
    if (level < kFirstLevel || level > kLastLevel) {
        starScores = {100, 200, 300};
        TC_ERROR("level %d is outside %d..%d; no level file to load", level, kFirstLevel, kLastLevel);
        return false;
    }
    return level <= kLastJsonLevel ? loadJsonLevel(level) : loadTextLevel(level);
}

bool LevelStore::parseJsonLayout(std::string_view text, MahjongLayout& out, std::string& error) {
    const LevelTree tree(text);
    if (!tree.root()) return fail(error, "not JSON");
    const cJSON* layers = cJSON_GetObjectItemCaseSensitive(tree.root(), "layers");
    if (!cJSON_IsArray(layers)) return fail(error, "no \"layers\" array");

    MahjongLayout layout;
    std::vector<bool> listed;
    int tiles = 0;
    int position = 0;
    const cJSON* layer = nullptr;
    cJSON_ArrayForEach(layer, layers) {
        const int entry = position++;
        auto where = [entry] { return "layer entry " + std::to_string(entry); };
        const cJSON* index = cJSON_GetObjectItemCaseSensitive(layer, "index");
        if (!cJSON_IsNumber(index)) return fail(error, where() + " has no numeric \"index\"");
        const double d = index->valuedouble;
        if (!(d >= 0 && d <= kMaxLayer) || d != std::floor(d))
            return fail(error, where() + ": \"index\" is not a whole number in 0.." + std::to_string(kMaxLayer));
        const auto L = static_cast<std::size_t>(d);
        const cJSON* stones = cJSON_GetObjectItemCaseSensitive(layer, "stones");
        if (!cJSON_IsArray(stones)) return fail(error, where() + " has no \"stones\" array");
        // Layers are placed by their index; one skipped ahead leaves empty layers between.
        if (L >= layout.size()) {
            layout.resize(L + 1);
            listed.resize(L + 1, false);
        }
        if (listed[L]) return fail(error, "layer " + std::to_string(L) + " is listed twice");
        listed[L] = true;
        std::vector<MahjongData>& row = layout[L];
        row.reserve(static_cast<std::size_t>(std::min(cJSON_GetArraySize(stones), kMaxTiles + 1)));
        const cJSON* stone = nullptr;
        int number = 0;
        cJSON_ArrayForEach(stone, stones) {
            const int k = number++;
            const cJSON* x = letterMember(stone, 'x');
            const cJSON* y = letterMember(stone, 'y');
            if (!cJSON_IsString(x) || !cJSON_IsString(y))
                return fail(error, where() + ": a stone lacks \"x\" or \"y\" as text");
            const std::string_view xText = x->valuestring, yText = y->valuestring;
            const double vx = readNumber(xText), vy = readNumber(yText);
            if (!withinRange(vx) || !withinRange(vy))
                return fail(error, where() + ": a stone lies outside the board's range");
            if (!onHalfGrid(vx) || !onHalfGrid(vy))
                return fail(error, where() + ": stone " + std::to_string(k) + " at " + quotedPosition(xText, yText) +
                                       " is off the half-unit grid");
            if (++tiles > kMaxTiles) return fail(error, "more than " + std::to_string(kMaxTiles) + " tiles");
            row.push_back({static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(L)});
        }
    }
    // As for the text form: a board needs at least one pair.
    if (tiles < 2) return fail(error, "fewer than 2 tiles");
    out = std::move(layout);
    return true;
}

bool LevelStore::parseTextLayout(std::string_view text, MahjongLayout& out, std::string& error) {
    const std::size_t fieldCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '*')) + 1;
    if (fieldCount < 5) return fail(error, std::to_string(fieldCount) + " fields, fewer than 5");
    Fields fields(text);
    fields.next();  // the level
    const std::string_view count = fields.next();
    int n = 0;
    if (!readInt(count, n) || n < 2 || n > kMaxTiles)
        return fail(error, "tile count \"" + engine::printable(count, 16) + "\" is not in 2.." + std::to_string(kMaxTiles));
    // 4n + 4 fields, compared without multiplying.
    const std::size_t groups = fieldCount - 4;
    if (groups % 4 != 0 || groups / 4 != static_cast<std::size_t>(n))
        return fail(error, std::to_string(fieldCount) + " fields for " + std::to_string(n) + " tiles");
    fields.next();  // the layer count
    fields.next();  // 0

    std::vector<MahjongData> tiles(static_cast<std::size_t>(n));
    std::array<int, kMaxLayer + 1> perLayer{};
    int top = 0;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const std::string_view layerField = fields.next(), xText = fields.next(), yText = fields.next();
        fields.next();  // 0
        int layer = 0;
        if (!readInt(layerField, layer) || layer < 0 || layer > kMaxLayer)
            return fail(error, "tile " + std::to_string(k) + ": layer not in 0.." + std::to_string(kMaxLayer));
        const double vx = readNumber(xText), vy = readNumber(yText);
        if (!withinRange(vx) || !withinRange(vy))
            return fail(error, "tile " + std::to_string(k) + " lies outside the board's range");
        if (!onHalfGrid(vx) || !onHalfGrid(vy))
            return fail(error, "tile " + std::to_string(k) + " at " + quotedPosition(xText, yText) +
                                   " is off the half-unit grid");
        tiles[k] = {static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(layer)};
        ++perLayer[static_cast<std::size_t>(layer)];
        if (layer > top) top = layer;
    }
    MahjongLayout layout(static_cast<std::size_t>(top) + 1);
    for (std::size_t l = 0; l < layout.size(); ++l) layout[l].reserve(static_cast<std::size_t>(perLayer[l]));
    for (const MahjongData& tile : tiles) layout[static_cast<std::size_t>(tile.layer)].push_back(tile);
    out = std::move(layout);
    return true;
}

void LevelStore::reset() {
    mahjongDatas.clear();
    starScores.clear();
}
