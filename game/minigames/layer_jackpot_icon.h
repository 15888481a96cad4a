#pragma once
// The jackpot's icon on the main map, on the kit's icon controller: it shows while the two-day window
// runs, counts the time left down, counts the free drops on its badge, and turns five tickets into a
// free drop when the map binds it. Its tap enters the jackpot scene, as does the map's auto-popup chain.
struct MapEventIconStyle;

class LayerJackpotIcon {
public:
    static constexpr int kRow = 11;
    static constexpr int kNodeId = 2947;
    static constexpr int kColumnOrder = 1;
    static constexpr int kLayoutId = 2977;
    static constexpr const char* kNodeName = "LayerJackpotIcon";
    static constexpr const char* kTapSound = "aad_abs_ghost";
    static constexpr int kChainStep = 18;

    static const MapEventIconStyle& style();
};

void registerJackpotMapIcon();
// Chain step 18: while the drop is due to show itself, it is marked shown and its scene replaces the map.
void registerJackpotChainStep();
