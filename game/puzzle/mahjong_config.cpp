#include "game/puzzle/mahjong_config.h"

#include <cctype>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/mahjong_tile.h"
#include "game/services/utility_helpers.h"

namespace {

void appendInt(std::string& out, long long v) {
    if (!out.empty()) out += '*';
    out += std::to_string(v);
}

bool knownType(int type) { return type == kTileNormal || type == kTileHint || type == kTileRocket || type == kTileBucket; }

// A saved tile must be one a level file could hold, so that the board's extent and drawing orders stay
// small numbers.
bool readTile(const std::string& layerText, const std::string& xText, const std::string& yText,
              const std::string& value, SavedTile& out) {
    const int layer = readLeadingInt(layerText);
    const int x2 = readLeadingInt(xText);
    const int y2 = readLeadingInt(yText);
    const int v = readLeadingInt(value);
    const int limit = static_cast<int>(2 * LevelStore::kMaxCoordinate);
    if (layer < 0 || layer > LevelStore::kMaxLayer || x2 < -limit || x2 > limit || y2 < -limit || y2 > limit ||
        v < 0)
        return false;
    out.layer = static_cast<float>(layer);
    out.x = static_cast<float>(x2) / 2;
    out.y = static_cast<float>(y2) / 2;
    out.type = v / 100;
    out.kind = v % 100;
    if (!knownType(out.type)) return false;
    if (out.type != kTileNormal) out.kind = 0;
    return out.kind < NodeMahjongTile::kKindCount;
}

}  // namespace

int readLeadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<int64_t>(INT_MAX) + 1) v = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string encodeSavedBoard(const SavedBoard& board) {
    std::string out;
    appendInt(out, board.level);
    appendInt(out, static_cast<long long>(board.tiles.size()));
    appendInt(out, board.coins);
    appendInt(out, board.questCount);
    for (const SavedTile& t : board.tiles) {
        appendInt(out, static_cast<long long>(t.layer));
        appendInt(out, static_cast<long long>(2 * t.x));
        appendInt(out, static_cast<long long>(2 * t.y));
        appendInt(out, (t.type == kTileNormal ? t.kind : 0) + 100LL * t.type);
    }
    return out;
}

SavedBoardRead decodeSavedBoard(const std::string& text, int currentLevel) {
    SavedBoardRead read;
    const std::vector<std::string> pieces = splitString(text, "*", false);
    if (pieces.size() < 5) return read;
    read.hasHeader = true;
    read.board.level = readLeadingInt(pieces[0]);
    const int n = readLeadingInt(pieces[1]);
    read.board.coins = readLeadingInt(pieces[2]);
    read.board.questCount = readLeadingInt(pieces[3]);
    if (n <= 1 || read.board.level != currentLevel) return read;
    if (static_cast<int64_t>(pieces.size()) != 4 * static_cast<int64_t>(n) + 4) return read;
    std::vector<SavedTile> tiles(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const std::size_t at = 4 + 4 * static_cast<std::size_t>(k);
        if (!readTile(pieces[at], pieces[at + 1], pieces[at + 2], pieces[at + 3], tiles[k])) {
            const std::string tile = pieces[at] + "*" + pieces[at + 1] + "*" + pieces[at + 2] + "*" + pieces[at + 3];
            TC_WARN("saved board: tile %d (\"%s\") is not a tile of a board; the board is not restored", k,
                    engine::printable(tile).c_str());
            return read;
        }
    }
    read.board.tiles = std::move(tiles);
    read.valid = true;
    return read;
}

std::vector<int> decodeConfigs(const std::string& text) {
    std::vector<int> configs;
    const std::vector<std::string> pieces = splitString(text, "*", false);
    if (pieces.size() >= 2)
        for (const std::string& p : pieces) configs.push_back(readLeadingInt(p));
    while (configs.size() < kConfigMinimumSlots) configs.push_back(0);
    return configs;
}

std::string encodeConfigs(const std::vector<int>& configs) {
    std::string out;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (i) out += '*';
        out += std::to_string(configs[i]);
    }
    return out;
}
