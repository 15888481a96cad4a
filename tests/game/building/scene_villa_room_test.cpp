#include <cmath>
#include <string>

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/touch.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_data.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/stored_settings.h"
#include "game/services/text_formatter.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"

class SceneVillaTest : public tilecore::testing::EngineTest {
protected:
    void TearDown() override {
        setTallScreen(0);
        EngineTest::TearDown();
    }
    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

    // The room of villa as the map makes it, with steps built and maxPetIndex at highest (the villa
    // itself unless told).
    SceneVilla* enter(int villa, int steps, int highest = -1) {
        store().setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, villa), steps);
        store().setInt(SceneVilla::kMaxPetKey, highest < 0 ? villa : highest);
        SceneVilla::m_petIndex = villa;
        SceneVilla::isShow = true;
        SceneVilla* room = SceneVilla::create();
        EXPECT_NE(room, nullptr);
        if (room) scene()->addChild(room, -2);
        return room;
    }
    static void press(SceneVilla* room, int tag) { room->onFurniturePressed(tag); }
    static void release(SceneVilla* room, int tag) { room->onFurnitureReleased(tag); }
    static void drag(SceneVilla* room, engine::Vec2 delta) {
        engine::Touch touch;
        touch.previousLocation = {360, 640};
        touch.location = touch.previousLocation + delta;
        room->onTouchMoved(touch);
    }
    static bool near(engine::Vec2 a, engine::Vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }
};

namespace {

bool shown(const engine::Node* node) { return node && node->isVisible(); }

}  // namespace

// A villa with nothing built shows every old piece and none of its pieces, the marker at its first
// spot with only the first hint; a villa with every step built shows every piece and extra part and
// no old piece, marker or panel.
TEST_F(SceneVillaTest, EntryShowsWhatIsBuilt) {
    for (int v = 0; v < SceneVilla::kVillaCount; ++v) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(testing::Message() << "villa " << v << (full ? " full" : " empty"));
            const int n = SceneVilla::kStepCounts[v];
            SceneVilla* room = enter(v, full ? n : 0);
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->stepCount(), n);
            EXPECT_EQ(store().getInt(SceneVilla::kPetIndexKey), v);
            for (int i = 0; i < n; ++i) {
                ASSERT_NE(room->piece(i), nullptr) << "piece " << i;
                const bool replaced = v == 0 && i == villa::kReplacedPiece;
                EXPECT_EQ(shown(room->piece(i)), full && !replaced) << "piece " << i;
                EXPECT_EQ(room->oldPiece(i) != nullptr, villa::hasOldPiece(v, i)) << "old piece " << i;
                if (room->oldPiece(i)) {
                    EXPECT_EQ(shown(room->oldPiece(i)), !full) << "old piece " << i;
                }
                ASSERT_NE(room->stepHint(i), nullptr) << "hint " << i;
                EXPECT_EQ(shown(room->stepHint(i)), !full && i == 0) << "hint " << i;
                EXPECT_EQ(room->piece(i)->getTag(), i);
            }
            for (const villa::ExtraPart& part : villa::extraParts(v)) {
                engine::Node* node = room->extraPart(part.nameId);
                ASSERT_NE(node, nullptr) << "part " << part.nameId;
                EXPECT_EQ(node->getTag(), part.step);
                EXPECT_EQ(shown(node), full || part.keepsLayoutVisibility) << "part " << part.nameId;
            }
            EXPECT_EQ(shown(room->marker()), !full);
            EXPECT_EQ(shown(room->panel()), !full);
            if (!full) {
                EXPECT_TRUE(near(room->marker()->getPosition(), villa::markerSpot(v, 0)));
            }
            EXPECT_EQ(room->markerButton()->getTag(), n + 1);
            EXPECT_EQ(room->panelButton()->getTag(), n + 2);
            EXPECT_EQ(room->buildButton()->getTag(), n + 2);
            EXPECT_EQ(room->costButton()->getTag(), n + 3);
            EXPECT_EQ(room->petButton()->getTag(), SceneVilla::kPetTag);
            EXPECT_EQ(room->backgroundButton()->getTag(), SceneVilla::kBackgroundTag);
            room->removeFromParent();
        }
    }
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

