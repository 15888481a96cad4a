#include "game/puzzle/mahjong_config.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/mahjong_tile.h"
#include "game/services/stored_int_list.h"

namespace {

// A level pays at most the top combo level, 10 coins, for each of its matches.
constexpr int kMaxLevelCoins = 10 * LevelStore::kMaxTiles / 2;
// A stored settings text holds far fewer slots than this; more is damage.
constexpr std::size_t kMaxConfigSlots = 64;

void appendInt(std::string& out, long long v) {
    if (!out.empty()) out += '*';
    out += std::to_string(v);
}

bool knownType(int type) { return type == kTileNormal || type == kTileHint || type == kTileRocket || type == kTileBucket; }

// The pieces of a text joined by '*', one after another, empty ones kept.
class Pieces {
public:
    explicit Pieces(std::string_view text) : rest_(text) {}
    bool done() const { return done_; }
    std::string_view next() {
        const std::size_t cut = rest_.find('*');
        const std::string_view piece = rest_.substr(0, cut);
        if (cut == std::string_view::npos)
            done_ = true;
        else
            rest_.remove_prefix(cut + 1);
        return piece;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

// A saved tile must be one a level file could hold, so that the board's extent and drawing orders stay
// small numbers. The value is kind + 100 * type; a booster tile's kind is kept as the value's rest.
bool readTile(std::string_view layerText, std::string_view xText, std::string_view yText, std::string_view value,
              SavedTile& out) {
    const int layer = atoiSaturating(layerText);
    const int x2 = atoiSaturating(xText);
    const int y2 = atoiSaturating(yText);
    const int v = atoiSaturating(value);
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
    return out.type != kTileNormal || out.kind < NodeMahjongTile::kKindCount;
}

}  // namespace

std::string encodeSavedBoard(const SavedBoard& board) {
    std::string out;
    appendInt(out, board.level);
    appendInt(out, static_cast<long long>(board.tiles.size()));
    // The counts within what the reader takes, so a board written in play is read back without a
    // repair (the quest's pending count may stand below 0 for a while, which a board does not keep).
    appendInt(out, std::clamp(board.coins, 0, kMaxLevelCoins));
    appendInt(out, std::clamp(board.questCount, 0, LevelStore::kMaxTiles));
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
    // The pieces are counted before any is read, so a damaged text of any length costs one pass.
    const auto pieceCount = static_cast<int64_t>(std::count(text.begin(), text.end(), '*')) + 1;
    if (pieceCount < 5) return read;
    Pieces pieces(text);
    read.hasHeader = true;
    read.board.level = atoiSaturating(pieces.next());
    const int n = atoiSaturating(pieces.next());
    const int coins = atoiSaturating(pieces.next());
    const int quest = atoiSaturating(pieces.next());
    // Counts: never negative, and never more than a level of the largest board could hold.
    read.board.coins = std::clamp(coins, 0, kMaxLevelCoins);
    read.board.questCount = std::clamp(quest, 0, LevelStore::kMaxTiles);
    if (read.board.coins != coins || read.board.questCount != quest)
        TC_WARN("saved board: level coins %d and quest count %d read as %d and %d", coins, quest, read.board.coins,
                read.board.questCount);
    if (n <= 1 || n > LevelStore::kMaxTiles || read.board.level != currentLevel) return read;
    if (pieceCount != 4 * static_cast<int64_t>(n) + 4) return read;
    std::vector<SavedTile> tiles(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const std::string_view layer = pieces.next(), x = pieces.next(), y = pieces.next(), value = pieces.next();
        if (!readTile(layer, x, y, value, tiles[static_cast<std::size_t>(k)])) {
            const std::string tile = std::string(layer) + "*" + std::string(x) + "*" + std::string(y) + "*" + std::string(value);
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
    if (text.find('*') != std::string::npos) {
        Pieces pieces(text);
        while (!pieces.done() && configs.size() < kMaxConfigSlots) configs.push_back(atoiSaturating(pieces.next()));
        if (!pieces.done())
            TC_WARN("puzzle settings: more than %zu slots stored; the rest are dropped", kMaxConfigSlots);
    }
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
