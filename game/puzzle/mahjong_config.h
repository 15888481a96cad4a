#pragma once
// The two stored texts of the tile puzzle: the board of a level in progress ("mahjong_level_data") and
// the puzzle's small settings ("mahjong_config"), with their text forms. Both are read back from the
// settings store, so their readers treat them as outside input.
#include <string>
#include <vector>

// Slots of the settings vector.
enum MahjongConfig : int {
    kConfigMatchTwoGuideDone = 0,
    kConfigLevel16GuideShown = 7,
    kConfigLevel17GuideShown = 8,
};
inline constexpr int kConfigMinimumSlots = 9;

inline constexpr const char* kSavedBoardKey = "mahjong_level_data";
inline constexpr const char* kConfigKey = "mahjong_config";

// One tile of a saved board.
struct SavedTile {
    float x = 0;
    float y = 0;
    float layer = 0;
    int type = 0;  // MahjongTypes
    int kind = 0;  // a booster tile's is written as 0; read back, it is the value's rest
};

// The four header values and the tiles, as the text carries them.
struct SavedBoard {
    int level = 0;
    int coins = 0;       // the level's coins so far
    int questCount = 0;  // the quest's pending count
    std::vector<SavedTile> tiles;
};

// level*n*coins*quest, then per tile layer*int(2x)*int(2y)*(kind + 100 * type), the kind of a tile that
// is not normal written as 0; no separator at the end. The coins and the quest count are written within
// the ranges that decodeSavedBoard takes (a negative count as 0).
std::string encodeSavedBoard(const SavedBoard& board);

struct SavedBoardRead {
    bool hasHeader = false;  // at least 5 pieces: level, coins and quest count were read
    bool valid = false;      // tiles holds the board
    SavedBoard board;
};
// Reads a stored board. The header counts as read once there are 5 pieces, whatever follows; its coins
// and quest count are clamped to what a level can hold. The board is valid when 1 < n <= the largest
// level, the level is currentLevel, there are exactly 4n + 4 pieces and every tile lies within the
// bounds of a level file with a known type (normal kinds 0..41; a booster keeps the value's rest as
// its kind).
SavedBoardRead decodeSavedBoard(const std::string& text, int currentLevel);

// The settings vector: at least two pieces are read (atoi each, at most 64), then padded with zeros to
// 9 slots.
std::vector<int> decodeConfigs(const std::string& text);
std::string encodeConfigs(const std::vector<int>& configs);