// Only the villa's own picture group shows in the marker; the cost label shows the villa's price; the
// finger shows for a player past the first build who can pay for more than two pieces. The marker
// pulses in a loop from the start; the panel stands closed at its first frame.
TEST_F(SceneVillaTest, MarkerPicturesCostAndFinger) {
    struct Case {
        int villa;
        int stars;
        bool firstClear;
        bool finger;
        const char* cost;
    };
    const Case cases[] = {
        {0, 7, true, true, "3"}, {0, 6, true, false, "3"}, {0, 30, false, false, "3"}, {3, 13, true, true, "6"},
        {3, 12, true, false, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "villa " << c.villa << ", " << c.stars << " stars");
        SceneVilla::setStarCount(c.stars);
        store().setBool(SceneVilla::kFirstClearKey, c.firstClear);
        SceneVilla* room = enter(c.villa, 2);
        frame();
        ASSERT_NE(room->markerTimeline(), nullptr);
        EXPECT_TRUE(room->markerTimeline()->isPlaying());
        EXPECT_TRUE(room->markerTimeline()->isLooping());
        EXPECT_EQ(room->markerTimeline()->getEndFrame(), 130);
        ASSERT_NE(room->panelTimeline(), nullptr);
        EXPECT_EQ(room->panelTimeline()->getCurrentFrame(), 0);
        EXPECT_FALSE(room->panelButton()->isVisible());
        for (int k = 1; k <= 5; ++k) {
            engine::Node* group = room->markerButton()->getChildByName(TextFormatter::numbered("node_guide_", k));
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->isVisible(), k - 1 == c.villa) << k;
        }
        EXPECT_EQ(shown(room->finger()), c.finger);
        auto* label = engine::Layout::child<engine::Text>(room->costButton(), "costLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.cost);
        room->removeFromParent();
    }
}

