#pragma once
// The play layer of the tile puzzle: deals the level's tiles onto stacked layers, decides which tiles
// are free, lays the board out and keeps it zoomed to what is left, searches it for pairs, and saves
// it after every change so that a level in progress survives leaving it.
//
// The rules are static functions over tile lists (the free rule, the deal, the peel order, the
// searches, the extent), usable without a scene; the layer applies them to its own board.
#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/touch.h"
#include "game/puzzle/board_index.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/mahjong_config.h"
#include "game/puzzle/mahjong_tile.h"

namespace engine {
class Widget;
}  // namespace engine

class LayerLevelBar;

using TileList = std::vector<engine::Ref<NodeMahjongTile>>;

// The board's extent in half units, its centre in tile units and the drawing scale of its tiles.
struct BoardExtent {
    int columns = 0;
    int rows = 0;
    float centreX = 0;
    float centreY = 0;
    float scale = 0;
};

class LayerMahjongGame : public engine::Layer, public TileBoardObserver {
public:
    // Name ids of the two layouts, of the input blocker in the second, and of the screens at the end.
    static constexpr int kBoardLayoutId = 731;
    static constexpr int kOverlayLayoutId = 732;
    static constexpr int kInputBlockerId = 1;
    static constexpr int kLevelWinNameId = 736;
    static constexpr float kMaxScale = 0.5681818f;
    static constexpr int kEventPlacements = 5;
    static constexpr int kEventTries = 30;

    static LayerMahjongGame* create() { return engine::makeObject<LayerMahjongGame>(); }
    // A play layer of the current level holding exactly these tiles (in list order), with no level
    // file, no deal and no level-start sequence: the board takes touches at once. For tests and tools
    // that need a board of their own.
    static LayerMahjongGame* createWithTiles(const std::vector<SavedTile>& tiles) {
        return engine::makeObject<LayerMahjongGame>(tiles, false);
    }
    // A level started on exactly these tiles (in list order, each with its type) with the whole set-up
    // of a level start: the level bar, the guide overlay, the level-start sequence with the boosters
    // chosen for it (the input stays blocked until it ends, see finishLevelStart) and the tiles left.
    // Only the level file and the deal are left out, so the tiles get no event tickets. For tests and
    // tools that start a level on a board of their own.
    static LayerMahjongGame* createOnBoard(const std::vector<SavedTile>& tiles) {
        return engine::makeObject<LayerMahjongGame>(tiles, true);
    }
    bool init() override;
    bool init(const std::vector<SavedTile>& tiles, bool wholeSetUp);
    ~LayerMahjongGame() override;
    const char* typeName() const override { return "LayerMahjongGame"; }
    void onEnter() override;
    void onExit() override;

    // --- class-wide state
    static LayerMahjongGame* instance;
    static int32_t startTime;
    static int levelPlayTimes;
    static int changeQuestTmp;
    static std::vector<int> configs;
    static std::vector<SavedTile> saveData;
    // Matches made since the process started; picks the match effect.
    static int matchCount;
    // Back to a fresh process: these statics, the level bar's coins, the guide and the lost-level count.
    static void resetStatics();

    // --- rules over tile lists
    // The free rule, tile by tile against the whole list.
    static bool isLocked(const NodeMahjongTile* tile, const TileList& tiles);
    // The same rule for every tile of the list at once (1 = free), through an index of the list.
    static std::vector<char> freeFlags(const TileList& tiles);
    static int countFreeTiles(const TileList& tiles);
    static bool hasMatchablePair(const TileList& tiles);
    // Two tiles per pair, in list order of the first tile of each pair.
    static TileList findMatchablePairs(const TileList& tiles);
    // 0 or 2 tiles: a random free pair, or with fewer than two pairs a random free tile and its first
    // match anywhere in the list (partner first).
    static TileList pickPairToRemove(const TileList& tiles);
    // At most n normal tiles of one kind, the anchor (a free tile) last; locked tiles are preferred.
    static TileList pickSameKindGroup(const TileList& tiles, int n);
    // The kinds of a fresh board of count tiles: count / 2 pairs, shuffled.
    static std::vector<int> dealKinds(int level, int count);
    // A fresh board as data: the layout's tiles in list order on the index, with the dealt kinds
    // reassigned by peel order (and the special pair of levels 16 and 17). No node is made.
    static void dealOnIndex(int level, const MahjongLayout& layout, BoardIndex& index);
    // The tiles of a fresh board: layer by layer, bottom first, each in file order, with dealt kinds.
    static TileList createDealtTiles(int level, const MahjongLayout& layout);
    static float orderingFactor(int level);
    // New kinds by peel order; returns the peel order of the normal tiles (with factor 1.0 each two
    // consecutive tiles share a kind).
    static TileList reassignKinds(const TileList& tiles, float factor);
    // An empty list gives columns = rows = 0.
    static BoardExtent computeExtent(const TileList& tiles, engine::Size visible, int layerCount);

