/*
 * Builds the puzzle's tiles as small node trees and keeps their look in step with their state. A
 * tile holds a content node, which holds the face and, when needed, ticket markers and a hint
 * overlay. State setters change a field and then run a refresh, which compares the wanted look
 * with the present one and starts or removes only what differs. Bounces run on the tile itself,
 * swings on the content node and tints on the face, so that stopping one kind of movement leaves
 * the others running.
 */
#include "game/puzzle/mahjong_tile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/services/text_service.h"

namespace {

// The full frame names, written out so that no name is built when a face is shown.
#define TILE_FRAME(file) "template/french/holiday/" file
// The position in this table is the kind, so the order matters: matches() treats positions 34 to
// 37 and 38 to 41 as groups, and moving a face across those borders changes what pairs with it.
constexpr std::string_view kFaces[NodeMahjongTile::kKindCount] = {
    TILE_FRAME("cont_forward.png"),    TILE_FRAME("cont_practice.png"),  TILE_FRAME("cont_arm.png"),
    TILE_FRAME("cont_raw.png"),        TILE_FRAME("cont_smtp.png"),      TILE_FRAME("cont_underground.png"),
    TILE_FRAME("cont_key.png"),        TILE_FRAME("cont_dinosaur.png"),  TILE_FRAME("cont_unchecked.png"),
    TILE_FRAME("cont_bb.png"),         TILE_FRAME("cont_rail.png"),      TILE_FRAME("cont_serialize.png"),
    TILE_FRAME("cont_off.png"),        TILE_FRAME("cont_brightly.png"),  TILE_FRAME("cont_housework.png"),
    TILE_FRAME("cont_escape.png"),     TILE_FRAME("cont_define.png"),    TILE_FRAME("cont_skate.png"),
    TILE_FRAME("may_son.png"),         TILE_FRAME("may_stub.png"),       TILE_FRAME("may_plural.png"),
    TILE_FRAME("may_third.png"),       TILE_FRAME("may_twostory.png"),   TILE_FRAME("may_loader.png"),
    TILE_FRAME("may_item.png"),        TILE_FRAME("may_sibling.png"),    TILE_FRAME("may_september.png"),
    TILE_FRAME("may_breakpoint.png"),  TILE_FRAME("may_procedure.png"),  TILE_FRAME("may_gate.png"),
    TILE_FRAME("may_skirt.png"),       TILE_FRAME("may_ring.png"),       TILE_FRAME("may_august.png"),
    TILE_FRAME("may_thankful.png"),    TILE_FRAME("cont_almost.png"),    TILE_FRAME("cont_symbol.png"),
    TILE_FRAME("cont_idle.png"),       TILE_FRAME("cont_foxyladies.png"), TILE_FRAME("may_edge.png"),
    TILE_FRAME("may_member.png"),      TILE_FRAME("may_relax.png"),      TILE_FRAME("may_seal.png"),
};
constexpr std::string_view kHintOverlayFrame = TILE_FRAME("cont_operate.png");

// The face of a kind in 0..41, or null when the frame cache has none. The frames found are kept
// while the cache still holds them, so a tile looks no name up.
engine::SpriteFrame* faceFrameOf(int kind) {
    // Borrowed pointers, indexed by kind without a check, so callers test the range first. A
    // change of the cache's generation drops all of them at once, since any could then point to a
    // frame that is gone.
    static engine::SpriteFrame* found[NodeMahjongTile::kKindCount] = {};
    static std::uint64_t foundIn = ~std::uint64_t{0};
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    if (foundIn != cache.generation()) {
        std::fill(std::begin(found), std::end(found), nullptr);
        foundIn = cache.generation();
    }
    engine::SpriteFrame*& frame = found[kind];
    // A miss is not kept: each one is asked again, and in strict mode logged again.
    if (!frame) frame = cache.getSpriteFrameByName(kFaces[kind]);
    return frame;
}

// Ticket markers: the layout's name id and the child name on the content node, in drawing order.
struct MarkerLook {
    int layoutNameId;
    const char* childName;
};
// Indexed by ticket kind; the same index picks the count in tickets_ and the bit in markers_, so
// the order must agree with TileTicket.
constexpr MarkerLook kMarkers[kTileTicketKinds] = {
    {2730, "NodeCardMaigcPairTicket"},
    {2732, "NodeCardMergeTicket"},
    {2733, "NodeWishWheelCardTicket"},
    {2734, "NodeTreasureExpressCardTicket"},
};
constexpr engine::Vec2 kMarkerPosition{39, -70};
constexpr float kMarkerScale = 1.7f;

constexpr int kHintEffectLayoutId = 2727;
constexpr int kHintEffectChildId = 2729;
constexpr int kHintEffectLastFrame = 320;
constexpr engine::Vec2 kHintOverlayPosition{-2, 5};

// Tags, so that a new look replaces the running one of the same kind.
constexpr int kLockTintTag = 0x7111;

// An empty result means the type has no fixed face; initTile then leaves the sprite without a
// frame.
std::string_view boosterFace(MahjongTypes type) {
    switch (type) {
        case kTileHint: return TILE_FRAME("may_parser.png");
        case kTileRocket: return TILE_FRAME("may_shout.png");
        case kTileBucket: return TILE_FRAME("may_hyperlink.png");
        default: return {};
    }
}
#undef TILE_FRAME

bool kindInGroup(int kind, int first, int last) { return kind >= first && kind <= last; }

engine::FiniteTimeAction* sineOutScale(float seconds, float scale) {
    return engine::EaseSineOut::create(engine::ScaleTo::create(seconds, scale));
}

}  // namespace

