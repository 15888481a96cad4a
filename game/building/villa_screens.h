#pragma once
// The villa's popups, opened by the room, the map's chain and one another. Each opener adds its popup
// to parent unless one of that name is open there, and returns it (the open one, or null when it could
// not be made).
namespace engine {
class Node;
}

inline constexpr const char* kVillaBuildSelectName = "LayerVillaBuildSelect";
inline constexpr const char* kBuildNotEnoughName = "LayerBuildNotEnough";
inline constexpr const char* kVillaGuideName = "LayerVillaGuide";

// The next-furniture popup, at z 0.
engine::Node* openVillaBuildSelect(engine::Node* parent);
// The not-enough-stars popup, at z 0; its play opens the map's level start.
engine::Node* openBuildNotEnough(engine::Node* parent);
// The first-build guide, shown at its step 1.
engine::Node* openVillaGuide(engine::Node* parent);
// The map's chain steps 10 (the guide) and 24 (the next-furniture popup).
void registerVillaChainSteps();