    // --- saved board and settings (class-wide)
    // Reads the stored board into saveData; true when it belongs to the current level.
    static bool hasSavedBoard();
    static void loadConfigs();
    static void saveConfigs();
    static int getConfig(int slot);
    static void setConfig(int slot, int value);

    // --- the board of this layer
    void saveBoard();
    // New kinds by peel order; the faces are redrawn unless the caller shows them later.
    void reassignKinds(float factor, bool redraw = true);
    // Every tile's locked look (and the sparkles); after a match only the tiles whose state changed.
    void refreshLockedLook(bool sparkles);
    void autoZoom();
    void placeEventItems();
    // The searches read the board's index: the same answers as the rules over tiles().
    int countFreeTiles() const { return index_.freeCount(); }
    bool hasMatchablePair() const { return index_.hasMatchablePair(); }
    bool isFree(const NodeMahjongTile* tile) const;
    // Whether a free hint, rocket or bucket tile is left to fire (a move even without a pair).
    bool hasFreeSpecialTile() const;
    // The tile a touch at the world point takes: the last added whose box holds it; null for none.
    NodeMahjongTile* tileAt(engine::Vec2 world) const;
    TileList findMatchablePairs() const;
    TileList pickPairToRemove() const;
    TileList pickSameKindGroup(int n) const;
    void showHint();
    // After every match, once the board is saved.
    void checkDeadBoard();
    // Takes a tile off the board without a match: no coins, no combo, no dead-board check and no
    // level end. The tile leaves the list, the index and the board node; the locked looks, the tiles
    // left and the saved board follow. For tests and tools that shape a board (the dead-board rule
    // takes a last single tile this way).
    void removeTile(NodeMahjongTile* tile);

    // --- the player's move
    void tapTile(NodeMahjongTile* tile);
    void selectTile(NodeMahjongTile* tile);
    // The pair leaves the board and pays at once; its flight starts after flightDelay.
    void matchTiles(NodeMahjongTile* a, NodeMahjongTile* b, float flightDelay = 0);

    // --- boosters (each decides and saves what it changes at once; the effects show it)
    void useShuffleBooster();
    void useHintBooster();
    void useFlashBooster();
    void useRocketBooster(int pairs);
    void useLightningBooster();
    void placeHintTiles();
    void placeRocketTiles();
    void placeBucketTiles();
    void useBucketTile(NodeMahjongTile* bucket);
    // The shuffle of the dead board: the shuffle booster's work, with no item taken.
    void shuffleForFree();
    void applyPreLevelBoosters(float delay);
    // Runs what is left of the level-start sequence in this call: each chosen booster still waiting is
    // applied at once (its effects play out as usual), then the guides, and the input is released. Does
    // nothing once the sequence has ended. For tests and tools that do not wait for the level start.
    void finishLevelStart();
    // The level-start sequence has ended and released the input.
    bool isLevelStartDone() const { return levelStartDone_; }
    // Stored beside the saved board, so that a resumed level keeps what the player paid for.
    static constexpr const char* kHintsLeftKey = "mahjong_level_hints";
    static constexpr const char* kFlashUsedKey = "mahjong_level_flash";
    static constexpr int kPiggyBankSaveNameId = 737;

    // --- the level end
    void showPiggyBankOrWin();
    // Adds the level-complete screen and starts its display, once.
    void showWinScreen();
    // The steps of the level-complete screen that count once per won level, whatever number of
    // screens is made for it: the play layer of the level keeps which have run.
    enum WinStep : unsigned { kWinRecord = 1, kWinDisplay = 2, kWinEventPanels = 4 };
    // True the first time for this play.
    bool takeWinStep(WinStep step) {
        const bool first = (winSteps_ & step) == 0;
        winSteps_ |= step;
        return first;
    }