NodeMahjongTile* NodeMahjongTile::create(const MahjongData& data, int kind) {
    NodeNormalTile* tile = NodeNormalTile::create(kind);
    if (!tile) return nullptr;
    tile->setGridData(data);
    // Set directly and not through setLocked(), so no refresh runs and no tint starts here.
    tile->locked_ = false;
    return tile;
}

// The shared first step of a tile's setup. The other methods use content_ and face_ without a null
// check, so a tile for which this returned false must not be used.
bool NodeMahjongTile::initTile(MahjongTypes type, int kind) {
    if (!Node::init()) return false;
    type_ = type;
    kind_ = kind;
    content_ = engine::Node::create();
    face_ = engine::Sprite::create();
    if (!content_ || !face_) return false;
    addChild(content_);
    face_->setAnchorPoint(kFaceAnchor);
    content_->addChild(face_);
    if (const std::string_view frame = boosterFace(type); !frame.empty()) face_->setSpriteFrame(frame);
    return true;
}

void NodeMahjongTile::describe(std::string& out) const {
    Node::describe(out);
    out += " tileType=" + std::to_string(static_cast<int>(type_));
    out += " kind=" + std::to_string(kind_);
    out += " grid=" + engine::formatText("%.1f,%.1f,%.0f", x_, y_, layer_);
    if (locked_) out += " locked";
    if (hintOverlay_) out += " hinted";
}

// The base look ignores the selected flag and only bounces; subclasses add the tint. The five
// steps take 0.35 s together and end exactly at scale, so the tile is left at the size asked for.
// Stopping the running actions first keeps an unfinished bounce from pulling the scale elsewhere.
void NodeMahjongTile::setSelected(bool, bool bounce, float scale) {
    if (!bounce) return;
    stopAllActions();
    setRotation(0);
    runAction(engine::Sequence::create({
        sineOutScale(1.0f / 30, 1.03f * scale),
        sineOutScale(1.0f / 15, 0.85f * scale),
        sineOutScale(1.0f / 12, 1.05f * scale),
        sineOutScale(1.0f / 12, 0.95f * scale),
        sineOutScale(1.0f / 12, scale),
    }));
}

void NodeMahjongTile::refresh() { refreshLockedLook(); }

void NodeMahjongTile::refreshLockedLook() {
    const engine::Color3B target = engine::Color3B::grey(locked_ ? kLockedGrey : 255);
    // A tint still on its way to the other look would end on the wrong grey.
    face_->stopActionByTag(kLockTintTag);
    // The colour on the face decides, not the previous lock state: a tile unlocked halfway through
    // its darkening is still between the greys, so it gets a new tint back to 255.
    if (face_->getColor() == target) return;
    engine::Action* tint = engine::TintTo::create(kLockTintSeconds, target);
    tint->setTag(kLockTintTag);
    face_->runAction(tint);
}

