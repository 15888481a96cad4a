#include "game/puzzle/board_index.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kPlainGroups = 36;  // kinds 0..33, then the two groups of four
// Cell coordinates are clamped here; tiles beyond it are compared exactly all the same.
constexpr double kCellLimit = 1099511627776.0;  // 2^40
constexpr int64_t kNoNumberCell = (int64_t{1} << 41);

// The half-unit cell of a coordinate, and whether the coordinate lies on the half-unit grid.
int64_t cellOf(float v, bool& onGrid) {
    const double twice = 2.0 * static_cast<double>(v);
    if (std::isnan(twice)) {
        onGrid = false;
        return kNoNumberCell;
    }
    const double f = std::floor(std::clamp(twice, -kCellLimit, kCellLimit));
    if (f != twice) onGrid = false;
    return static_cast<int64_t>(f);
}

// Fibonacci hashing: the high bits of the product spread neighbouring cells over the table.
std::size_t cellHash(int64_t cx, int64_t cy, std::size_t capacity) {
    const uint64_t h = (static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(cy) + 0x632BE59BD9B4E019ull);
    const uint64_t mixed = h * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(mixed >> (64 - __builtin_ctzll(capacity)));
}

int countTrailing(uint64_t w) { return __builtin_ctzll(w); }

}  // namespace

bool BoardIndex::kindsMatch(int a, int b) {
    auto in = [](int k, int first, int last) { return k >= first && k <= last; };
    return a == b || (in(a, 34, 37) && in(b, 34, 37)) || (in(a, 38, 41) && in(b, 38, 41));
}

void BoardIndex::clear() { *this = BoardIndex(); }

void BoardIndex::reserve(std::size_t tiles) {
    slots_.reserve(tiles);
    freeBits_.reserve((tiles + 63) / 64);
}

int BoardIndex::groupOf(int kind, bool normal) {
    if (!normal) return -1;
    int group = 0;
    if (kind >= 0 && kind <= 33)
        group = kind;
    else if (kind >= 34 && kind <= 37)
        group = 34;
    else if (kind >= 38 && kind <= 41)
        group = 35;
    else {
        auto it = std::find(extraKinds_.begin(), extraKinds_.end(), kind);
        if (it == extraKinds_.end()) {
            extraKinds_.push_back(kind);
            it = extraKinds_.end() - 1;
        }
        group = kPlainGroups + static_cast<int>(it - extraKinds_.begin());
    }
    if (groupFree_.size() <= static_cast<std::size_t>(group))
        groupFree_.resize(std::max<std::size_t>(kPlainGroups, static_cast<std::size_t>(group) + 1), 0);
    return group;
}

int BoardIndex::findCell(int64_t cx, int64_t cy) const {
    if (dense_) {
        const auto x = static_cast<uint64_t>(cx - gridX0_), y = static_cast<uint64_t>(cy - gridY0_);
        if (x >= gridWidth_ || y >= gridHeight_) return -1;
        return grid_[static_cast<std::size_t>(y * gridWidth_ + x)];
    }
    if (cells_.empty()) return -1;
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = cellHash(cx, cy, cells_.size());; i = (i + 1) & mask) {
        const Cell& c = cells_[i];
        if (c.head < 0) return -1;
        if (c.cx == cx && c.cy == cy) return c.head;
    }
}

void BoardIndex::rehash(std::size_t capacity) {
    std::vector<Cell> old;
    old.swap(cells_);
    cells_.assign(capacity, Cell{});
    const std::size_t mask = capacity - 1;
    for (const Cell& c : old) {
        if (c.head < 0) continue;
        std::size_t i = cellHash(c.cx, c.cy, capacity);
        while (cells_[i].head >= 0) i = (i + 1) & mask;
        cells_[i] = c;
    }
}

void BoardIndex::linkIntoCell(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (dense_) {
        int& head = grid_[static_cast<std::size_t>((s.cy - gridY0_) * static_cast<int64_t>(gridWidth_) + (s.cx - gridX0_))];
        s.next = head;
        head = slot;
        return;
    }
    if ((usedCells_ + 1) * 2 > cells_.size()) rehash(cells_.empty() ? 16 : cells_.size() * 2);
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = cellHash(s.cx, s.cy, cells_.size());; i = (i + 1) & mask) {
        Cell& c = cells_[i];
        if (c.head < 0) {
            c = {s.cx, s.cy, slot};
            s.next = -1;
            ++usedCells_;
            return;
        }
        if (c.cx == s.cx && c.cy == s.cy) {
            s.next = c.head;
            c.head = slot;
            return;
        }
    }
}

