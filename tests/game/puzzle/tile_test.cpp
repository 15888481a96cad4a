/*
 * Checks the puzzle tiles from the outside: matching, face pictures, the locked, selected and
 * hinted looks, ticket markers and the touch box. Where a look takes time, the tile goes into the
 * running scene first, and advance() or frame() moves time on between a setter and the reading.
 * Ticket counts, changed kinds and changed frames are read back after refresh(), which brings the
 * tile's nodes in line with them. The frame cache and the log are shared instances, so the test
 * that uses them resets or clears them itself.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/sprites.h"
#include "game/puzzle/mahjong_tile.h"
#include "tests/support/fixture.h"

namespace {

using tilecore::testing::EngineTest;

class TileTest : public EngineTest {
protected:
    // A normal tile in the running scene, so that its actions run.
    NodeNormalTile* normalTile(int kind) {
        NodeNormalTile* tile = NodeNormalTile::create(kind);
        scene()->addChild(tile);
        return tile;
    }
};

TEST_F(TileTest, MatchRuleGroupsTheFlowerAndSeasonKinds) {
    struct Case {
        int a, b;
        bool match;
    };
    // The pairs sit on the edges of two groups: 34 to 37 match across kinds, and so do 38 to 41.
    // So 34 with 37 is true, 37 with 38 is false although they are neighbours, and 33 with 34
    // shows where the first group begins. Kinds 5 and 6 lie outside both groups and need equality.
    const std::vector<Case> cases = {
        {5, 5, true},   {5, 6, false},  {0, 0, true},   {33, 34, false}, {34, 37, true},
        {35, 36, true}, {37, 38, false}, {38, 41, true}, {39, 40, true},  {41, 0, false},
    };
    for (const Case& c : cases) {
        NodeNormalTile* a = NodeNormalTile::create(c.a);
        NodeNormalTile* b = NodeNormalTile::create(c.b);
        // Asked in both directions, because the answer must not depend on which of the two tiles
        // is asked.
        EXPECT_EQ(a->matches(b), c.match) << c.a << " and " << c.b;
        EXPECT_EQ(b->matches(a), c.match) << c.b << " and " << c.a;
    }
}

TEST_F(TileTest, BoosterTilesNeverMatch) {
    // Boosters report kind 0 as well, so a rule that compared kinds alone would call these pairs a
    // match. The type has to take part in the decision.
    NodeNormalTile* normal = NodeNormalTile::create(0);
    for (int type : {kTileHint, kTileRocket, kTileBucket}) {
        NodeMahjongTile* booster = createBoosterTile(type);
        ASSERT_NE(booster, nullptr) << type;
        EXPECT_EQ(booster->type(), type);
        EXPECT_EQ(booster->kind(), 0) << "a booster tile has kind 0, like the normal tile it is compared with";
        EXPECT_FALSE(booster->matches(normal)) << type;
        EXPECT_FALSE(normal->matches(booster)) << type;
        EXPECT_FALSE(booster->matches(createBoosterTile(type))) << type;
    }
    // For these types the factory returns null instead of a tile, so a caller must test the result
    // before using it.
    EXPECT_EQ(createBoosterTile(1), nullptr) << "type 1 is not used";
    EXPECT_EQ(createBoosterTile(kTileNormal), nullptr);
}

TEST_F(TileTest, FactoryPlacesANormalUnlockedTile) {
    NodeMahjongTile* tile = NodeMahjongTile::create({3.5f, 2.0f, 4.0f}, 17);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isNormal());
    EXPECT_EQ(tile->kind(), 17);
    // The first argument holds grid x, grid y and layer, in that order. The 3.5 must come back
    // unrounded, since a tile may lie half a cell off the grid.
    EXPECT_FLOAT_EQ(tile->gridX(), 3.5f);
    EXPECT_FLOAT_EQ(tile->gridY(), 2.0f);
    EXPECT_FLOAT_EQ(tile->layer(), 4.0f);
    EXPECT_FALSE(tile->isLocked());
    EXPECT_EQ(tile->face()->getSpriteFrameName(), NodeNormalTile::faceFrame(17));
    EXPECT_EQ(tile->face()->getAnchorPoint(), NodeMahjongTile::kFaceAnchor);
}

TEST_F(TileTest, EveryKindHasAFaceOfItsOwn) {
    std::set<std::string> faces;
    for (int kind = 0; kind < NodeMahjongTile::kKindCount; ++kind) {
        const std::string face = NodeNormalTile::faceFrame(kind);
        // With a start position of 0, rfind can only find the text at the very beginning, which
        // makes this a prefix test.
        EXPECT_EQ(face.rfind("template/french/holiday/", 0), 0u) << kind;
        faces.insert(face);
    }
    // A set drops duplicates, so two kinds that shared a face would leave fewer entries than
    // kKindCount.
    EXPECT_EQ(faces.size(), static_cast<std::size_t>(NodeMahjongTile::kKindCount));
    EXPECT_EQ(NodeNormalTile::faceFrame(-1), "");
    EXPECT_EQ(NodeNormalTile::faceFrame(42), "");
    // A kind without a face keeps the face it had.
    NodeNormalTile* tile = normalTile(4);
    tile->setKind(99);
    tile->refresh();
    EXPECT_EQ(tile->face()->getSpriteFrameName(), NodeNormalTile::faceFrame(4));
}

TEST_F(TileTest, LockedLookTintsToGreyAndBack) {
    NodeNormalTile* tile = normalTile(2);
    tile->setLocked(true);
    EXPECT_TRUE(tile->isLocked());
    advance(0.1);
    // Halfway through the tint the red channel lies strictly between white and the grey. The next
    // step brings the total to 0.1 + 0.15 = 0.25 s, past the 0.2 s, so the final grey can be
    // compared exactly.
    const engine::Color3B half = tile->face()->getColor();
    EXPECT_LT(half.r, 255);
    EXPECT_GT(half.r, NodeMahjongTile::kLockedGrey) << "the tint takes 0.2 s";
    advance(0.15);
    EXPECT_EQ(tile->face()->getColor(), engine::Color3B::grey(NodeMahjongTile::kLockedGrey));
    tile->setLocked(false);
    advance(0.25);
    EXPECT_EQ(tile->face()->getColor(), engine::Color3B::white());
}

TEST_F(TileTest, AnUnlockBeforeTheGreyShowsEndsWhite) {
    NodeNormalTile* tile = normalTile(2);
    tile->setLocked(true);
    tile->setLocked(false);
    // Longer than the 0.2 s tint: a grey tint left running by the first call would have reached
    // its end by now and would show.
    advance(0.3);
    EXPECT_EQ(tile->face()->getColor(), engine::Color3B::white());
}

TEST_F(TileTest, ALockedLookThatIsAlreadyShownStartsNoTint) {
    NodeNormalTile* tile = normalTile(2);
    tile->setLocked(false);
    EXPECT_EQ(tile->face()->getNumberOfRunningActions(), 0u);
    tile->setLocked(true);
    // Lets the first tint run out. Otherwise its action would still be counted below, and the test
    // could not tell it from one started by the second call.
    advance(0.3);
    tile->setLocked(true);
    EXPECT_EQ(tile->face()->getNumberOfRunningActions(), 0u);
}

TEST_F(TileTest, TicketMarkersFollowTheirCounts) {
    NodeNormalTile* tile = normalTile(0);
    EXPECT_TRUE(tile->hasNoTicket());
    tile->setTickets(TileTicket::Merge, 2);
    tile->setTickets(TileTicket::WishWheel, 1);
    tile->refresh();
    EXPECT_FALSE(tile->hasNoTicket());
    engine::Node* merge = tile->ticketMarker(TileTicket::Merge);
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->getName(), "NodeCardMergeTicket");
    // Markers hang under content(), not under the tile node itself, so they move with whatever
    // content() does, such as the hint swing.
    EXPECT_EQ(merge->getParent(), tile->content());
    EXPECT_EQ(merge->getPosition(), engine::Vec2(39, -70));
    EXPECT_FLOAT_EQ(merge->getScale(), 1.7f);
    EXPECT_NE(tile->ticketMarker(TileTicket::WishWheel), nullptr);
    EXPECT_EQ(tile->ticketMarker(TileTicket::MagicPair), nullptr);

    // Staying positive adds no second marker.
    tile->setTickets(TileTicket::Merge, 3);
    tile->refresh();
    std::size_t mergeMarkers = 0;
    for (engine::Node* child : tile->content()->getChildren())
        if (child->getName() == "NodeCardMergeTicket") ++mergeMarkers;
    EXPECT_EQ(mergeMarkers, 1u);

    // Back to 0 removes only that marker; a negative count changes nothing.
    tile->setTickets(TileTicket::Merge, 0);
    // This count was 1, so its marker must survive the -1. The other half of the rule follows with
    // TreasureExpress, which has no marker: there a -1 must not create one.
    tile->setTickets(TileTicket::WishWheel, -1);
    tile->refresh();
    EXPECT_EQ(tile->ticketMarker(TileTicket::Merge), nullptr);
    EXPECT_NE(tile->ticketMarker(TileTicket::WishWheel), nullptr);
    tile->setTickets(TileTicket::TreasureExpress, -1);
    tile->refresh();
    EXPECT_EQ(tile->ticketMarker(TileTicket::TreasureExpress), nullptr);
}

TEST_F(TileTest, EachEventHasItsOwnMarkerName) {
    // These are exact node names, compared letter by letter. Changing the spelling on one side
    // only, here or in the tile, makes the lookup by name disagree.
    const std::vector<std::pair<TileTicket, std::string>> names = {
        {TileTicket::MagicPair, "NodeCardMaigcPairTicket"},
        {TileTicket::Merge, "NodeCardMergeTicket"},
        {TileTicket::WishWheel, "NodeWishWheelCardTicket"},
        {TileTicket::TreasureExpress, "NodeTreasureExpressCardTicket"},
    };
    for (const auto& [ticket, name] : names) {
        NodeNormalTile* tile = normalTile(1);
        tile->setTickets(ticket, 1);
        tile->refresh();
        ASSERT_NE(tile->ticketMarker(ticket), nullptr) << name;
        EXPECT_EQ(tile->ticketMarker(ticket)->getName(), name);
    }
}

TEST_F(TileTest, AMarkerTakenOffFromOutsideComesBackAtTheNextRefresh) {
    NodeNormalTile* tile = normalTile(0);
    tile->setTickets(TileTicket::MagicPair, 1);
    tile->refresh();
    engine::Node* marker = tile->ticketMarker(TileTicket::MagicPair);
    ASSERT_NE(marker, nullptr);
    // The tile is not told about this removal. Its next refresh has to notice that the marker has
    // left content() and build another, although the count has stayed at 1.
    tile->content()->removeChild(marker);
    tile->refresh();
    ASSERT_NE(tile->ticketMarker(TileTicket::MagicPair), nullptr);
    // Gone from outside while the count is 0: nothing to remove, and nothing comes back.
    tile->ticketMarker(TileTicket::MagicPair)->removeFromParent();
    tile->setTickets(TileTicket::MagicPair, 0);
    tile->refresh();
    EXPECT_EQ(tile->ticketMarker(TileTicket::MagicPair), nullptr);
    EXPECT_EQ(tile->content()->getChildrenCount(), 1u) << "only the face";
}

// The tile keeps the faces it found; a frame replaced, removed or reset in the cache must still show.
TEST_F(TileTest, TheFaceFollowsTheFrameCache) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    const std::string name = NodeNormalTile::faceFrame(9);
    NodeNormalTile* first = normalTile(9);
    // No frame was registered under this name here, yet the face has one: outside strict mode the
    // cache supplies it on demand.
    engine::SpriteFrame* onDemand = first->face()->getSpriteFrame();
    ASSERT_NE(onDemand, nullptr);
    EXPECT_EQ(onDemand->getName(), name);
    EXPECT_EQ(normalTile(9)->face()->getSpriteFrame(), onDemand) << "one frame for every face of a kind";

    // Registers another frame under the same name. A tile that relied on the frame it found
    // earlier would keep showing the old one, so refresh must ask the cache again.
    cache.addSpriteFrame(engine::SpriteFrame::create(name, "atlas/faces.png", engine::Rect(0, 0, 96, 128)), name);
    first->refresh();
    EXPECT_EQ(first->face()->getSpriteFrame(), cache.getSpriteFrameByName(name));
    EXPECT_EQ(first->face()->getFileName(), "atlas/faces.png");
    EXPECT_EQ(normalTile(9)->face()->getContentSize(), engine::Size(96, 128));

    cache.reset();
    // Strict mode makes a missing name an error instead of supplying a frame on demand. It needs
    // the reset before it, or the frame registered above would still be found.
    cache.setStrict(true);
    // Emptied before the tile is created, so that the error found below comes from that creation.
    engine::Log::clearHistory();
    NodeNormalTile* strict = normalTile(9);
    EXPECT_EQ(strict->face()->getSpriteFrame(), nullptr) << "no frame of that name any more";
    EXPECT_TRUE(engine::Log::contains(name, engine::LogLevel::Error));
    first->refresh();
    EXPECT_EQ(first->face()->getFileName(), "atlas/faces.png") << "a face that cannot be found stays as it was";

    // The tile that began without a frame must pick one up as soon as the name exists, so a failed
    // lookup may not be remembered for good.
    cache.addSpriteFrame(engine::SpriteFrame::create(name, "atlas/other.png", engine::Rect(0, 0, 8, 8)), name);
    strict->refresh();
    EXPECT_EQ(strict->face()->getFileName(), "atlas/other.png");
}

TEST_F(TileTest, SelectionTintsTheFaceAndDeselectionWhitensIt) {
    NodeNormalTile* tile = normalTile(3);
    tile->setSelected(true, false, 0.5f);
    advance(0.4);
    EXPECT_EQ(tile->face()->getColor(), NodeMahjongTile::kSelectedTint);
    // Neither flag: white at once, no tint action.
    tile->setSelected(false, false, 0.5f);
    EXPECT_EQ(tile->face()->getColor(), engine::Color3B::white());
    EXPECT_EQ(tile->face()->getNumberOfRunningActions(), 0u);
}

TEST_F(TileTest, BounceEndsAtTheBoardScale) {
    NodeNormalTile* tile = normalTile(3);
    tile->setScale(0.5f);
    tile->setRotation(12);
    tile->setSelected(false, true, 0.5f);
    // Read before any time passes: the 12 degrees are dropped at the call, not during the bounce.
    EXPECT_FLOAT_EQ(tile->getRotation(), 0.0f);
    // 1/30 + 1/15 = 0.1 s leads to the lowest point, 0.85 * 0.5 = 0.425. The dip is relative to
    // the board scale passed in, and the bounce must return to 0.5, not to 1.
    advance(1.0 / 30 + 1.0 / 15);
    EXPECT_NEAR(tile->getScale(), 0.85f * 0.5f, 1e-4) << "the bounce dips to 0.85 of the scale";
    advance(0.3);
    EXPECT_FLOAT_EQ(tile->getScale(), 0.5f);
    EXPECT_EQ(tile->face()->getColor(), engine::Color3B::white()) << "deselected after a bounce";
}

TEST_F(TileTest, ATakenBoosterTileLeavesItsParent) {
    // The tile takes itself out of the scene during the test, and getParent() is still called
    // afterwards. The Ref keeps it alive until then.
    const engine::Ref<NodeMahjongTile> rocket = createBoosterTile(kTileRocket);
    scene()->addChild(rocket.get());
    rocket->setSelected(true, true, 0.5f);
    // Waiting and shrinking end at 0.33 + 0.2 = 0.53 s. At 0.45 s the tile is still shrinking; at
    // 0.6 s it must be gone.
    advance(0.45);
    EXPECT_NE(rocket->getParent(), nullptr) << "it waits 0.33 s, then shrinks for 0.2 s";
    advance(0.15);
    EXPECT_EQ(rocket->getParent(), nullptr);
}

TEST_F(TileTest, ADeselectedBoosterTileStays) {
    NodeMahjongTile* hint = createBoosterTile(kTileHint);
    scene()->addChild(hint);
    hint->setSelected(false, false, 0.5f);
    advance(1.0);
    EXPECT_EQ(hint->getParent(), scene());
}

TEST_F(TileTest, TouchBoxReachesFurtherUpThanDown) {
    NodeNormalTile* tile = NodeNormalTile::create(0);
    tile->setPosition(100, 200);
    tile->setScale(0.5f);
    // With scale 0.5 the box runs 44 to each side of x = 100, but 55.5 down and 58.5 up from y =
    // 200. At full scale that is 88, 111 and 117.
    const engine::Rect box = tile->touchBox();
    EXPECT_FLOAT_EQ(box.minX(), 56.0f);
    EXPECT_FLOAT_EQ(box.maxX(), 144.0f);
    EXPECT_FLOAT_EQ(box.minY(), 144.5f);
    EXPECT_FLOAT_EQ(box.maxY(), 258.5f);
}

TEST_F(TileTest, HintLookWigglesUntilItIsLifted) {
    NodeNormalTile* tile = normalTile(7);
    tile->setHintHighlight(true, 500);
    EXPECT_TRUE(tile->isHinted());
    EXPECT_EQ(tile->getLocalZOrder(), 500);
    EXPECT_NE(tile->getChildByName("hintEffect"), nullptr);
    // The swing begins at its middle, (-10 + 20) / 2 = 5 degrees.
    EXPECT_FLOAT_EQ(tile->content()->getRotation(), 5.0f);
    // The swing stays between -10 and 20 degrees.
    float low = 100, high = -100;
    for (int f = 0; f < 120; ++f) {
        frame();
        low = std::min(low, tile->content()->getRotation());
        high = std::max(high, tile->content()->getRotation());
    }
    EXPECT_NEAR(low, -10.0f, 0.5f);
    EXPECT_NEAR(high, 20.0f, 0.5f);

    // A second call adds no second overlay, and the swing keeps its range.
    const std::size_t children = tile->content()->getChildrenCount();
    tile->setHintHighlight(true, 501);
    EXPECT_EQ(tile->content()->getChildrenCount(), children);
    low = 100, high = -100;
    // Five times as many frames as before: a second swing running on top of the first would have
    // time to push the angle out of the range.
    for (int f = 0; f < 600; ++f) {
        frame();
        low = std::min(low, tile->content()->getRotation());
        high = std::max(high, tile->content()->getRotation());
    }
    EXPECT_NEAR(low, -10.0f, 0.5f);
    EXPECT_NEAR(high, 20.0f, 0.5f);

    tile->setHintHighlight(false, 900);
    EXPECT_FALSE(tile->isHinted());
    EXPECT_EQ(tile->getLocalZOrder(), 900);
    EXPECT_EQ(tile->getChildByName("hintEffect"), nullptr);
    // Lifting the hint must put the angle back to 0, because stopping the swing alone would leave
    // the content tilted at whatever angle it had reached.
    EXPECT_FLOAT_EQ(tile->content()->getRotation(), 0.0f);
    EXPECT_EQ(tile->content()->getNumberOfRunningActions(), 0u);
}

TEST_F(TileTest, LiftingATileThatWasNotHintedOnlyMovesIt) {
    NodeNormalTile* tile = normalTile(7);
    const std::size_t children = tile->getChildrenCount();
    tile->setHintHighlight(false, 42);
    EXPECT_EQ(tile->getLocalZOrder(), 42);
    EXPECT_EQ(tile->getChildrenCount(), children);
    EXPECT_FALSE(tile->isHinted());
}

}  // namespace
