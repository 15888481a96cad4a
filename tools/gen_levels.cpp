// Writes the 1,760 level files: gen_levels OUTPUT_DIR STAMP_FILE.
//
// Every level is a stack of layers of half-unit positions, built from a footprint (rows, bricks, a
// diamond, a turtle, a ring...) and a rule that raises each layer on the one below. Every layout is
// symmetric under a half turn about its centre and has no tile on the centre itself. The free rule is
// unchanged by that half turn, so each set of tiles that become free together is made of pairs of
// mirrored tiles: every peel round has an even size, which the kind deal relies on. The program checks
// this, and the other promises of the level files, on every level before it writes anything.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/puzzle/level_key.h"

namespace {

// Positions are handled in half units: a tile is 2 wide and 2 high.
struct Pos {
    int x, y;
};

constexpr int kGrid = 64;  // half units; footprints start at kMargin so every rule stays inside
constexpr int kMargin = 4;
constexpr int kMaxWidth = 11;   // tiles, so the board stays readable on the 720-wide design screen
constexpr int kMaxHeight = 14;
constexpr int kMaxTiles = 144;
constexpr uint32_t kSeed = 0x7C0FFEE1u;

// The board model's scale, on the smaller of the two design screens.
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kMinScale = 0.3f;

struct Layer {
    std::vector<Pos> tiles;
    std::array<uint64_t, kGrid> rows{};  // bit x of rows[y]: a tile at (x, y)