// A compact board keeps its cells in a grid over its box (with room to grow); a board spread far
// apart keeps them in the hash. Either way only live tiles are linked again.
void BoardIndex::replaceCells() {
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    for (const Slot& s : slots_) {
        if (!s.alive) continue;
        minX = std::min(minX, s.cx);
        maxX = std::max(maxX, s.cx);
        minY = std::min(minY, s.cy);
        maxY = std::max(maxY, s.cy);
    }
    const int64_t spanX = maxX - minX + 1, spanY = maxY - minY + 1;
    const int64_t marginX = std::max<int64_t>(4, spanX / 4), marginY = std::max<int64_t>(4, spanY / 4);
    const double area = static_cast<double>(spanX + 2 * marginX) * static_cast<double>(spanY + 2 * marginY);
    const double denseLimit = std::max(16384.0, 64.0 * static_cast<double>(alive_));
    grid_.clear();
    cells_.clear();
    usedCells_ = 0;
    dense_ = area <= denseLimit;
    if (dense_) {
        gridX0_ = minX - marginX;
        gridY0_ = minY - marginY;
        gridWidth_ = static_cast<uint64_t>(spanX + 2 * marginX);
        gridHeight_ = static_cast<uint64_t>(spanY + 2 * marginY);
        grid_.assign(static_cast<std::size_t>(gridWidth_ * gridHeight_), -1);
    } else {
        std::size_t capacity = 16;
        while (capacity < 2 * static_cast<std::size_t>(alive_)) capacity *= 2;
        cells_.assign(capacity, Cell{});
    }
    for (int slot = 0; slot < slotCount(); ++slot)
        if (slots_[static_cast<std::size_t>(slot)].alive) linkIntoCell(slot);
}

void BoardIndex::insertIntoCell(int slot) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    // The grid keeps a border of kReachX / kReachY cells round every tile, so that the neighbour
    // walk needs no bounds checks.
    if (dense_) {
        const int64_t x = s.cx - gridX0_, y = s.cy - gridY0_;
        if (x < kReachX || y < kReachY || x >= static_cast<int64_t>(gridWidth_) - kReachX ||
            y >= static_cast<int64_t>(gridHeight_) - kReachY) {
            replaceCells();  // links this slot too
            return;
        }
    }
    linkIntoCell(slot);
}

template <class F>
void BoardIndex::forCells(int slot, bool half, F&& f) const {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    // On the grid a tile reaches one cell up and down and two to each side; float rounding of
    // off-grid positions can reach one cell further. The half window holds each pair of cells once.
    const int reachX = wide_ ? kReachX : kReachX - 1;
    const int reachY = wide_ ? kReachY : kReachY - 1;
    const auto walk = [&](int head, int dx, int dy) {
        const bool sameCell = dx == 0 && dy == 0;
        for (int j = head; j >= 0; j = slots_[static_cast<std::size_t>(j)].next)
            if (j != slot && slots_[static_cast<std::size_t>(j)].alive && (!sameCell || !half || j > slot)) f(j, dx, dy);
    };
    if (dense_) {
        const auto w = static_cast<int64_t>(gridWidth_);
        const int* centre = grid_.data() + (s.cy - gridY0_) * w + (s.cx - gridX0_);
        for (int dy = half ? 0 : -reachY; dy <= reachY; ++dy) {
            const int* row = centre + dy * w;
            for (int dx = (half && dy == 0) ? 0 : -reachX; dx <= reachX; ++dx) walk(row[dx], dx, dy);
        }
        return;
    }
    for (int dy = half ? 0 : -reachY; dy <= reachY; ++dy)
        for (int dx = (half && dy == 0) ? 0 : -reachX; dx <= reachX; ++dx)
            walk(findCell(s.cx + dx, s.cy + dy), dx, dy);
}

// The free rule's two relations, counted for both tiles: a tile of a higher layer within half a unit
// in x and y lies on the other; a tile of the same layer within half a unit in y and exactly one unit
// away in x closes that side.
inline void BoardIndex::relate(int a, int b, int dx2, int sign) {
    Slot& sa = slots_[static_cast<std::size_t>(a)];
    Slot& sb = slots_[static_cast<std::size_t>(b)];
    if (!wide_) {
        // On the grid the cells tell the distances exactly: b lies dx2 half units right of a, and
        // every cell of the window is within half a unit in y.
        const float la = sa.tile.layer, lb = sb.tile.layer;
        if (dx2 >= -1 && dx2 <= 1) {
            if (lb > la) sa.above += sign;
            if (la > lb) sb.above += sign;
        } else if (la == lb) {
            (dx2 > 0 ? sa.right : sa.left) += sign;
            (dx2 > 0 ? sb.left : sb.right) += sign;
        }
        return;
    }
    const Tile& A = sa.tile;
    const Tile& B = sb.tile;
    const float dx = B.x - A.x;
    const float dy = B.y - A.y;
    if (std::fabs(dx) <= 0.5f && std::fabs(dy) <= 0.5f) {
        if (B.layer > A.layer) sa.above += sign;
        if (A.layer > B.layer) sb.above += sign;
    }
    if (A.layer == B.layer && std::fabs(dy) <= 0.5f) {
        if (dx == 1.0f) sa.right += sign;
        if (dx == -1.0f) sa.left += sign;
        const float back = A.x - B.x;
        if (back == 1.0f) sb.right += sign;
        if (back == -1.0f) sb.left += sign;
    }
}

