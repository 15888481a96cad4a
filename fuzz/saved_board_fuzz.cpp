// Feeds raw bytes to the readers of the puzzle's two stored texts (the board of a level in progress and
// the puzzle's settings), then writes what they read back and reads it again: a board or a settings list
// that was read must come back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/mahjong_config.h"
#include "game/puzzle/mahjong_tile.h"

namespace {

// The text keeps a normal tile's kind; a booster tile is written with kind 0, so its kind read back
// from a text of another writer need not survive.
bool sameTiles(const std::vector<SavedTile>& a, const std::vector<SavedTile>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].layer != b[i].layer || a[i].type != b[i].type ||
            (a[i].type == kTileNormal && a[i].kind != b[i].kind))
            return false;
    return true;
}

void checkTile(const SavedTile& t) {
    const float limit = static_cast<float>(LevelStore::kMaxCoordinate);
    FUZZ_TRAP_IF(!(t.layer >= 0 && t.layer <= static_cast<float>(LevelStore::kMaxLayer)));
    FUZZ_TRAP_IF(!(t.x >= -limit && t.x <= limit && t.y >= -limit && t.y <= limit));
    FUZZ_TRAP_IF(t.type != kTileNormal && t.type != kTileHint && t.type != kTileRocket && t.type != kTileBucket);
    // A normal tile has one of the kinds; a booster keeps what the stored value gave it.
    FUZZ_TRAP_IF(t.kind < 0 || t.kind >= (t.type == kTileNormal ? NodeMahjongTile::kKindCount : 100));
}

void checkBoard(const std::string& text) {
    const SavedBoardRead first = decodeSavedBoard(text, 0);
    // Read as the level its header names, so that a whole board is reached whatever the level.
    const int level = first.board.level;
    const SavedBoardRead read = first.hasHeader && level != 0 ? decodeSavedBoard(text, level) : first;
    FUZZ_TRAP_IF(read.hasHeader != first.hasHeader || read.board.coins != first.board.coins ||
                 read.board.questCount != first.board.questCount);
    // Counts read from the store are never negative.
    FUZZ_TRAP_IF(read.board.coins < 0 || read.board.questCount < 0);
    if (!read.valid) return;
    FUZZ_TRAP_IF(level != 0 && first.valid);  // only the board of its own level is taken
    FUZZ_TRAP_IF(read.board.tiles.size() < 2);
    for (const SavedTile& t : read.board.tiles) checkTile(t);

    const std::string again = encodeSavedBoard(read.board);
    const SavedBoardRead back = decodeSavedBoard(again, level);
    FUZZ_TRAP_IF(!back.valid || back.board.level != level || back.board.coins != read.board.coins ||
                 back.board.questCount != read.board.questCount);
    FUZZ_TRAP_IF(!sameTiles(back.board.tiles, read.board.tiles));
    FUZZ_TRAP_IF(encodeSavedBoard(back.board) != again);
}

void checkConfigs(const std::string& text) {
    const std::vector<int> configs = decodeConfigs(text);
    FUZZ_TRAP_IF(configs.size() < static_cast<std::size_t>(kConfigMinimumSlots));
    FUZZ_TRAP_IF(decodeConfigs(encodeConfigs(configs)) != configs);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("saved_board");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkBoard(text);
    checkConfigs(text);
    fuzzing::finishRun();
    return 0;
}
