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

bool sameTiles(const std::vector<SavedTile>& a, const std::vector<SavedTile>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].layer != b[i].layer || a[i].type != b[i].type ||
            a[i].kind != b[i].kind)
            return false;
    return true;
}

void checkTile(const SavedTile& t) {
    const float limit = static_cast<float>(LevelStore::kMaxCoordinate);
    if (!(t.layer >= 0 && t.layer <= static_cast<float>(LevelStore::kMaxLayer))) __builtin_trap();
    if (!(t.x >= -limit && t.x <= limit && t.y >= -limit && t.y <= limit)) __builtin_trap();
    if (t.kind < 0 || t.kind >= NodeMahjongTile::kKindCount || (t.type != kTileNormal && t.kind != 0)) __builtin_trap();
}

void checkBoard(const std::string& text) {
    const SavedBoardRead first = decodeSavedBoard(text, 0);
    // Read as the level its header names, so that a whole board is reached whatever the level.
    const int level = first.board.level;
    const SavedBoardRead read = first.hasHeader && level != 0 ? decodeSavedBoard(text, level) : first;
    if (read.hasHeader != first.hasHeader || read.board.coins != first.board.coins ||
        read.board.questCount != first.board.questCount)
        __builtin_trap();
    if (!read.valid) return;
    if (level != 0 && first.valid) __builtin_trap();  // only the board of its own level is taken
    if (read.board.tiles.size() < 2) __builtin_trap();
    for (const SavedTile& t : read.board.tiles) checkTile(t);

    const std::string again = encodeSavedBoard(read.board);
    const SavedBoardRead back = decodeSavedBoard(again, level);
    if (!back.valid || back.board.level != level || back.board.coins != read.board.coins ||
        back.board.questCount != read.board.questCount || !sameTiles(back.board.tiles, read.board.tiles))
        __builtin_trap();
    if (encodeSavedBoard(back.board) != again) __builtin_trap();
}

void checkConfigs(const std::string& text) {
    const std::vector<int> configs = decodeConfigs(text);
    if (configs.size() < static_cast<std::size_t>(kConfigMinimumSlots)) __builtin_trap();
    if (decodeConfigs(encodeConfigs(configs)) != configs) __builtin_trap();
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
