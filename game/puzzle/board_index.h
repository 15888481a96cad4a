#pragma once
// The board's state as data, with the free rule kept up to date as tiles come and go.
//
// Every tile has a slot (handed out in the order tiles are added, so slot order is list order). Per
// slot the index keeps how many tiles lie on it and how many close its left and right sides; a tile
// is free when nothing lies on it and at least one side is open. Adding or removing a tile updates
// only its neighbours, and the free tiles are kept as a set and counted by match group, so the free
// count, "is there a free pair" and the list of free pairs never walk the whole board.
//
// Neighbours are found through a hash of half-unit cells. Positions on the half-unit grid (every
// level file and saved board) look at the 15 cells a tile can touch; a position off the grid widens
// the look to every cell that float rounding could reach, so the answers always equal the direct
// tile-by-tile rule.
#include <cstdint>
#include <vector>

class BoardIndex {
public:
    // One tile as the index sees it.
    struct Tile {
        float x = 0, y = 0, layer = 0;
        int kind = 0;
        bool normal = true;  // only normal tiles match
    };

    void clear();
    void reserve(std::size_t tiles);
    // All at once, in slot order: the same index as adding them one by one, for less work.
    void build(const std::vector<Tile>& tiles);

    // Adds a tile; returns its slot.
    int add(const Tile& tile);
    // Takes the tile off the board; its slot is never reused.
    void remove(int slot);
    void setKind(int slot, int kind);
    // A tile replaced in place by one of another type or kind (the position stays).
    void setTile(int slot, int kind, bool normal);

    int slotCount() const { return static_cast<int>(slots_.size()); }
    int tileCount() const { return alive_; }
    bool isOnBoard(int slot) const { return valid(slot) && slots_[slot].alive; }
    bool isFree(int slot) const { return valid(slot) && slots_[slot].alive && slots_[slot].free; }
    const Tile& tile(int slot) const { return slots_[slot].tile; }
    int freeCount() const { return freeCount_; }
    bool hasMatchablePair() const { return groupsWithPair_ > 0; }

    // The free slots in slot order.
    void freeSlots(std::vector<int>& out) const;
    // Two slots per pair: each free tile not yet listed with the first free tile after it that
    // matches it, pairs in the order of their first tile.
    void matchablePairs(std::vector<int>& out) const;
    // The slots whose free state changed since the last call (each once).
    void takeChanged(std::vector<int>& out);

    // How many tiles lie on the slot, and how many close its left and its right side.
    int coveredBy(int slot) const { return slots_[slot].above; }
    int closedLeft(int slot) const { return slots_[slot].left; }
    int closedRight(int slot) const { return slots_[slot].right; }

    // The match group of a normal tile's kind: kinds 0..33 each their own, 34..37 one, 38..41 one;
    // any other kind only matches itself.
    static bool kindsMatch(int a, int b);

    // Peels a copy of the board: each round the tiles free on what is left, handed to shuffle (a
    // vector of slots in slot order, which it may reorder), then taken off. Returns every slot on the
    // board in peel order.
    template <class Shuffle>
    std::vector<int> peelOrder(Shuffle&& shuffle) const {
        std::vector<int> order, round;
        std::vector<std::size_t> ends;
        peelRounds(order, ends);
        std::size_t from = 0;
        for (std::size_t end : ends) {
            round.assign(order.begin() + static_cast<std::ptrdiff_t>(from), order.begin() + static_cast<std::ptrdiff_t>(end));
            shuffle(round);
            std::copy(round.begin(), round.end(), order.begin() + static_cast<std::ptrdiff_t>(from));
            from = end;
        }
        return order;
    }
    // The rounds of the peel, each in slot order: order holds them one after another and ends where
    // each round ends. What a round holds does not depend on the order of the rounds before it.
    void peelRounds(std::vector<int>& order, std::vector<std::size_t>& ends) const;

private:
    struct Slot {
        Tile tile;
        int64_t cx = 0, cy = 0;  // half-unit cell
        int next = -1;            // next slot in the same cell
        int group = -1;           // match group; -1 for a tile that never matches
        int above = 0, left = 0, right = 0;
        bool alive = false;
        bool free = false;
        bool changed = false;
    };

    bool valid(int slot) const { return slot >= 0 && slot < static_cast<int>(slots_.size()); }
    int groupOf(int kind, bool normal);
    // Appends a live slot for the tile (not yet linked or counted); false when it lies off the grid.
    bool pushSlot(const Tile& tile);
    // Counts how the two tiles close or cover each other, in both directions (sign +1 or -1); dx2 is
    // how many cells b's lies right of a's.
    [[gnu::always_inline]] inline void relate(int a, int b, int dx2, int sign);
    // Calls f(other, dx, dy) with the cell offset for every live slot in the cells around the slot's cell that could relate to
    // it; with half, only one of every two cells that face each other (and later slots of its own).
    template <class F>
    void forCells(int slot, bool half, F&& f) const;
    static constexpr int kReachX = 3, kReachY = 2;
    [[gnu::always_inline]] inline void updateFree(int slot);
    void setFreeState(int slot, bool free);
    void joinGroup(int slot, int group);
    // Recounts every relation from scratch (after the first tile off the half-unit grid).
    void recount();

    // The cells: each holds the first slot of its list. A grid over the board's box while it is
    // compact, else a hash with open addressing over (cx, cy).
    int findCell(int64_t cx, int64_t cy) const;
    void insertIntoCell(int slot);
    void linkIntoCell(int slot);
    void replaceCells();
    void rehash(std::size_t capacity);

    std::vector<Slot> slots_;
    std::vector<uint64_t> freeBits_;
    std::vector<int> groupFree_;     // free tiles per match group
    std::vector<int> extraKinds_;    // kinds outside 0..41, by group - 36
    std::vector<int> changed_;
    mutable std::vector<int> openPairs_;  // scratch of matchablePairs
    struct Cell {
        int64_t cx = 0, cy = 0;
        int head = -1;  // -1: empty entry
    };
    std::vector<Cell> cells_;
    std::size_t usedCells_ = 0;
    std::vector<int> grid_;
    int64_t gridX0_ = 0, gridY0_ = 0;
    uint64_t gridWidth_ = 0, gridHeight_ = 0;
    bool dense_ = true;  // an empty grid: the first tile lays it out
    int alive_ = 0;
    int freeCount_ = 0;
    int groupsWithPair_ = 0;
    bool wide_ = false;  // some tile lies off the half-unit grid
};
