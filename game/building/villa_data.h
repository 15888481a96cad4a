#pragma once
// The villa rooms' fixed data: layout files and sizes, the old pieces and extra parts of each room, the
// pieces that darken when pressed and what moves with them, the marker's spot for each step and the
// room's view (and the pet's spot) for each count of built steps. The places match the room layouts
// that tools/gen_villa_rooms.py writes.
#include <vector>

#include "engine/geometry.h"

namespace villa {

inline constexpr int kMarkerSpotsPerVilla = 29;

struct RoomSpec {
    const char* layoutFile;  // the editor's name, read through engine::Layout::fileOf
    engine::Size size;
    engine::Vec2 defaultPetSpot;
    engine::Vec2 layoutPosition;  // where the layout sits on the map
};
// The room of villa v (clamped to 0..4).
const RoomSpec& roomSpec(int villa);

// The steps whose piece replaces an old one ("furniture_old_%d"), in order.
const std::vector<int>& oldPieceSteps(int villa);
bool hasOldPiece(int villa, int step);
// In the first villa the old piece of step 1 is a group: the node of this name id shows, its two
// siblings stay hidden.
inline constexpr int kFirstOldPieceId = 628;
inline constexpr int kFirstOldPieceSiblingIds[2] = {629, 630};

// A further button of a step, shown once the step is built (or as the layout has it).
struct ExtraPart {
    int nameId;
    int step;
    bool keepsLayoutVisibility;
};
const std::vector<ExtraPart>& extraParts(int villa);
// The first villa's sub-pieces: children of the pieces of steps 7 and 23, shown from 8 steps on.
inline constexpr int kSubPieceIds[2] = {633, 634};
inline constexpr int kSubPieceSteps[2] = {7, 23};
inline constexpr int kSubPiecesShownFrom = 8;
// In the first villa piece 13 takes the place of piece 12.
inline constexpr int kReplacedPiece = 12;
inline constexpr int kReplacedFrom = 14;

// A pressed piece: whether it darkens, and the nodes (extra parts by name id) that hop with it and,
// when they darken too, darken with it.
struct PressLook {
    bool darkens = false;
    std::vector<int> partnerIds;
    bool partnersDarken = false;
};
PressLook pressLook(int villa, int piece);

// Where the marker stands while step is next (room units); steps beyond the table read its last row.
engine::Vec2 markerSpot(int villa, int step);
// The build panel stands on the marker but stays inside the room.
float panelX(int villa, float markerX);

// The room's own position to show after stepsDone steps, on either screen, and the pet's spot then.
struct RoomView {
    engine::Vec2 room;
    float tallY = 0;
    engine::Vec2 petSpot;
};
RoomView roomView(int villa, int stepsDone);

}  // namespace villa
