/*
 * Chooses the frame for the last die face rolled and for a building by joining a path prefix, a
 * table entry and ".png". A null sprite or an index outside the table leaves everything as it was.
 */
#include <array>

#include "engine/sprites.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"

namespace {

constexpr const char* kDie = "hundred/grant/sister/glad_";
// By face: the board's normal and super die, then the alternate set's normal and super die.
constexpr std::array<std::array<const char*, 4>, JourneyState::kFaceCount> kDieFaces{{
    {"surf", "phonetelephone", "delegate", "ruler"},
    {"hairstyle", "nearest", "february", "but"},
    {"er", "yip", "monitor", "write_only"},
    {"as", "error", "battery", "moving"},
    {"parent", "copy", "create", "handle"},
    {"record", "dispatch", "command", "fix"},
    {"address", "view", "iceberg", "bank"},
    {"steep", "northern", "byte", "playground"},
}};

constexpr const char* kBuilding = "hundred/grant/serialization/glad_";
// Fewer names than kBuildingCount would still compile and leave null entries, which the string
// join cannot take.
constexpr std::array<const char*, JourneyState::kBuildingCount> kBuildings{
    "hall", "help", "motion", "nine", "personal", "uri", "atomic", "aggregation"};

}  // namespace

void showJourneyDieFace(engine::Sprite* sprite, bool alternate) {
    const int face = JourneyState::lastFace();
    if (!sprite || face < 0 || face >= JourneyState::kFaceCount) return;
    const bool super = JourneyState::superDiceSecondsLeft() > 0;
    // The column is 0 or 2 for the set, plus 1 while super dice run: face 0, alternate and super,
    // gives column 3, "ruler".
    sprite->setSpriteFrame(std::string(kDie) + kDieFaces[face][(alternate ? 2 : 0) + (super ? 1 : 0)] + ".png");
}

void showJourneyBuildingPicture(engine::Sprite* sprite, int building) {
    if (!sprite || building < 0 || building >= JourneyState::kBuildingCount) return;
    sprite->setSpriteFrame(std::string(kBuilding) + kBuildings[building] + ".png");
}
