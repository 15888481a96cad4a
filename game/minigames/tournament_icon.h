#pragma once
// The star tournament's icon on the main map, on the kit's icon controller: it shows while the
// tournament runs, with the player's rank on its badge (rows 1 to 30, none without stars) and the
// time left, and opens the ranking through the map's layer switch.
struct MapEventIconStyle;

class TournamentIcon {
public:
    static constexpr int kRow = 5;
    static constexpr int kNodeId = 2941;
    static constexpr int kColumnOrder = 0;
    // Its own layout: the monthly collection icon's layout and name are that icon's.
    static constexpr int kLayoutId = 2981;
    static constexpr const char* kNodeName = "TournamentIcon";
    static constexpr const char* kNotice = "update_monthly_icon";
    static constexpr const char* kTapSound = "aad_far_if";

    static const MapEventIconStyle& style();
};

void registerTournamentMapIcon();