    bool has(int x, int y) const { return x >= 0 && y >= 0 && x < kGrid && y < kGrid && ((rows[y] >> x) & 1u); }
    void add(Pos p) {
        if (p.x < 0 || p.y < 0 || p.x >= kGrid || p.y >= kGrid || has(p.x, p.y)) return;
        tiles.push_back(p);
        rows[p.y] |= uint64_t{1} << p.x;
    }
};
using Stack = std::vector<Layer>;

class Rng {
public:
    explicit Rng(uint32_t seed) : gen_(seed) {}
    // Plain modulo keeps the draws the same on every standard library (distributions are not).
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(gen_() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 gen_;
};

enum class Footprint { Rows, Bricks, Diamond, Oval, Cross, Ring, Turtle, Stripes, Notched, Diagonal, Twins, Hourglass };
constexpr int kFootprints = 12;
// How a layer rises on the one below; Alternate takes Pyramid and Erode by turns.
enum class Rise { Erode, Pyramid, RowBridge, Columns, Towers, Alternate };
constexpr int kRises = 6;

bool inFootprint(Footprint f, int i, int j, int w, int h) {
    const double ci = (w - 1) / 2.0, cj = (h - 1) / 2.0;
    const double u = (i - ci) / (w / 2.0), v = (j - cj) / (h / 2.0);  // about -1..1
    switch (f) {
        case Footprint::Rows:
        case Footprint::Bricks: return true;
        case Footprint::Turtle: return std::fabs(u) + std::fabs(v) <= 1.55;  // rounded corners
        case Footprint::Diamond: return std::fabs(u) + std::fabs(v) <= 1.05;
        case Footprint::Oval: return u * u + v * v <= 1.1;
        case Footprint::Cross: return std::fabs(u) <= 0.4 || std::fabs(v) <= 0.35;
        case Footprint::Ring: {
            const int t = (w >= 7 && h >= 7) ? 2 : 1;
            return i < t || j < t || i >= w - t || j >= h - t;
        }
        case Footprint::Stripes: return i % 2 == 0;
        case Footprint::Notched: return !((u > 0.3 && v < -0.3) || (u < -0.3 && v > 0.3));
        case Footprint::Diagonal: return std::fabs(u - v) <= 0.8;
        case Footprint::Twins: return (u < 0.1 && v < 0.45) || (u > -0.1 && v > -0.45);
        case Footprint::Hourglass: return std::fabs(u) <= 0.35 + 0.7 * std::fabs(v);
    }
    return false;
}

Layer footprint(Footprint f, int w, int h) {
    Layer layer;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (inFootprint(f, i, j, w, h))
                layer.add({kMargin + 2 * i + ((f == Footprint::Bricks && j % 2 == 1) ? 1 : 0), kMargin + 2 * j});
    if (f == Footprint::Turtle) {
        // Head and tail on the long axis.
        layer.add({kMargin + 2 * ((w - 1) / 2), kMargin - 2});
        layer.add({kMargin + 2 * (w - 1 - (w - 1) / 2), kMargin + 2 * h});
    }
    return layer;
}

// The next layer up, from the one below.
Layer rise(Rise r, const Layer& below) {
    Layer up;
    for (const Pos& p : below.tiles) {
        const bool right = below.has(p.x + 2, p.y), left = below.has(p.x - 2, p.y);
        const bool down = below.has(p.x, p.y + 2), upper = below.has(p.x, p.y - 2);
        switch (r) {
            case Rise::Erode:
                if (left && right && down && upper) up.add(p);
                break;
            case Rise::Pyramid:  // on the centre of every full 2x2 block
                if (right && down && below.has(p.x + 2, p.y + 2)) up.add({p.x + 1, p.y + 1});
                break;
            case Rise::RowBridge:  // across every pair of side neighbours
                if (right) up.add({p.x + 1, p.y});
                break;
            case Rise::Columns:
                if (down && upper) up.add(p);
                break;
            case Rise::Towers:
                if (left && right) up.add(p);
                break;
            case Rise::Alternate: break;  // the caller picks the rule for each layer
        }
    }
    return up;
}

struct Shape {
    Footprint footprint;
    Rise rise;
    int maxLayers;
};

// Half turn about the centre of the footprint: (x, y) -> (sx - x, sy - y).
struct Turn {
    int sx, sy;
    Pos of(Pos p) const { return {sx - p.x, sy - p.y}; }
    bool isCentre(Pos p) const { return 2 * p.x == sx && 2 * p.y == sy; }
};

bool covered(const Stack& stack, std::size_t layer, Pos p) {
    for (std::size_t l = layer + 1; l < stack.size(); ++l)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (stack[l].has(p.x + dx, p.y + dy)) return true;
    return false;
}

bool supported(const Layer& below, Pos p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (below.has(p.x + dx, p.y + dy)) return true;
    return false;
}

// Keeps a layer's tiles that have their half-turn partner, are not the centre and rest on the layer
// below: all three keep the stack symmetric.
Layer settle(const Layer& raw, const Layer* below, const Turn& turn) {
    Layer out;
    for (const Pos& p : raw.tiles) {
        const Pos q = turn.of(p);
        if (turn.isCentre(p) || !raw.has(q.x, q.y)) continue;
        if (below && !(supported(*below, p) && supported(*below, q))) continue;
        out.add(p);
    }
    return out;
}

Turn turnOf(const Layer& base) {
    int minX = kGrid, maxX = -1, minY = kGrid, maxY = -1;
    for (const Pos& p : base.tiles) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX + maxX, minY + maxY};
}

// The bottom layer alone: cheap, so sizes are sifted on it before the whole stack is raised.
Layer baseLayer(Footprint f, int w, int h) {
    const Layer raw = footprint(f, w, h);
    return settle(raw, nullptr, turnOf(raw));
}

// Raises layers on base until the shape's layer limit, an empty layer, or more than limit tiles.
Stack raise(const Shape& shape, Layer base, int limit) {
    Stack stack;
    if (base.tiles.empty()) return stack;
    const Turn turn = turnOf(base);
    int count = static_cast<int>(base.tiles.size());
    stack.push_back(std::move(base));
    while (static_cast<int>(stack.size()) < shape.maxLayers && count <= limit) {
        Rise r = shape.rise;
        if (r == Rise::Alternate) r = stack.size() % 2 == 1 ? Rise::Pyramid : Rise::Erode;
        Layer next = settle(rise(r, stack.back()), &stack.back(), turn);
        if (next.tiles.size() < 2) break;
        count += static_cast<int>(next.tiles.size());
        stack.push_back(std::move(next));
    }
    return stack;
}

int countTiles(const Stack& stack) {
    int n = 0;
    for (const Layer& l : stack) n += static_cast<int>(l.tiles.size());
    return n;
}

float boardScale(const Stack& stack) {
    int minX = kGrid, maxX = -1, minY = kGrid, maxY = -1;
    for (const Layer& l : stack)
        for (const Pos& p : l.tiles) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    // columns = (maxX - minX) * 2 + 2 in tile units, which is the half-unit span + 2.
    const int columns = maxX - minX + 2, rows = maxY - minY + 2;
    const float byHeight = (kDesignHeight - 220.0f) / static_cast<float>(rows) / 111.0f;
    const float byWidth = (kDesignWidth - 50.0f - 4.0f * static_cast<float>(stack.size())) / static_cast<float>(columns) / 88.0f;
    return std::min(byHeight, std::min(byWidth, 0.5681818f));
}

// Takes away mirrored pairs of uncovered tiles, mostly from the top, until target tiles are left.
void trim(Stack& stack, int target, bool fromBase, Rng& rng, const Turn& turn) {
    while (countTiles(stack) > target) {
        std::vector<std::pair<std::size_t, Pos>> candidates;
        std::size_t top = 0;
        for (std::size_t l = (fromBase ? 0 : 1); l < stack.size(); ++l)
            for (const Pos& p : stack[l].tiles)
                if (!covered(stack, l, p)) {
                    candidates.push_back({l, p});
                    top = std::max(top, l);
                }
        if (candidates.empty()) return;
        if (rng.chance(75)) {
            std::vector<std::pair<std::size_t, Pos>> highest;
            for (const auto& c : candidates)
                if (c.first == top) highest.push_back(c);
            candidates.swap(highest);
        }
        const auto [layer, p] = candidates[static_cast<std::size_t>(rng.below(static_cast<int>(candidates.size())))];
        const Pos q = turn.of(p);
        Layer kept;
        for (const Pos& t : stack[layer].tiles)
            if (!((t.x == p.x && t.y == p.y) || (t.x == q.x && t.y == q.y))) kept.add(t);
        stack[layer] = std::move(kept);
        while (!stack.empty() && stack.back().tiles.empty()) stack.pop_back();
    }
}

// Tile count: a handful at level 1, rising quickly over the first few hundred levels towards 144.
// From level 21 on a fixed ten-level rhythm of lighter boards gives some rest; since it repeats, any
// run of ten levels holds no fewer tiles than the run before it.
int targetTiles(int level) {
    static constexpr double kRhythm[10] = {1.0, 0.94, 0.97, 0.88, 1.0, 0.92, 0.96, 0.86, 0.98, 0.9};
    const double base = kMaxTiles - (kMaxTiles - 8) * std::exp(-(level - 1) / 150.0);
    const double give = level <= 20 ? 1.0 : kRhythm[(level - 1) % 10];
    const int n = static_cast<int>(std::lround(base * give / 2.0)) * 2;
    return std::clamp(n, 8, kMaxTiles);
}

int maxLayersFor(int level) {
    if (level <= 2) return 1;
    if (level <= 9) return 2;
    if (level <= 29) return 3;
    if (level <= 99) return 4;
    if (level <= 299) return 5;
    return 6;
}

Stack makeLevel(int level) {
    Rng rng(kSeed ^ (static_cast<uint32_t>(level) * 2654435761u));
    const int target = targetTiles(level);
    const int layers = maxLayersFor(level);
    for (int attempt = 0; attempt < 60; ++attempt) {
        Shape shape{};
        if (level <= 5 || attempt >= 50) {
            shape = {rng.chance(70) ? Footprint::Rows : Footprint::Bricks, Rise::Pyramid, layers};
        } else {
            shape = {static_cast<Footprint>(rng.below(kFootprints)), static_cast<Rise>(rng.below(kRises)), layers};
        }
        // Late attempts may also take pairs from the bottom layer.
        const bool fromBase = attempt >= 40;
        const int limit = 2 * target + 8;  // beyond this the trim would cut the shape away
        struct Size {
            int w, h, base;
        };
        // Two fitting sizes, tried in a random order.
        std::vector<Size> order, sizes;
        for (int w = 2; w <= kMaxWidth; ++w)
            for (int h = 2; h <= kMaxHeight; ++h) order.push_back({w, h, 0});
        for (std::size_t k = 0; k + 1 < order.size(); ++k)
            std::swap(order[k], order[k + static_cast<std::size_t>(rng.below(static_cast<int>(order.size() - k)))]);
        for (const Size& size : order) {
            if (size.w * size.h * shape.maxLayers < target) continue;
            Layer base = baseLayer(shape.footprint, size.w, size.h);
            const int n = static_cast<int>(base.tiles.size());
            if (n < 2 || (!fromBase && n > target) || n > limit || n * shape.maxLayers < target) continue;
            const Stack s = raise(shape, std::move(base), limit);
            const int all = countTiles(s);
            if (all < target || all > limit || boardScale(s) < kMinScale) continue;
            sizes.push_back({size.w, size.h, n});
            if (sizes.size() == 2) break;
        }
        if (sizes.empty()) continue;
        // Later levels take the smallest footprint found, which stacks highest.
        Size pick = sizes[static_cast<std::size_t>(rng.below(static_cast<int>(sizes.size())))];
        if (level > 60)
            for (const Size& size : sizes)
                if (size.base < pick.base) pick = size;
        Layer base = baseLayer(shape.footprint, pick.w, pick.h);
        const Turn turn = turnOf(base);
        Stack stack = raise(shape, std::move(base), limit);
        trim(stack, target, fromBase, rng, turn);
        if (countTiles(stack) == target) return stack;
    }
    return {};
}

// The promises of the level files; an empty text when they hold.
std::string check(const Stack& stack) {
    // Tile numbers by layer and half-unit cell, -1 where there is none.
    const std::size_t layers = stack.size();
    std::vector<int> at(layers * kGrid * kGrid, -1);
    auto tileAt = [&](std::size_t l, int x, int y) {
        return x < 0 || y < 0 || x >= kGrid || y >= kGrid ? -1 : at[(l * kGrid + static_cast<std::size_t>(y)) * kGrid + static_cast<std::size_t>(x)];
    };
    std::vector<std::pair<std::size_t, Pos>> tiles;
    for (std::size_t l = 0; l < layers; ++l) {
        if (stack[l].tiles.empty()) return "empty layer " + std::to_string(l);
        for (const Pos& p : stack[l].tiles) {
            if (l > 0 && !supported(stack[l - 1], p)) return "a tile floats";
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (tileAt(l, p.x + dx, p.y + dy) >= 0) return "two tiles of one layer overlap";
            at[(l * kGrid + static_cast<std::size_t>(p.y)) * kGrid + static_cast<std::size_t>(p.x)] = static_cast<int>(tiles.size());
            tiles.push_back({l, p});
        }
    }
    const std::size_t n = tiles.size();
    if (n % 2 != 0 || n > static_cast<std::size_t>(kMaxTiles)) return "bad tile count";
    if (boardScale(stack) < kMinScale) return "board too large for the screen";
    // Peel rounds by the board model's free rule (in half units: covered within 1 by a higher tile,
    // or closed on both sides by same-layer tiles exactly 2 away within 1 up or down).
    std::vector<std::vector<int>> above(n), lefts(n), rights(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto [l, p] = tiles[i];
        for (int dy = -1; dy <= 1; ++dy) {
            for (std::size_t u = l + 1; u < layers; ++u)
                for (int dx = -1; dx <= 1; ++dx)
                    if (int k = tileAt(u, p.x + dx, p.y + dy); k >= 0) above[i].push_back(k);
            if (int k = tileAt(l, p.x - 2, p.y + dy); k >= 0) lefts[i].push_back(k);
            if (int k = tileAt(l, p.x + 2, p.y + dy); k >= 0) rights[i].push_back(k);
        }
    }
    std::vector<char> gone(n, 0);
    auto allGone = [&](const std::vector<int>& list) {
        for (int k : list)
            if (!gone[static_cast<std::size_t>(k)]) return false;
        return true;
    };
    for (std::size_t left = n; left > 0;) {
        std::vector<std::size_t> round;
        for (std::size_t i = 0; i < n; ++i)
            if (!gone[i] && allGone(above[i]) && (allGone(lefts[i]) || allGone(rights[i]))) round.push_back(i);
        if (round.empty() || round.size() % 2 != 0) return "a peel round of odd size";
        for (std::size_t i : round) gone[i] = 1;
        left -= round.size();
    }
    return {};
}

std::string coordinate(int halfUnits) {
    return std::to_string(halfUnits / 2) + (halfUnits % 2 != 0 ? ".5" : "");
}

// Positions from (0, 0), each layer in reading order.
std::vector<std::vector<Pos>> normalized(const Stack& stack) {
    int minX = kGrid, minY = kGrid;
    for (const Layer& l : stack)
        for (const Pos& p : l.tiles) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    std::vector<std::vector<Pos>> out;
    for (const Layer& l : stack) {
        std::vector<Pos> tiles;
        for (const Pos& p : l.tiles) tiles.push_back({p.x - minX, p.y - minY});
        std::sort(tiles.begin(), tiles.end(), [](Pos a, Pos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        out.push_back(std::move(tiles));
    }
    return out;
}

std::string jsonForm(int level, const std::vector<std::vector<Pos>>& layers) {
    std::string s = "{\"level\":" + std::to_string(level) + ",\"layers\":[";
    for (std::size_t l = 0; l < layers.size(); ++l) {
        s += (l ? ",{\"index\":" : "{\"index\":") + std::to_string(l) + ",\"stones\":[";
        for (std::size_t k = 0; k < layers[l].size(); ++k)
            s += (k ? ",{\"x\":\"" : "{\"x\":\"") + coordinate(layers[l][k].x) + "\",\"y\":\"" +
                 coordinate(layers[l][k].y) + "\"}";
        s += "]}";
    }
    return s + "]}";
}

// level * n * layer count * 0, then layer * x * y * 0 per tile.
std::string textForm(int level, const std::vector<std::vector<Pos>>& layers) {
    std::size_t n = 0;
    for (const auto& l : layers) n += l.size();
    std::string s = std::to_string(level);
    s.append("*").append(std::to_string(n)).append("*").append(std::to_string(layers.size())).append("*0");
    for (std::size_t l = 0; l < layers.size(); ++l)
        for (const Pos& p : layers[l])
            s.append("*").append(std::to_string(l)).append("*").append(coordinate(p.x)).append("*").append(coordinate(p.y)).append("*0");
    return s;
}

bool writeFile(const std::filesystem::path& path, std::string bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_levels OUTPUT_DIR STAMP_FILE\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<std::vector<std::vector<Pos>>> levels;
    int largest = 0;
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        const Stack stack = makeLevel(level);
        const std::string problem = stack.empty() ? "no layout found" : check(stack);
        if (!problem.empty()) {
            std::fprintf(stderr, "gen_levels: level %d: %s\n", level, problem.c_str());
            return 1;
        }
        largest = std::max(largest, countTiles(stack));
        levels.push_back(normalized(stack));
    }
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        const auto& layers = levels[static_cast<std::size_t>(level - kFirstLevel)];
        const bool json = level <= kLastJsonLevel;
        std::string bytes = json ? jsonForm(level, layers) : textForm(level, layers);
        scrambleLevelBytes(bytes);
        const std::string name = json ? jsonLevelFile(level) : textLevelFile(level);
        if (!writeFile(dir / name, std::move(bytes))) {
            std::fprintf(stderr, "gen_levels: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    if (!writeFile(argv[2], "levels " + std::to_string(kLastLevel) + "\n")) {
        std::fprintf(stderr, "gen_levels: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("gen_levels: %d levels, up to %d tiles\n", kLastLevel, largest);
    return 0;
}
