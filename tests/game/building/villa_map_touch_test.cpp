// The map's touches reach the villa room behind it: a drag pans the room, a drag that starts on the pet
// moves the pet, and a tap on the marker still opens the build panel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/settings_store.h"
#include "game/building/scene_villa.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/stored_settings.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"

namespace {

using engine::Vec2;

// Each test starts on an entered map with the villa room behind it, and reaches that room through
// SceneVilla::instance.
class VillaMapTouchTest : public tilecore::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(7);
        tilecore::testing::keepOnlyChainSteps();
        auto& store = engine::SettingsStore::instance();
        // Stored before the map runs, so the room comes up on villa 1 with five pieces built. The
        // first-clear flag is set because the guide's chain step is not due once it is true, and a
        // guide over the map would take the touches.
        store.setInt(SceneVilla::kMaxPetKey, 1);
        store.setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, 1), 5);
        store.setBool(SceneVilla::kFirstClearKey, true);
        tilecore::testing::runMap(kEnterAfterStartUp, &maps_);
        advance(1.0);
    }
    // Sends one whole touch through the director: down, halfway, full distance, up. The touch ends
    // where the last move left it, so the release adds no distance of its own.
    static void drag(Vec2 from, Vec2 by) {
        auto& director = engine::Director::instance();
        director.touchBegan(from);
        director.touchMoved(from + Vec2(by.x / 2, by.y / 2));
        director.touchMoved(from + by);
        director.touchEnded(from + by);
    }
    // Filled by runMap; the references keep the map scene alive while a test uses it.
    std::vector<engine::Ref<MainMapScene>> maps_;
};

TEST_F(VillaMapTouchTest, ADragPansTheRoomAndTheMarkerStillTakesItsTap) {
    SceneVilla* room = SceneVilla::instance;
    ASSERT_NE(room, nullptr);
    // Somewhere on the room away from the pet.
    const Vec2 start = room->room()->getPosition();
    const Vec2 petAt = room->petButton()->getPosition();
    drag({100, 1000}, {-40, 0});
    EXPECT_FLOAT_EQ(room->room()->getPositionX(), start.x - 40);
    EXPECT_EQ(room->petButton()->getPosition(), petAt) << "the pet stays where it stood in the room";
    // The opposite drag brings the room back to its starting x, so a pan of -40 and then 40 leaves
    // no remainder.
    drag({100, 1000}, {40, 0});
    EXPECT_FLOAT_EQ(room->room()->getPositionX(), start.x);

    // Neither drag may have counted as a tap on the marker, or the tap below would prove nothing.
    ASSERT_FALSE(room->isPanelArmed());
    ASSERT_TRUE(engine::Director::instance().tap(room->markerButton()->worldPosition()));
    EXPECT_TRUE(room->isPanelArmed());
}

TEST_F(VillaMapTouchTest, ADragThatStartsOnThePetMovesThePetAndKeepsItsPlace) {
    SceneVilla* room = SceneVilla::instance;
    ASSERT_NE(room, nullptr);
    const Vec2 roomAt = room->room()->getPosition();
    const Vec2 petAt = room->petButton()->getPosition();
    drag(room->petButton()->worldPosition(), {30, 0});
    EXPECT_FLOAT_EQ(room->petButton()->getPositionX(), petAt.x + 30);
    EXPECT_EQ(room->room()->getPosition(), roomAt) << "a pet's drag is not a pan";
    auto& store = engine::SettingsStore::instance();
    // The default of -1 tells a missing key from a stored place; the x is saved as a whole number,
    // its fraction cut off.
    EXPECT_EQ(store.getInt(numberedKey(SceneVilla::kPetXKeyPrefix, 1), -1), static_cast<int>(petAt.x + 30));
}

}  // namespace
