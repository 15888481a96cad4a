// Loading the largest shipped levels (read, unscramble, parse) against the least work of their form:
// for JSON a bare cJSON parse of the text, for the "*" form a split into views and strtod of each field.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"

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

// The references. JSON: cJSON's parse of the text and the release of its tree. Text: the split on '*'
// into views and strtod of every field, the least a reader of that form does.
void bareCjson(const std::string& text) {
    cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
    benchmark::DoNotOptimize(root);
    cJSON_Delete(root);
}

void bareSplit(const std::string& text) {
    static std::vector<std::string_view> fields;
    fields.clear();
    std::size_t start = 0;
    for (std::size_t star; (star = text.find('*', start)) != std::string::npos; start = star + 1)
        fields.emplace_back(text.data() + start, star - start);
    fields.emplace_back(text.data() + start, text.size() - start);
    double sum = 0;
    // The text ends in a NUL and '*' ends a number, so each field is read where it lies.
    for (std::string_view f : fields) sum += std::strtod(f.data(), nullptr);
    benchmark::DoNotOptimize(sum);
}

bool ourJsonParse(const std::string& text) {
    static MahjongLayout layout;
    static std::string error;
    return LevelStore::parseJsonLayout(text, layout, error);
}

bool ourTextParse(const std::string& text) {
    static MahjongLayout layout;
    static std::string error;
    return LevelStore::parseTextLayout(text, layout, error);
}

void BM_LevelJsonBareCjson(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) bareCjson(l.jsonText);
    label(state, l.jsonLevel, l.jsonTiles, l.jsonText.size());
}

void BM_LevelJsonParse(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) benchmark::DoNotOptimize(ourJsonParse(l.jsonText));
    label(state, l.jsonLevel, l.jsonTiles, l.jsonText.size());
}

// Read, unscramble and parse, as the game loads a level.
void BM_LevelJsonLoad(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) benchmark::DoNotOptimize(LevelStore::loadJsonLevel(l.jsonLevel));
    label(state, l.jsonLevel, l.jsonTiles, l.jsonText.size());
}

void BM_LevelTextBareSplit(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) bareSplit(l.textText);
    label(state, l.textLevel, l.textTiles, l.textText.size());
}

void BM_LevelTextParse(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) benchmark::DoNotOptimize(ourTextParse(l.textText));
    label(state, l.textLevel, l.textTiles, l.textText.size());
}

void BM_LevelTextLoad(benchmark::State& state) {
    const Largest& l = largest();
    for (auto _ : state) benchmark::DoNotOptimize(LevelStore::loadTextLevel(l.textLevel));
    label(state, l.textLevel, l.textTiles, l.textText.size());
}

// The three in turn, each timed on its own within every iteration, so that the ratios come from the
// same run under the same conditions. Counters: the medians in microseconds, and parse and load over
// the reference.
template <class Reference, class Parse, class Load>
void sideBySide(benchmark::State& state, Reference reference, Parse parse, Load load) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times[3];
    auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        times[0].push_back(timed(reference));
        times[1].push_back(timed(parse));
        times[2].push_back(timed(load));
    }
    double median[3];
    for (int i = 0; i < 3; ++i) {
        std::vector<double>& t = times[i];
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        median[i] = t.empty() ? 0 : t[t.size() / 2];
    }
    state.counters["reference_us"] = median[0];
    state.counters["parse_us"] = median[1];
    state.counters["load_us"] = median[2];
    state.counters["parse_x"] = median[0] > 0 ? median[1] / median[0] : 0;
    state.counters["load_x"] = median[0] > 0 ? median[2] / median[0] : 0;
}

void BM_LevelJsonSideBySide(benchmark::State& state) {
    const Largest& l = largest();
    sideBySide(
        state, [&] { bareCjson(l.jsonText); }, [&] { benchmark::DoNotOptimize(ourJsonParse(l.jsonText)); },
        [&] { benchmark::DoNotOptimize(LevelStore::loadJsonLevel(l.jsonLevel)); });
    state.SetLabel("level " + std::to_string(l.jsonLevel) + ", reference: bare cJSON parse");
}

void BM_LevelTextSideBySide(benchmark::State& state) {
    const Largest& l = largest();
    sideBySide(
        state, [&] { bareSplit(l.textText); }, [&] { benchmark::DoNotOptimize(ourTextParse(l.textText)); },
        [&] { benchmark::DoNotOptimize(LevelStore::loadTextLevel(l.textLevel)); });
    state.SetLabel("level " + std::to_string(l.textLevel) + ", reference: split into views + strtod");
}

BENCHMARK(BM_LevelJsonBareCjson);
BENCHMARK(BM_LevelJsonParse);
BENCHMARK(BM_LevelJsonLoad);
BENCHMARK(BM_LevelJsonSideBySide);
BENCHMARK(BM_LevelTextBareSplit);
BENCHMARK(BM_LevelTextParse);
BENCHMARK(BM_LevelTextLoad);
BENCHMARK(BM_LevelTextSideBySide);

}  // namespace
