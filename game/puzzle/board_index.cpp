#include "game/puzzle/board_index.h"

#include <algorithm>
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

uint64_t cellHash(int64_t cx, int64_t cy) {
    return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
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
    std::size_t want = 16;
    while (want < 2 * tiles) want *= 2;
    if (cells_.size() < want) rehash(want);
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
    if (cells_.empty()) return -1;
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = cellHash(cx, cy) & mask;; i = (i + 1) & mask) {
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
        std::size_t i = cellHash(c.cx, c.cy) & mask;
        while (cells_[i].head >= 0) i = (i + 1) & mask;
        cells_[i] = c;
    }
}

void BoardIndex::insertIntoCell(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if ((usedCells_ + 1) * 2 > cells_.size()) rehash(cells_.empty() ? 16 : cells_.size() * 2);
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = cellHash(s.cx, s.cy) & mask;; i = (i + 1) & mask) {
        Cell& c = cells_[i];
        if (c.head < 0) {
            c = {s.cx, s.cy, slot};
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

template <class F>
void BoardIndex::forNeighbours(int slot, F&& f) const {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    // On the grid a tile reaches one cell up and down and two to each side; float rounding of
    // off-grid positions can reach one cell further.
    const int reachX = wide_ ? 3 : 2;
    const int reachY = wide_ ? 2 : 1;
    for (int dy = -reachY; dy <= reachY; ++dy)
        for (int dx = -reachX; dx <= reachX; ++dx)
            for (int j = findCell(s.cx + dx, s.cy + dy); j >= 0; j = slots_[static_cast<std::size_t>(j)].next)
                if (j != slot && slots_[static_cast<std::size_t>(j)].alive) f(j);
}

// The free rule's two relations, counted for both tiles: a tile of a higher layer within half a unit
// in x and y lies on the other; a tile of the same layer within half a unit in y and exactly one unit
// away in x closes that side.
void BoardIndex::relate(int a, int b, int sign) {
    Slot& sa = slots_[static_cast<std::size_t>(a)];
    Slot& sb = slots_[static_cast<std::size_t>(b)];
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
    if (trackChanges_ && !s.changed) {
        s.changed = true;
        changed_.push_back(slot);
    }
}

void BoardIndex::updateFree(int slot) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    setFreeState(slot, s.above == 0 && !(s.left > 0 && s.right > 0));
}

int BoardIndex::add(const Tile& tile) {
    const int slot = static_cast<int>(slots_.size());
    Slot s;
    s.tile = tile;
    bool onGrid = true;
    s.cx = cellOf(tile.x, onGrid);
    s.cy = cellOf(tile.y, onGrid);
    s.alive = true;
    s.group = groupOf(tile.kind, tile.normal);
    slots_.push_back(s);
    if (freeBits_.size() * 64 < slots_.size()) freeBits_.push_back(0);
    ++alive_;
    insertIntoCell(slot);
    if (!onGrid && !wide_) {
        wide_ = true;
        recount();
        return slot;
    }
    forNeighbours(slot, [&](int j) {
        relate(slot, j, +1);
        updateFree(j);
    });
    updateFree(slot);
    // A new tile's look is set whatever its state.
    Slot& added = slots_.back();
    if (trackChanges_ && !added.changed) {
        added.changed = true;
        changed_.push_back(slot);
    }
    return slot;
}

void BoardIndex::remove(int slot) {
    if (!isOnBoard(slot)) return;
    forNeighbours(slot, [&](int j) {
        relate(slot, j, -1);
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
    if (!valid(slot)) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.tile.kind = kind;
    if (s.alive) joinGroup(slot, groupOf(kind, s.tile.normal));
}

void BoardIndex::setTile(int slot, int kind, bool normal) {
    if (!valid(slot)) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.tile.kind = kind;
    s.tile.normal = normal;
    if (s.alive) joinGroup(slot, groupOf(kind, normal));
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
        forNeighbours(a, [&](int b) {
            if (b > a) relate(a, b, +1);
        });
    }
    for (int a = 0; a < slotCount(); ++a) {
        Slot& s = slots_[static_cast<std::size_t>(a)];
        if (!s.alive) continue;
        updateFree(a);
        if (trackChanges_ && !s.changed) {
            s.changed = true;
            changed_.push_back(a);
        }
    }
}

void BoardIndex::freeSlots(std::vector<int>& out) const {
    out.clear();
    for (std::size_t w = 0; w < freeBits_.size(); ++w)
        for (uint64_t bits = freeBits_[w]; bits; bits &= bits - 1)
            out.push_back(static_cast<int>(w * 64) + countTrailing(bits));
}

void BoardIndex::aliveSlots(std::vector<int>& out) const {
    out.clear();
    for (int s = 0; s < slotCount(); ++s)
        if (slots_[static_cast<std::size_t>(s)].alive) out.push_back(s);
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
