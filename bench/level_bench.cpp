// Loading the largest shipped levels (read, unscramble, parse) against the bare parse of their text.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <optional>
#include <string>

#include "engine/files.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"
#include "game/services/utility_helpers.h"

namespace {

struct Largest {
    int jsonLevel = 0;  // the largest of the JSON levels
    int textLevel = 0;  // the largest of all levels (stored as text)
    std::string jsonText, textText;  // their unscrambled files
    int jsonTiles = 0, textTiles = 0;
};

int tilesOf(const MahjongLayout& layout) {
    int n = 0;
    for (const auto& layer : layout) n += static_cast<int>(layer.size());
    return n;
}

const Largest& largest() {
    static const Largest found = [] {
        engine::Files::instance().setDefaultSearchPaths({TILECORE_ASSET_DIR});
        Largest l;
        for (int level = kFirstLevel; level <= kLastLevel; ++level) {
            if (!LevelStore::loadLevel(level)) continue;
            const int n = tilesOf(LevelStore::mahjongDatas);
            if (level <= kLastJsonLevel && n > l.jsonTiles) l.jsonLevel = level, l.jsonTiles = n;
            if (level > kLastJsonLevel && n > l.textTiles) l.textLevel = level, l.textTiles = n;
        }
        auto plain = [](const std::string& name) {
            std::string bytes = engine::Files::instance().readAll(name).value_or("");
            scrambleLevelBytes(bytes);
            return bytes;
        };
        l.jsonText = plain(jsonLevelFile(l.jsonLevel));
        l.textText = plain(textLevelFile(l.textLevel));
        return l;
    }();
    return found;
}

void label(benchmark::State& state, int level, int tiles, std::size_t bytes) {
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(tiles) + " tiles, " +
                   std::to_string(bytes) + " bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_LevelJsonLoad(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) benchmark::DoNotOptimize(LevelStore::loadJsonLevel(l.jsonLevel));
    label(state, l.jsonLevel, l.jsonTiles, l.jsonText.size());
}

void BM_LevelJsonParse(benchmark::State& state) {
    const Largest& l = largest();
    MahjongLayout layout;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(LevelStore::parseJsonLayout(l.jsonText, layout, error));
    label(state, l.jsonLevel, l.jsonTiles, l.jsonText.size());
}

void BM_LevelJsonBareCjson(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) {
        cJSON* root = cJSON_ParseWithLength(l.jsonText.data(), l.jsonText.size());
        benchmark::DoNotOptimize(root);
        cJSON_Delete(root);
    }
    label(state, l.jsonLevel, l.jsonTiles, l.jsonText.size());
}

void BM_LevelTextLoad(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) benchmark::DoNotOptimize(LevelStore::loadTextLevel(l.textLevel));
    label(state, l.textLevel, l.textTiles, l.textText.size());
}

void BM_LevelTextParse(benchmark::State& state) {
    const Largest& l = largest();
    MahjongLayout layout;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(LevelStore::parseTextLayout(l.textText, layout, error));
    label(state, l.textLevel, l.textTiles, l.textText.size());
}

// The text form's counterpart of the bare JSON parse: the split alone.
void BM_LevelTextBareSplit(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) benchmark::DoNotOptimize(splitString(l.textText, "*", false));
    label(state, l.textLevel, l.textTiles, l.textText.size());
}

BENCHMARK(BM_LevelJsonLoad);
BENCHMARK(BM_LevelJsonParse);
BENCHMARK(BM_LevelJsonBareCjson);
BENCHMARK(BM_LevelTextLoad);
BENCHMARK(BM_LevelTextParse);
BENCHMARK(BM_LevelTextBareSplit);

}  // namespace