void NodeMahjongTile::setLocked(bool locked) {
    locked_ = locked;
    refresh();
}

// The overlay pointer doubles as the mark that the tile is hinted: the effect and overlay are
// built only while it is null, while the swing restarts on each call with on set. The drawing
// order z is applied both when switching on and when switching off.
void NodeMahjongTile::setHintHighlight(bool on, int z) {
    if (on && !hintOverlay_) {
        const std::string file = getNameTableString(kHintEffectLayoutId);
        if (engine::Node* effect = engine::Layout::loadNode(file)) {
            // The effect hangs on the tile and not on the content node, so it stays still while
            // the face swings. No pointer to it is kept; switching off finds it by this name.
            addChild(effect, 0, getNameTableString(kHintEffectChildId));
            if (engine::Timeline* timeline = engine::Layout::loadTimeline(file)) {
                effect->runAction(timeline);
                timeline->gotoFrameAndPlay(0, kHintEffectLastFrame, true);
            }
        }
        hintOverlay_ = engine::Sprite::createWithSpriteFrameName(std::string(kHintOverlayFrame));
        if (hintOverlay_) {
            hintOverlay_->setAnchorPoint(kFaceAnchor);
            hintOverlay_->setColor(kHintColour);
            hintOverlay_->setPosition(kHintOverlayPosition);
            content_->addChild(hintOverlay_);
            hintOverlay_->runAction(engine::RepeatForever::create(engine::Sequence::create({
                engine::FadeOut::create(0.33f),
                engine::FadeIn::create(0.33f),
                engine::DelayTime::create(0.5f),
            })));
        }
    }
    setLocalZOrder(z);
    if (on) {
        // A tile hinted again restarts its swing; two swings at once would drift past their range.
        content_->stopAllActions();
        // The turns add up to zero, so each round starts from 5 degrees again: 5, 20, -10, 5, and
        // the same once more. Without this reset a swing cut off at 20 would restart there and
        // range from 5 to 35.
        content_->setRotation(5);
        content_->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::RotateBy::create(0.2f, 15),
            engine::RotateBy::create(0.4f, -30),
            engine::RotateBy::create(0.2f, 15),
            engine::RotateBy::create(0.2f, 15),
            engine::RotateBy::create(0.4f, -30),
            engine::RotateBy::create(0.2f, 15),
            engine::DelayTime::create(0.2f),
        })));
        return;
    }
    if (hintOverlay_) {
        hintOverlay_->removeFromParent();
        // Cleared so that the next hint builds a new overlay and describe() stops reporting the
        // tile as hinted.
        hintOverlay_ = nullptr;
    }
    content_->stopAllActions();
    content_->setRotation(0);
    removeChildByName(getNameTableString(kHintEffectChildId));
}

// Equal kinds match, and so do two different kinds of the same group: 34 pairs with 37, but 37
// does not pair with 38. Booster tiles match nothing here, and locks are not looked at, so the
// caller has to test them.
bool NodeMahjongTile::matches(const NodeMahjongTile* other) const {
    if (!other || !isNormal() || !other->isNormal()) return false;
    const int a = kind_, b = other->kind_;
    return a == b || (kindInGroup(a, 34, 37) && kindInGroup(b, 34, 37)) ||
           (kindInGroup(a, 38, 41) && kindInGroup(b, 38, 41));
}

// In the parent's coordinates, around the tile's position. It follows the current scale, so it
// grows and shrinks during a bounce; the swing of a hint does not change it, as that turns only
// the content node.
engine::Rect NodeMahjongTile::touchBox() const {
    const float s = getScale();
    const engine::Vec2 p = getPosition();
    return {p.x - kBoxHalfWidth * s, p.y - kBoxBelow * s, 2 * kBoxHalfWidth * s, kBoxHeight * s};
}

// --- normal tile