inline void BoardIndex::updateFree(int slot) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    const bool free = s.above == 0 && !(s.left > 0 && s.right > 0);
    if (free != s.free) setFreeState(slot, free);
}

void BoardIndex::setFreeState(int slot, bool free) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.free == free) return;
    s.free = free;
    const uint64_t bit = uint64_t{1} << (slot & 63);
    uint64_t& word = freeBits_[static_cast<std::size_t>(slot) >> 6];
    if (free) {
        word |= bit;
        ++freeCount_;
        if (s.group >= 0 && ++groupFree_[static_cast<std::size_t>(s.group)] == 2) ++groupsWithPair_;
    } else {
        word &= ~bit;
        --freeCount_;
        if (s.group >= 0 && groupFree_[static_cast<std::size_t>(s.group)]-- == 2) --groupsWithPair_;
    }
    if (!s.changed) {
        s.changed = true;
        changed_.push_back(slot);
    }
}

bool BoardIndex::pushSlot(const Tile& tile) {
    const int group = groupOf(tile.kind, tile.normal);
    Slot& s = slots_.emplace_back();
    s.tile = tile;
    bool onGrid = true;
    s.cx = cellOf(tile.x, onGrid);
    s.cy = cellOf(tile.y, onGrid);
    s.alive = true;
    s.group = group;
    return onGrid;
}

int BoardIndex::add(const Tile& tile) {
    const int slot = static_cast<int>(slots_.size());
    const bool onGrid = pushSlot(tile);
    if (freeBits_.size() * 64 < slots_.size()) freeBits_.push_back(0);
    ++alive_;
    insertIntoCell(slot);
    if (!onGrid && !wide_) {
        wide_ = true;
        recount();
        return slot;
    }
    forCells(slot, false, [&](int j, int dx, int) {
        relate(slot, j, dx, +1);
        updateFree(j);
    });
    updateFree(slot);
    // A new tile's look is set whatever its state.
    Slot& added = slots_.back();
    if (!added.changed) {
        added.changed = true;
        changed_.push_back(slot);
    }
    return slot;
}

void BoardIndex::remove(int slot) {
    if (!isOnBoard(slot)) return;
    forCells(slot, false, [&](int j, int dx, int) {
        relate(slot, j, dx, -1);
        updateFree(j);
    });
    setFreeState(slot, false);
    slots_[static_cast<std::size_t>(slot)].alive = false;
    --alive_;
}

void BoardIndex::joinGroup(int slot, int group) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.group == group) return;
    if (s.free) {
        if (s.group >= 0 && groupFree_[static_cast<std::size_t>(s.group)]-- == 2) --groupsWithPair_;
        if (group >= 0 && ++groupFree_[static_cast<std::size_t>(group)] == 2) ++groupsWithPair_;
    }
    s.group = group;
}

void BoardIndex::setKind(int slot, int kind) {
    if (valid(slot)) setTile(slot, kind, slots_[static_cast<std::size_t>(slot)].tile.normal);
}

void BoardIndex::setTile(int slot, int kind, bool normal) {
    if (!valid(slot)) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.tile.kind = kind;
    s.tile.normal = normal;
    if (s.alive) joinGroup(slot, groupOf(kind, normal));
}

void BoardIndex::build(const std::vector<Tile>& tiles) {
    clear();
    slots_.reserve(tiles.size());
    for (const Tile& t : tiles)
        if (!pushSlot(t)) wide_ = true;
    alive_ = static_cast<int>(slots_.size());
    freeBits_.assign((slots_.size() + 63) / 64, 0);
    if (!slots_.empty()) replaceCells();
    recount();
}

void BoardIndex::recount() {
    freeCount_ = 0;
    groupsWithPair_ = 0;
    std::fill(groupFree_.begin(), groupFree_.end(), 0);
    std::fill(freeBits_.begin(), freeBits_.end(), 0);
    for (Slot& s : slots_) {
        s.above = s.left = s.right = 0;
        s.free = false;
    }
    for (int a = 0; a < slotCount(); ++a) {
        if (!slots_[static_cast<std::size_t>(a)].alive) continue;
        forCells(a, true, [&](int b, int dx, int) { relate(a, b, dx, +1); });
    }
    for (int a = 0; a < slotCount(); ++a) {
        Slot& s = slots_[static_cast<std::size_t>(a)];
        if (!s.alive) continue;
        updateFree(a);
        if (!s.changed) {
            s.changed = true;
            changed_.push_back(a);
        }
    }
}