// In the first villa piece 13 takes piece 12's place, and the sub-pieces of pieces 7 and 23 show from
// the eighth step on.
TEST_F(SceneVillaTest, FirstVillaReplacedPieceAndSubPieces) {
    struct Case {
        int steps;
        bool piece12;
        bool subPieces;
    };
    for (const Case& c : {Case{7, false, false}, Case{8, false, true}, Case{13, true, true}, Case{14, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps");
        SceneVilla* room = enter(0, c.steps);
        EXPECT_EQ(shown(room->piece(12)), c.piece12);
        EXPECT_EQ(shown(room->piece(13)), c.steps > 13);
        EXPECT_TRUE(near(room->piece(13)->getPosition(), room->piece(12)->getPosition()));
        for (int step : villa::kSubPieceSteps) {
            for (int id : villa::kSubPieceIds) EXPECT_EQ(shown(room->subPiece(step, id)), c.subPieces) << step << "/" << id;
        }
        // The old piece of step 1 is a group whose siblings never show.
        EXPECT_EQ(room->oldPiece(1)->getName(), "firstOldPiece");
        EXPECT_EQ(shown(room->oldPiece(1)), c.steps < 2);
        EXPECT_FALSE(shown(engine::Layout::child(room->room(), "oldPieceSibling1")));
        EXPECT_FALSE(shown(engine::Layout::child(room->room(), "oldPieceSibling2")));
        room->removeFromParent();
    }
}

// The marker stands on the next piece's place; the panel with it, kept inside the room.
TEST_F(SceneVillaTest, MarkerAndPanelFollowTheNextStep) {
    EXPECT_TRUE(near(villa::markerSpot(0, 0), {800, 320}));
    EXPECT_TRUE(near(villa::markerSpot(0, 1), {880, 780}));
    struct Clamp {
        int villa;
        float x;
        float panelX;
    };
    for (const Clamp& c : {Clamp{0, 20, 50}, Clamp{0, 1500, 1360}, Clamp{1, 1500, 1500}, Clamp{1, 2180, 1632},
                           Clamp{2, 1380, 1360}, Clamp{4, 700, 700}}) {
        EXPECT_FLOAT_EQ(villa::panelX(c.villa, c.x), c.panelX) << "villa " << c.villa << " x " << c.x;
    }
    // Every piece of every room lies where its marker stood.
    for (int v = 0; v < SceneVilla::kVillaCount; ++v) {
        SceneVilla* room = enter(v, 0);
        for (int i = 0; i < room->stepCount(); ++i) {
            EXPECT_TRUE(near(room->piece(i)->getPosition(), villa::markerSpot(v, i))) << "villa " << v << " piece " << i;
        }
        room->removeFromParent();
    }
    struct Step {
        int villa;
        int steps;
        float panelX;
    };
    // Villa 0 step 5 and villa 1 step 9 stand near the right wall; villa 1's wide room lets its panel go further.
    for (const Step& s : {Step{0, 5, 1360}, Step{1, 9, 1632}, Step{1, 8, 1632}, Step{2, 3, 1090}}) {
        SCOPED_TRACE(testing::Message() << "villa " << s.villa << " after " << s.steps);
        SceneVilla* room = enter(s.villa, s.steps);
        const engine::Vec2 spot = villa::markerSpot(s.villa, s.steps);
        EXPECT_TRUE(near(room->marker()->getPosition(), spot));
        EXPECT_TRUE(near(room->panel()->getPosition(), {s.panelX, spot.y}));
        for (int i = 0; i < room->stepCount(); ++i) EXPECT_EQ(shown(room->stepHint(i)), i == s.steps) << i;
        // A step stored behind the room's back moves the marker on at the next refresh.
        store().setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, s.villa), s.steps + 1);
        room->refreshStepMarker();
        EXPECT_EQ(room->stepsDone(), s.steps + 1);
        EXPECT_TRUE(near(room->marker()->getPosition(), villa::markerSpot(s.villa, s.steps + 1)));
        EXPECT_TRUE(shown(room->stepHint(s.steps + 1)));
        EXPECT_FALSE(shown(room->stepHint(s.steps)));
        room->removeFromParent();
    }
}

// The room shows the view of the steps built: at once on entry, in a 0.5 s glide after a build; the pet
// starts at the step's spot and is kept where it was left during the visit.
TEST_F(SceneVillaTest, RoomViewsAndPetSpots) {
    struct Case {
        int villa;
        int steps;
        bool tall;
        engine::Vec2 room;
    };
    const Case cases[] = {
        {1, 1, true, {330, 648}}, {1, 1, false, {330, 488}}, {1, 3, true, {330, 648}},
        {1, 3, false, {330, 488}}, {1, 2, true, {800, 648}}, {1, 2, false, {800, 488}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "villa " << c.villa << " after " << c.steps << (c.tall ? " tall" : ""));
        setTallScreen(c.tall ? 1 : 0);
        SceneVilla* room = enter(c.villa, c.steps);
        EXPECT_TRUE(near(room->room()->getPosition(), c.room));
        const engine::Vec2 pet = villa::roomView(c.villa, c.steps).petSpot;
        EXPECT_TRUE(near(room->petButton()->getPosition(), pet));
        EXPECT_EQ(store().getInt(numberedKey(SceneVilla::kPetXKeyPrefix, c.villa)), static_cast<int>(pet.x));
        EXPECT_EQ(store().getInt(numberedKey(SceneVilla::kPetYKeyPrefix, c.villa)), static_cast<int>(pet.y));
        room->removeFromParent();
    }

    setTallScreen(0);
    SceneVilla* room = enter(1, 1);
    store().setInt(numberedKey(SceneVilla::kPetXKeyPrefix, 1), 1800);
    store().setInt(numberedKey(SceneVilla::kPetYKeyPrefix, 1), 900);
    store().setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, 1), 2);
    room->refreshStepMarker();
    room->moveRoomToStep(2);
    EXPECT_TRUE(near(room->petButton()->getPosition(), {1800, 900}));
    EXPECT_TRUE(room->isGliding());
    advance(0.25);
    EXPECT_GT(room->room()->getPosition().x, 330.0f);
    EXPECT_LT(room->room()->getPosition().x, 800.0f);
    advance(0.3);
    EXPECT_FALSE(room->isGliding());
    EXPECT_TRUE(near(room->room()->getPosition(), {800, 488}));
}

