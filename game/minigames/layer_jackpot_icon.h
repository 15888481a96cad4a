#pragma once
// The jackpot's icon on the main map, on the kit's icon controller: it shows while the two-day window
// runs, counts the time left down, counts the free drops on its badge, and turns five tickets into a
// free drop when the map binds it. Its tap is to open the jackpot scene.
struct MapEventIconStyle;

class LayerJackpotIcon {
public:
    static constexpr int kRow = 11;
    static constexpr int kNodeId = 2947;
    static constexpr int kColumnOrder = 1;
    static constexpr int kLayoutId = 2977;
    static constexpr const char* kNodeName = "LayerJackpotIcon";
    static constexpr const char* kTapSound = "aad_abs_ghost";

    static const MapEventIconStyle& style();
};

void registerJackpotMapIcon();