// Peels on plain copies of the counters: a tile taken off lowers only the counters of the tiles it
// closed or covered, and those that open up form the next round.
void BoardIndex::peelRounds(std::vector<int>& order, std::vector<std::size_t>& ends) const {
    order.clear();
    ends.clear();
    order.reserve(static_cast<std::size_t>(alive_));
    struct Count {
        int above, left, right;
        bool alive, queued;
    };
    std::vector<Count> left(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i)
        left[i] = {slots_[i].above, slots_[i].left, slots_[i].right, slots_[i].alive, false};
    std::vector<int> round;
    freeSlots(round);
    for (int s : round) left[static_cast<std::size_t>(s)].queued = true;
    std::vector<int> next;
    while (!round.empty()) {
        std::sort(round.begin(), round.end());
        order.insert(order.end(), round.begin(), round.end());
        ends.push_back(order.size());
        for (int s : round) left[static_cast<std::size_t>(s)].alive = false;
        next.clear();
        for (int s : round) {
            const Tile& gone = slots_[static_cast<std::size_t>(s)].tile;
            forCells(s, false, [&](int j, int dx2, int) {
                Count& c = left[static_cast<std::size_t>(j)];
                if (!c.alive) return;
                const Tile& t = slots_[static_cast<std::size_t>(j)].tile;
                if (!wide_) {
                    if (dx2 >= -1 && dx2 <= 1) {
                        if (gone.layer > t.layer) --c.above;
                    } else if (gone.layer == t.layer) {
                        --(dx2 > 0 ? c.left : c.right);
                    }
                } else {
                    const float dx = gone.x - t.x, dy = gone.y - t.y;
                    if (gone.layer > t.layer && std::fabs(dx) <= 0.5f && std::fabs(dy) <= 0.5f) --c.above;
                    if (gone.layer == t.layer && std::fabs(dy) <= 0.5f) {
                        if (dx == 1.0f) --c.right;
                        if (dx == -1.0f) --c.left;
                    }
                }
                if (!c.queued && c.above == 0 && !(c.left > 0 && c.right > 0)) {
                    c.queued = true;
                    next.push_back(j);
                }
            });
        }
        round.swap(next);
    }
    // Some tile is always free (the leftmost of the top layer); should a board ever offer none, what
    // is left is taken as one last round rather than lost.
    if (order.size() < static_cast<std::size_t>(alive_)) {
        for (std::size_t i = 0; i < left.size(); ++i)
            if (left[i].alive && !left[i].queued) order.push_back(static_cast<int>(i));
        ends.push_back(order.size());
    }
}

void BoardIndex::freeSlots(std::vector<int>& out) const {
    out.clear();
    for (std::size_t w = 0; w < freeBits_.size(); ++w)
        for (uint64_t bits = freeBits_[w]; bits; bits &= bits - 1)
            out.push_back(static_cast<int>(w * 64) + countTrailing(bits));
}

void BoardIndex::matchablePairs(std::vector<int>& out) const {
    out.clear();
    if (groupsWithPair_ == 0) return;
    // Where each group's open pair stands in out (-1: none). Matching is an equivalence within a
    // group, so the first free tile of a group pairs with the next free one, and so on.
    std::vector<int>& open = openPairs_;
    open.assign(groupFree_.size(), -1);
    bool unpaired = false;
    for (std::size_t w = 0; w < freeBits_.size(); ++w) {
        for (uint64_t bits = freeBits_[w]; bits; bits &= bits - 1) {
            const int slot = static_cast<int>(w * 64) + countTrailing(bits);
            const int g = slots_[static_cast<std::size_t>(slot)].group;
            if (g < 0 || groupFree_[static_cast<std::size_t>(g)] < 2) continue;
            int& at = open[static_cast<std::size_t>(g)];
            if (at < 0) {
                at = static_cast<int>(out.size());
                out.push_back(slot);
                out.push_back(-1);
            } else {
                out[static_cast<std::size_t>(at) + 1] = slot;
                at = -1;
            }
        }
    }
    for (std::size_t i = 1; i < out.size() && !unpaired; i += 2) unpaired = out[i] < 0;
    if (!unpaired) return;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        if (out[i + 1] < 0) continue;
        out[keep++] = out[i];
        out[keep++] = out[i + 1];
    }
    out.resize(keep);
}

void BoardIndex::takeChanged(std::vector<int>& out) {
    out.clear();
    for (int s : changed_) {
        Slot& slot = slots_[static_cast<std::size_t>(s)];
        slot.changed = false;
        if (slot.alive) out.push_back(s);
    }
    changed_.clear();
}
