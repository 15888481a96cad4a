#pragma once
// The tiles of the play board: a normal tile with a face by kind and the event tickets it carries, and
// the three booster tiles. A tile draws its looks (locked grey, selected tint and bounce, hint wiggle)
// and knows the match rule; which tile is locked, selected or hinted is decided by the play layer.
#include <array>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "game/puzzle/mahjong_data.h"

namespace engine {
class Sprite;
}  // namespace engine

enum MahjongTypes : int {
    kTileNormal = 0,
    kTileHint = 2,
    kTileRocket = 3,
    kTileBucket = 4,
};

// The events whose tickets a normal tile can carry, in the order the tile draws their markers.
enum class TileTicket : int { MagicPair = 0, Merge = 1, WishWheel = 2, TreasureExpress = 3 };
inline constexpr int kTileTicketKinds = 4;

class NodeMahjongTile;

// Told when a tile on a board gets a new kind, so that the board's index of free tiles by kind
// follows whoever changed it.
class TileBoardObserver {
public:
    virtual void tileKindChanged(NodeMahjongTile& tile, int oldKind) = 0;

protected:
    ~TileBoardObserver() = default;
};

class NodeMahjongTile : public engine::Node {
public:
    static constexpr int kKindCount = 42;
    // The look's values.
    static constexpr uint8_t kLockedGrey = 150;
    static constexpr engine::Color3B kSelectedTint{130, 255, 255};
    static constexpr engine::Color3B kHintColour{121, 33, 220};
    static constexpr float kLockTintSeconds = 0.2f;
    static constexpr float kSelectTintSeconds = 0.33f;
    // The face's anchor, so that the tile's position is the centre of its top face.
    static constexpr engine::Vec2 kFaceAnchor{0.4583333f, 0.56640625f};
    // Half the touch box: it spans 176 x 228 board units around the position, 111 of them below it.
    static constexpr float kBoxHalfWidth = 88.0f;
    static constexpr float kBoxBelow = 111.0f;
    static constexpr float kBoxHeight = 228.0f;

    // A normal tile of that kind at data's position, unlocked.
    static NodeMahjongTile* create(const MahjongData& data, int kind);

    const char* typeName() const override { return "MahjongTile"; }
    void describe(std::string& out) const override;

    // (true, false) selects, (false, false) deselects, (false, true) deselects a tile tapped again,
    // (true, true) takes a booster tile; scale is the board scale.
    virtual void setSelected(bool selected, bool bounce, float scale);
    // Redraws the locked look (a normal tile also its face and ticket markers).
    virtual void refresh();

    void setLocked(bool locked);
    bool isLocked() const { return locked_; }
    // Shows or hides the hint look and sets the tile's z-order to z.
    void setHintHighlight(bool on, int z);
    bool isHinted() const { return hintOverlay_ != nullptr; }
    bool matches(const NodeMahjongTile* other) const;
    // The hit box in the parent's space, from the node's position and scale.
    engine::Rect touchBox() const;

    MahjongTypes type() const { return type_; }
    bool isNormal() const { return type_ == kTileNormal; }
    int kind() const { return kind_; }
    void setKind(int kind) {
        if (kind == kind_) return;
        const int old = kind_;
        kind_ = kind;
        if (board_) board_->tileKindChanged(*this, old);
    }
    // The board that holds the tile and its slot there; null and -1 off a board.
    void attachToBoard(TileBoardObserver* board, int slot) {
        board_ = board;
        boardSlot_ = slot;
    }
    TileBoardObserver* board() const { return board_; }
    int boardSlot() const { return boardSlot_; }
    // Position on the board in tile units, and the layer.
    float gridX() const { return x_; }
    float gridY() const { return y_; }
    float layer() const { return layer_; }
    MahjongData gridData() const { return {x_, y_, layer_}; }
    void setGridData(const MahjongData& d) { x_ = d.x; y_ = d.y; layer_ = d.layer; }

    engine::Sprite* face() const { return face_; }
    engine::Node* content() const { return content_; }

protected:
    bool initTile(MahjongTypes type, int kind);
    void refreshLockedLook();

    engine::Node* content_ = nullptr;
    engine::Sprite* face_ = nullptr;
    engine::Sprite* hintOverlay_ = nullptr;
    MahjongTypes type_ = kTileNormal;
    int kind_ = 0;
    float x_ = 0, y_ = 0, layer_ = 0;
    bool locked_ = false;
    TileBoardObserver* board_ = nullptr;
    int boardSlot_ = -1;
};

class NodeNormalTile : public NodeMahjongTile {
public:
    static NodeNormalTile* create(int kind) { return engine::makeObject<NodeNormalTile>(kind); }
    bool init(int kind);
    void setSelected(bool selected, bool bounce, float scale) override;
    void refresh() override;

    // The face's sprite-frame name for a kind; empty outside 0..41.
    static std::string faceFrame(int kind);

    int tickets(TileTicket t) const { return tickets_[static_cast<int>(t)]; }
    // Takes effect at the next refresh.
    void setTickets(TileTicket t, int count) { tickets_[static_cast<int>(t)] = count; }
    bool hasNoTicket() const;
    // The marker node of an event's tickets, or null.
    engine::Node* ticketMarker(TileTicket t) const;

private:
    std::array<int, kTileTicketKinds> tickets_{};
    // Bit i: the marker of ticket kind i may be on the content node (refresh added it and has not
    // seen it gone), so refresh looks for it by name only then or when the count asks for one.
    unsigned markers_ = 0;
};

// Base of the three booster tiles: they never match, and a taken one fades out and leaves the board.
class NodeBoosterTile : public NodeMahjongTile {
public:
    void setSelected(bool selected, bool bounce, float scale) override;
    void refresh() override { refreshLockedLook(); }
};

class NodeHintTile : public NodeBoosterTile {
public:
    static NodeHintTile* create() { return engine::makeObject<NodeHintTile>(); }
    bool init() override { return initTile(kTileHint, 0); }
};

class NodeRocketTile : public NodeBoosterTile {
public:
    static NodeRocketTile* create() { return engine::makeObject<NodeRocketTile>(); }
    bool init() override { return initTile(kTileRocket, 0); }
};

class NodeBucketTile : public NodeBoosterTile {
public:
    static NodeBucketTile* create() { return engine::makeObject<NodeBucketTile>(); }
    bool init() override { return initTile(kTileBucket, 0); }
};

// A booster tile of the type (2, 3 or 4), or null for any other type.
NodeMahjongTile* createBoosterTile(int type);