// Dragging pans the room no further than its edges; a tall screen shows 160 more of the room, so the
// lower edge stops 160 higher.
TEST_F(SceneVillaTest, PanningStopsAtTheEdges) {
    struct Case {
        int villa;
        bool tall;
        float minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {0, false, -80, 800, 488, 792},
        {0, true, -80, 800, 648, 792},
        {1, false, -480, 1200, 488, 792},
        {4, true, -80, 800, 698, 742},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "villa " << c.villa << (c.tall ? " tall" : ""));
        setTallScreen(c.tall ? 1 : 0);
        SceneVilla* room = enter(c.villa, 0);
        drag(room, {-5000, -5000});
        EXPECT_TRUE(near(room->room()->getPosition(), {c.minX, c.minY}));
        drag(room, {5000, 5000});
        EXPECT_TRUE(near(room->room()->getPosition(), {c.maxX, c.maxY}));
        drag(room, {-30, -20});
        EXPECT_TRUE(near(room->room()->getPosition(), {c.maxX - 30, c.maxY - 20}));
        room->removeFromParent();
    }
    // Without the villa on the map nothing pans.
    setTallScreen(0);
    SceneVilla* room = enter(0, 0);
    const engine::Vec2 before = room->room()->getPosition();
    SceneVilla::isShow = false;
    drag(room, {-40, 0});
    EXPECT_TRUE(near(room->room()->getPosition(), before));
}

// A pressed piece hops (up and down, then a squash) and the listed ones darken with their partners;
// the release brings the colour back. Piece 1 stays put.
TEST_F(SceneVillaTest, PressedPiecesHopAndDarken) {
    SceneVilla* room = enter(3, 26);
    const engine::Vec2 home = room->piece(2)->getPosition();
    press(room, 2);
    EXPECT_TRUE(room->isHopping(2));
    EXPECT_FALSE(room->piece(2)->isEnabled());
    EXPECT_EQ(room->piece(2)->getColor().r, 213);
    EXPECT_EQ(room->extraPart(657)->getColor().r, 213);
    EXPECT_NE(room->extraPart(657)->getActionByTag(0x7a12), nullptr);
    advance(0.15);
    EXPECT_NEAR(room->piece(2)->getPosition().y, home.y + 15, 0.5);
    // A second press while it hops does not start another hop.
    press(room, 2);
    advance(0.5);
    EXPECT_FALSE(room->isHopping(2));
    EXPECT_TRUE(room->piece(2)->isEnabled());
    EXPECT_TRUE(near(room->piece(2)->getPosition(), home));
    EXPECT_FLOAT_EQ(room->piece(2)->getScaleX(), 1.428f);
    release(room, 2);
    EXPECT_EQ(room->piece(2)->getColor().r, 255);
    EXPECT_EQ(room->extraPart(657)->getColor().r, 255);

    // A piece that only hops; the second piece never hops.
    press(room, 3);
    EXPECT_TRUE(room->isHopping(3));
    EXPECT_EQ(room->piece(3)->getColor().r, 255);
    press(room, 1);
    EXPECT_FALSE(room->isHopping(1));
    room->removeFromParent();

    // In the first villa the partners hop without darkening.
    room = enter(0, 24);
    press(room, 3);
    EXPECT_EQ(room->piece(3)->getColor().r, 213);
    EXPECT_EQ(room->extraPart(631)->getColor().r, 255);
    EXPECT_NE(room->extraPart(631)->getActionByTag(0x7a12), nullptr);
}

