// Every shipped level, read through the level store, keeps the promises the play layer relies on.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/app/game_statics.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"
#include "tests/support/fixture.h"

namespace {

constexpr int kMaxTiles = 144;
// The board model's scale on the smaller design screen; below this a tile is under ~53 px wide.
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kReadableScale = 0.3f;

std::vector<MahjongData> tilesOf(const MahjongLayout& layout) {
    std::vector<MahjongData> all;
    for (const auto& layer : layout) all.insert(all.end(), layer.begin(), layer.end());
    return all;
}

// The board model's extent and scale.
float boardScale(const std::vector<MahjongData>& tiles, int layerCount) {
    float minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    for (const MahjongData& t : tiles) {
        minX = std::min(minX, t.x), maxX = std::max(maxX, t.x);
        minY = std::min(minY, t.y), maxY = std::max(maxY, t.y);
    }
    const int columns = static_cast<int>((maxX - minX) * 2 + 2), rows = static_cast<int>((maxY - minY) * 2 + 2);
    return std::min((kDesignHeight - 220) / rows / 111,
                    std::min((kDesignWidth - 50 - 4.0f * layerCount) / columns / 88, 0.5681818f));
}

// The board model's free rule, read straight from its definition.
bool isLocked(const MahjongData& t, const std::vector<MahjongData>& tiles) {
    bool left = false, right = false;
    for (const MahjongData& u : tiles) {
        if (&u == &t) continue;
        if (u.layer > t.layer && std::fabs(u.x - t.x) <= 0.5f && std::fabs(u.y - t.y) <= 0.5f) return true;
        if (u.layer == t.layer && std::fabs(u.y - t.y) <= 0.5f) {
            if (u.x - t.x == 1.0f) right = true;
            if (u.x - t.x == -1.0f) left = true;
        }
    }
    return left && right;
}

// Sizes of the peel rounds: the tiles free once all earlier rounds are gone.
std::vector<std::size_t> peelRounds(std::vector<MahjongData> rest) {
    std::vector<std::size_t> rounds;
    while (!rest.empty()) {
        std::vector<MahjongData> locked;
        for (const MahjongData& t : rest)
            if (isLocked(t, rest)) locked.push_back(t);
        rounds.push_back(rest.size() - locked.size());
        if (locked.size() == rest.size()) break;  // nothing free: reported by the caller
        rest.swap(locked);
    }
    return rounds;
}

class LevelFilesTest : public tilecore::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGameStatics();
    }
    void TearDown() override {
        resetGameStatics();
        EngineTest::TearDown();
    }
};

TEST_F(LevelFilesTest, EveryLevelIsAStackedLayoutThatFitsTheScreen) {
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(LevelStore::loadLevel(level));
        const MahjongLayout& layout = LevelStore::mahjongDatas;
        const std::vector<MahjongData> tiles = tilesOf(layout);
        ASSERT_GE(tiles.size(), 2u);
        EXPECT_EQ(tiles.size() % 2, 0u);
        EXPECT_LE(tiles.size(), static_cast<std::size_t>(kMaxTiles));
        for (std::size_t l = 0; l < layout.size(); ++l) {
            const auto& layer = layout[l];
            for (std::size_t a = 0; a < layer.size(); ++a) {
                const MahjongData& t = layer[a];
                ASSERT_EQ(t.layer, static_cast<float>(l));
                ASSERT_TRUE(t.x >= 0 && t.y >= 0 && std::floor(2 * t.x) == 2 * t.x && std::floor(2 * t.y) == 2 * t.y)
                    << t.x << "," << t.y << " is not on the half-unit grid";
                for (std::size_t b = a + 1; b < layer.size(); ++b)
                    ASSERT_TRUE(std::fabs(layer[b].x - t.x) >= 1 || std::fabs(layer[b].y - t.y) >= 1)
                        << "tiles at " << t.x << "," << t.y << " and " << layer[b].x << "," << layer[b].y
                        << " overlap on layer " << l;
                if (l > 0) {
                    const auto& below = layout[l - 1];
                    ASSERT_TRUE(std::any_of(below.begin(), below.end(), [&](const MahjongData& u) {
                        return std::fabs(u.x - t.x) <= 0.5f && std::fabs(u.y - t.y) <= 0.5f;
                    })) << "the tile at " << t.x << "," << t.y << " on layer " << l << " rests on nothing";
                }
            }
        }
        EXPECT_GE(boardScale(tiles, static_cast<int>(layout.size())), kReadableScale);
    }
}

// A peel round of odd size would pair its last tile, in the deal at ordering factor 1.0, with a tile
// of the next round, which may lie under it.
TEST_F(LevelFilesTest, EveryPeelRoundHasAnEvenSize) {
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        ASSERT_TRUE(LevelStore::loadLevel(level)) << level;
        const std::vector<MahjongData> tiles = tilesOf(LevelStore::mahjongDatas);
        const std::vector<std::size_t> rounds = peelRounds(tiles);
        std::size_t peeled = 0;
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            EXPECT_EQ(rounds[r] % 2, 0u) << "level " << level << ", round " << r;
            peeled += rounds[r];
        }
        EXPECT_EQ(peeled, tiles.size()) << "level " << level << " does not peel to the end";
    }
}

// From a board a new player clears in seconds to boards of about 144 tiles.
TEST_F(LevelFilesTest, TileCountsGrowWithTheLevel) {
    std::vector<std::size_t> counts;
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        ASSERT_TRUE(LevelStore::loadLevel(level)) << level;
        counts.push_back(tilesOf(LevelStore::mahjongDatas).size());
    }
    EXPECT_LE(counts.front(), 12u);
    constexpr std::size_t kBlock = 80;
    double previous = 0;
    for (std::size_t start = 0; start < counts.size(); start += kBlock) {
        double sum = 0;
        for (std::size_t i = start; i < start + kBlock; ++i) sum += static_cast<double>(counts[i]);
        EXPECT_GE(sum / kBlock, previous) << "levels " << start + 1 << " to " << start + kBlock;
        previous = sum / kBlock;
    }
    EXPECT_GE(previous, 0.9 * kMaxTiles) << "the last levels";
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), static_cast<std::size_t>(kMaxTiles));
}

}  // namespace
