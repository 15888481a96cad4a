#pragma once
// The island build view's popups, added by the view to the map. Each opener adds its popup to parent
// at z 0 unless one of that name is open there, and returns it (or null when it could not be made).
namespace engine {
class Node;
}

// The build-select popup ("LayerBuildSelect").
engine::Node* openBuildSelect(engine::Node* parent);
// The island reward popup ("LayerBuildReward"); it grants its rewards as it opens.
engine::Node* openBuildReward(engine::Node* parent);
