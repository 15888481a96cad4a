#pragma once
// The current level and the layouts of the level files. All static: one copy per process.
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/mahjong_data.h"
#include "game/services/current_level.h"

// A level layout: list position = layer number, each layer in file order.
using MahjongLayout = std::vector<std::vector<MahjongData>>;

class LevelStore {
public:
    // Level files are outside input: anything past these bounds rejects the file.
    static constexpr int kMaxLayer = 63;
    static constexpr int kMaxTiles = 1024;
    static constexpr float kMaxCoordinate = 256.0f;

    // The stored "game_stage" clamped to 1..1760 (nothing is written back).
    static int currentLevel();
    // Writes "game_stage" as given, unclamped.
    static void setCurrentLevel(int level);

    // Each load sets starScores and, when the file reads and parses, replaces mahjongDatas. A file
    // that is missing or malformed is logged as an error naming it, leaves mahjongDatas as it was and
    // returns false.
    static bool loadJsonLevel(int level);
    static bool loadTextLevel(int level);
    // The form the level is stored in: JSON up to level 80, text above; false outside 1..1760.
    static bool loadLevel(int level);

    // Parsers of unscrambled file text. On success out is replaced; on failure out is untouched and
    // error says why (quoting fields of the file escaped). A position must be a whole number of half
    // units as written: 6.75 is refused, naming the tile.
    static bool parseJsonLayout(std::string_view text, MahjongLayout& out, std::string& error);
    static bool parseTextLayout(std::string_view text, MahjongLayout& out, std::string& error);

    static void reset();

    static inline MahjongLayout mahjongDatas;
    static inline std::vector<int>& starScores = currentLevelStarScores;
};
