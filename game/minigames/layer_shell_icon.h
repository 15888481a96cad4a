#pragma once
// The shell event's icon on the main map, on the kit's icon controller: it shows while the three-day
// window runs, counts the time left down in its band, marks ten tickets ready with a bare badge and
// opens the shell layer on a tap.
struct MapEventIconStyle;

class LayerShellIcon {
public:
    static constexpr int kRow = 9;
    static constexpr int kNodeId = 2945;
    static constexpr int kColumnOrder = 2;
    static constexpr int kLayoutId = 923;
    static constexpr int kCountdownBoxId = 148;
    static constexpr int kCountdownLabelId = 422;
    static constexpr const char* kNodeName = "LayerShellIcon";
    static constexpr const char* kTapSound = "aad_far_if";

    // The shell layer goes over the map's other screens.
    static constexpr int kLayerZ = 1;

    static const MapEventIconStyle& style();
};

void registerShellMapIcon();
