#pragma once
// The magical sale's icon on the main map (left column): the sale's countdown while it runs, a sparkle
// that follows a marker of the icon's own animation, and a tap opens the sale.
struct MapEventIconStyle;
class MapEventIcon;

class MagicalSaleIcon {
public:
    static constexpr int kNodeNameId = 2951;
    static constexpr int kTimelineLayoutId = 2787;
    static constexpr int kMarkerId = 2790;
    static constexpr int kSparkHolderId = 2791;
    static constexpr int kLoopTo = 180;
    static constexpr const char* kSpark = "ok/juic_finalization.plist";
    static constexpr const char* kSparkName = "spark";

    static const MapEventIconStyle& style();
    // The sparkle on the marker's place, shown exactly while the marker is; every frame.
    static void followMarker(MapEventIcon& icon);
};

void registerMagicalSaleMapIcon();