// A room set up for a villa whose steps are all stored but which is not marked complete (a kill
// between the last build and its completion) completes it; a revisited lower villa changes nothing.
TEST_F(SceneVillaTest, SetUpCompletesAFullVilla) {
    struct Case {
        int villa;
        int steps;
        int highest;
        bool completes;
        int maxAfter;
    };
    const Case cases[] = {
        {0, 24, 0, true, 1}, {2, 27, 2, true, 3}, {4, 26, 4, true, 4}, {1, 28, 1, false, 1}, {1, 29, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "villa " << c.villa << " with " << c.steps);
        store().setBool(numberedKey(SceneVilla::kCompleteKeyPrefix, c.villa), false);
        store().setBool(SceneVilla::kRedDotKey, false);
        SceneVilla* room = enter(c.villa, c.steps, c.highest);
        EXPECT_EQ(store().getBool(numberedKey(SceneVilla::kCompleteKeyPrefix, c.villa), false), c.completes);
        EXPECT_EQ(store().getInt(SceneVilla::kMaxPetKey), c.maxAfter);
        EXPECT_EQ(store().getBool(SceneVilla::kRedDotKey, false), c.completes && c.villa < 4);
        if (c.completes) {
            EXPECT_TRUE(store().getBool(numberedKey(SceneVilla::kUnlockKeyPrefix, c.maxAfter), false));
        }
        room->removeFromParent();
    }
}

// A stored step count beyond the villa reads as the villa full; the room goes from the map cleanly.
TEST_F(SceneVillaTest, BadStoredValuesAndRemoval) {
    store().setInt(SceneVilla::kMaxPetKey, 9);
    SceneVilla* room = enter(0, 99, 0);
    EXPECT_EQ(room->stepsDone(), 24);
    EXPECT_TRUE(room->isComplete());
    EXPECT_FALSE(shown(room->marker()));
    EXPECT_EQ(SceneVilla::instance, room);
    EXPECT_TRUE(engine::NotificationCenter::instance().isObserving(room, "show_villa_view"));
    room->removeFromParent();
    EXPECT_FALSE(engine::NotificationCenter::instance().isObserving(room, "show_villa_view"));
    advance(0.1);
    EXPECT_EQ(SceneVilla::instance, nullptr);
}

// A room whose layout cannot be read leaves the map without a background, and nothing stored changes.
TEST_F(SceneVillaTest, BrokenRoomLayoutLeavesAnEmptyRoom) {
    writeAsset("layouts/ccf_memb_wear.json", "{\"version\": 1, \"root\": ");
    engine::Layout::setStrict(false);
    SceneVilla* room = enter(2, 3);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(SceneVilla::instance, room);
    EXPECT_EQ(room->root(), nullptr);
    EXPECT_EQ(room->piece(0), nullptr);
    room->refreshStepMarker();
    room->moveRoomToStep(2);
    drag(room, {30, 30});
    advance(1);
    EXPECT_EQ(room->stepsDone(), 3);
    EXPECT_EQ(store().getInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, 2)), 3);
}

// The map builds the room of the highest unlocked villa behind its controls, at the view of its steps;
// after the fifth villa it builds none.
TEST_F(SceneVillaTest, TheMapShowsTheRoomOfItsVilla) {
    tilecore::testing::keepOnlyChainSteps({});
    store().setInt(SceneVilla::kMaxPetKey, 1);
    store().setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, 1), 2);
    MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp);
    advance(1);
    SceneVilla* room = SceneVilla::instance;
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getParent(), map);
    EXPECT_EQ(room->getLocalZOrder(), -2);
    EXPECT_EQ(room->villa(), 1);
    EXPECT_EQ(store().getInt(SceneVilla::kPetIndexKey), 1);
    ASSERT_NE(room->root(), nullptr);
    EXPECT_TRUE(near(room->room()->getPosition(), {800, 488}));
    EXPECT_TRUE(near(room->marker()->getPosition(), villa::markerSpot(1, 2)));

    store().setBool(numberedKey(SceneVilla::kCompleteKeyPrefix, 4), true);
    tilecore::testing::runMap(kEnterAfterStartUp);
    advance(1);
    EXPECT_EQ(SceneVilla::instance, nullptr);
}