    // --- what the layer shows
    const TileList& tiles() const { return tiles_; }
    const TileList& selection() const { return selection_; }
    const TileList& removedTiles() const { return removed_; }
    int level() const { return level_; }
    int layerCount() const { return layerCount_; }
    const BoardExtent& extent() const { return extent_; }
    int dealtColumns() const { return dealtColumns_; }
    int dealtRows() const { return dealtRows_; }
    float boardScale() const { return extent_.scale; }
    int hintsLeft() const { return hintsLeft_; }
    bool isBoardDealt() const { return dealt_; }
    bool isFlashUsed() const { return flashUsed_; }
    // The board was resumed from a saved board rather than dealt.
    bool isRestored() const { return restored_; }
    bool isInputBlocked() const;
    // Releasing a blocked input runs the dead-board check, so a board left with no move while the
    // input was blocked gets its move then.
    void setInputBlocked(bool blocked);
    engine::Node* boardNode() const { return board_; }
    const BoardIndex& boardIndex() const { return index_; }
    LayerLevelBar* levelBar() const { return levelBar_; }
    // Where a tile stands on the screen at the current extent.
    engine::Vec2 screenPosition(const NodeMahjongTile* tile) const;
    int drawingOrder(const NodeMahjongTile* tile) const;

    void tileKindChanged(NodeMahjongTile& tile, int oldKind) override;

private:
    // Lifts the input blocker and resolves a board left with no free pair (after a shuffle, by
    // matching the pair that pickPairToRemove gives).
    void releaseInput(bool afterShuffle);
    void resolveDeadBoard(bool afterShuffle);
    void setHintsLeft(int hints);
    void shuffle();
    void landTiles();
    void placeSpecialTiles(int type);
    static std::string specialTileFace(int type);
    void replaceTile(NodeMahjongTile* member, NodeMahjongTile* fresh);
    void nextPreLevelBooster();
    void showLevelGuides();
    TileList firstFreePair() const;
    // Everything of the set-up but the board.
    void setUpLayer();
    // The set-up that follows the deal: the guide overlay, the level-start sequence, the tiles left
    // and the level's cue.
    void startLevel();
    // The layouts, the input blocker (enabled) and the board, effect and rocket nodes.
    void addLayerNodes();
    bool onTouchBegan(const engine::Touch& touch);
    // Level file that could not be read: no board, and back to the main map as from a quit level.
    void leaveUnplayableLevel();
    // The deal or the restore, with its layout (set-up only).
    void dealBoard(bool resumes);
    void dealFreshBoard(const MahjongLayout& layout);
    void restoreBoard();
    void layOutBoard();
    void addTile(NodeMahjongTile* tile);
    // Takes the tile off the list and the index (the node stays until it is removed).
    void takeOffList(NodeMahjongTile* tile);
    // The locked look of the tiles whose free state changed since the last refresh.
    void refreshChangedLooks();
    void warnOfUnpairedKind() const;
    void collectTickets(NodeMahjongTile* tile);
    void showComboCoins(int coins, engine::Vec2 at);
    void shakeLockedTile(NodeMahjongTile* tile);
    void addSparkle(NodeMahjongTile* tile);
    void fireSpecialTile(NodeMahjongTile* tile);
    // The quest's pending count as the saved board keeps it.
    int questPendingCount() const;

    // The level for which hasSavedBoard last answered true; 0 when it did not.
    static int savedBoardLevel_;

    TileList tiles_;
    // The board as data: the tiles of tiles_ by their slot, and the node of each slot (null once gone).
    BoardIndex index_;
    std::vector<NodeMahjongTile*> slotTiles_;
    std::vector<int> changedSlots_;  // scratch of refreshChangedLooks
    TileList selection_;
    TileList removed_;
    engine::Size visible_;
    BoardExtent extent_;
    int dealtColumns_ = 0;
    int dealtRows_ = 0;
    int layerCount_ = 0;
    int hintsLeft_ = 0;
    int level_ = 1;
    bool dealt_ = false;
    bool restored_ = false;
    // From level 31 the locked look follows the board only once the flash block was used.
    bool flashUsed_ = false;
    bool levelStartDone_ = false;
    // finishLevelStart is running: the sequence's steps follow each other without waiting.
    bool finishingStart_ = false;
    unsigned winSteps_ = 0;
    // The pre-level booster that the level-start video won, while it waits to be applied.
    int videoBooster_ = -1;
    engine::Widget* inputBlocker_ = nullptr;
    engine::Node* board_ = nullptr;
    engine::Node* effects_ = nullptr;
    engine::Node* rocket_ = nullptr;
    LayerLevelBar* levelBar_ = nullptr;
    engine::Ref<engine::TouchListener> listener_;
};
