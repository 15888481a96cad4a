#include "game/puzzle/level_store.h"

#include <cjson/cJSON.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/files.h"
#include "engine/log.h"
#include "game/puzzle/level_key.h"
#include "game/services/stored_settings.h"
#include "game/services/utility_helpers.h"

namespace {

// atoi as the files were written for, but an out-of-range number is refused instead of undefined.
bool readInt(const std::string& text, int& value) {
    errno = 0;
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// strtod narrowed to float; a text that is no number reads 0. Infinite, NaN or far-off positions would
// break the board's extent and drawing order, so they are refused.
bool readCoordinate(const char* text, float& value) {
    double v = std::strtod(text, nullptr);
    if (!std::isfinite(v) || std::fabs(v) > LevelStore::kMaxCoordinate) return false;
    value = static_cast<float>(v);
    return true;
}

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

bool loadFile(const std::string& name, bool json) {
    LevelStore::starScores = {100, 200, 300};
    std::optional<std::string> bytes = engine::Files::instance().readAll(name);
    if (!bytes) {
        TC_ERROR("level file %s is missing or cannot be read", name.c_str());
        return false;
    }
    scrambleLevelBytes(*bytes);
    MahjongLayout layout;
    std::string error;
    bool ok = json ? LevelStore::parseJsonLayout(*bytes, layout, error)
                   : LevelStore::parseTextLayout(*bytes, layout, error);
    if (!ok) {
        TC_ERROR("level file %s: %s", name.c_str(), error.c_str());
        return false;
    }
    LevelStore::mahjongDatas = std::move(layout);
    return true;
}

}  // namespace

int LevelStore::currentLevel() {
    int level = readStoredInt("game_stage", 1);
    if (level < kFirstLevel) return kFirstLevel;
    if (level > kLastLevel) return kLastLevel;
    return level;
}

void LevelStore::setCurrentLevel(int level) { writeStoredInt("game_stage", level); }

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
    std::unique_ptr<cJSON, void (*)(cJSON*)> root(cJSON_ParseWithLength(text.data(), text.size()), cJSON_Delete);
    if (!root) return fail(error, "not JSON");
    const cJSON* layers = cJSON_GetObjectItemCaseSensitive(root.get(), "layers");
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
        const cJSON* stone = nullptr;
        cJSON_ArrayForEach(stone, stones) {
            const cJSON* x = cJSON_GetObjectItemCaseSensitive(stone, "x");
            const cJSON* y = cJSON_GetObjectItemCaseSensitive(stone, "y");
            if (!cJSON_IsString(x) || !cJSON_IsString(y))
                return fail(error, where() + ": a stone lacks \"x\" or \"y\" as text");
            MahjongData data{0.0f, 0.0f, static_cast<float>(L)};
            if (!readCoordinate(x->valuestring, data.x) || !readCoordinate(y->valuestring, data.y))
                return fail(error, where() + ": a stone lies outside the board's range");
            if (++tiles > kMaxTiles) return fail(error, "more than " + std::to_string(kMaxTiles) + " tiles");
            layout[L].push_back(data);
        }
    }
    // As for the text form: a board needs at least one pair.
    if (tiles < 2) return fail(error, "fewer than 2 tiles");
    out = std::move(layout);
    return true;
}

bool LevelStore::parseTextLayout(std::string_view text, MahjongLayout& out, std::string& error) {
    const std::vector<std::string> fields = splitString(std::string(text), "*", false);
    if (fields.size() < 5) return fail(error, std::to_string(fields.size()) + " fields, fewer than 5");
    int n = 0;
    if (!readInt(fields[1], n) || n < 2 || n > kMaxTiles)
        return fail(error, "tile count \"" + fields[1].substr(0, 16) + "\" is not in 2.." + std::to_string(kMaxTiles));
    // 4n + 4 fields, compared without multiplying.
    const std::size_t groups = fields.size() - 4;
    if (groups % 4 != 0 || groups / 4 != static_cast<std::size_t>(n))
        return fail(error, std::to_string(fields.size()) + " fields for " + std::to_string(n) + " tiles");

    std::vector<MahjongData> tiles(static_cast<std::size_t>(n));
    int top = 0;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const std::size_t f = 4 + 4 * k;
        int layer = 0;
        if (!readInt(fields[f], layer) || layer < 0 || layer > kMaxLayer)
            return fail(error, "tile " + std::to_string(k) + ": layer not in 0.." + std::to_string(kMaxLayer));
        if (!readCoordinate(fields[f + 1].c_str(), tiles[k].x) || !readCoordinate(fields[f + 2].c_str(), tiles[k].y))
            return fail(error, "tile " + std::to_string(k) + " lies outside the board's range");
        tiles[k].layer = static_cast<float>(layer);
        if (layer > top) top = layer;
    }
    MahjongLayout layout(static_cast<std::size_t>(top) + 1);
    for (const MahjongData& tile : tiles) layout[static_cast<std::size_t>(tile.layer)].push_back(tile);
    out = std::move(layout);
    return true;
}

void LevelStore::reset() {
    mahjongDatas.clear();
    starScores.clear();
}