bool NodeNormalTile::init(int kind) {
    if (!initTile(kTileNormal, kind)) return false;
    // Has to follow initTile(), which makes the face and content nodes that the refresh works on.
    refresh();
    return true;
}

std::string NodeNormalTile::faceFrame(int kind) {
    if (kind < 0 || kind >= kKindCount) return {};
    return std::string(kFaces[kind]);
}

bool NodeNormalTile::hasNoTicket() const {
    for (int n : tickets_)
        if (n != 0) return false;
    return true;
}

engine::Node* NodeNormalTile::ticketMarker(TileTicket t) const {
    return content_->getChildByName(kMarkers[static_cast<int>(t)].childName);
}

// Brings the lock tint, the face and the ticket markers in line with the fields, and can be called
// repeatedly: a marker already there is not added twice.
void NodeNormalTile::refresh() {
    refreshLockedLook();
    if (kind_ < 0 || kind_ >= kKindCount)
        TC_WARN("tile: kind %d has no face; the face stays as it was", kind_);
    else if (engine::SpriteFrame* frame = faceFrameOf(kind_))
        face_->setSpriteFrame(frame);
    for (int i = 0; i < kTileTicketKinds; ++i) {
        // markers_ remembers which markers were present after the last refresh, one bit per ticket
        // kind, so index 2 has the value 4. It spares the lookup by name for tiles without
        // tickets.
        const unsigned bit = 1u << i;
        // Without tickets and without a marker of ours there is nothing to add or remove.
        if (tickets_[i] < 1 && !(markers_ & bit)) continue;
        const MarkerLook& look = kMarkers[i];
        engine::Node* marker = content_->getChildByName(look.childName);
        if (tickets_[i] >= 1 && !marker) {
            engine::Node* made = engine::Layout::loadNode(getNameTableString(look.layoutNameId));
            if (!made) {
                // The bit stays clear when the layout cannot be loaded; the next refresh tries
                // again while the count is at least 1.
                markers_ &= ~bit;
                continue;
            }
            made->setPosition(kMarkerPosition);
            made->setScale(kMarkerScale);
            content_->addChild(made, 0, look.childName);
            marker = made;
        } else if (tickets_[i] == 0 && marker) {
            marker->removeFromParent();
            marker = nullptr;
        }
        // The bit follows the node really found or made, so a marker removed from elsewhere is
        // noticed at the next refresh that looks for it.
        if (marker)
            markers_ |= bit;
        else
            markers_ &= ~bit;
    }
}

void NodeNormalTile::setSelected(bool selected, bool bounce, float scale) {
    NodeMahjongTile::setSelected(selected, bounce, scale);
    // Also ends a running lock tint, which would otherwise compete with the selection tint for the
    // face's colour.
    face_->stopAllActions();
    // Deselecting without a bounce turns the face white at once, whatever locked_ says; the next
    // refresh tints a locked tile grey again.
    if (!selected && !bounce) {
        face_->setColor(engine::Color3B::white());
        return;
    }
    face_->runAction(engine::TintTo::create(kSelectTintSeconds, selected ? kSelectedTint : engine::Color3B::white()));
}

// --- booster tiles

void NodeBoosterTile::setSelected(bool selected, bool bounce, float scale) {
    // Selecting a booster uses it up: after 0.33 s, nearly the whole bounce, it shrinks to nothing
    // in 0.2 s and takes itself off its parent. Code that holds a pointer to the tile must let go
    // of it before then. Deselecting does no more than the base bounce.
    NodeMahjongTile::setSelected(selected, bounce, scale);
    if (!selected) return;
    face_->runAction(engine::TintTo::create(kSelectTintSeconds, kSelectedTint));
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.33f),
        engine::ScaleTo::create(0.2f, 0.0f),
        engine::RemoveSelf::create(),
    }));
}

// Returns null for the normal type and for unknown numbers, so the caller must check. No grid data
// is passed in, unlike in NodeMahjongTile::create().
NodeMahjongTile* createBoosterTile(int type) {
    switch (type) {
        case kTileHint: return NodeHintTile::create();
        case kTileRocket: return NodeRocketTile::create();
        case kTileBucket: return NodeBucketTile::create();
        default: return nullptr;
    }
}
