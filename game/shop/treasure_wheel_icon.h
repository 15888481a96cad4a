#pragma once
// The treasure wheel's icon on the main map (left column): the time left of the run, and a tap opens
// the wheel. It shows while the run lasts, and also after its end while a paid spin still waits, so
// that a spin bought late can still be used.
struct MapEventIconStyle;

class TreasureWheelIcon {
public:
    static constexpr int kNodeNameId = 2942;
    static constexpr int kTimelineLayoutId = 2377;
    static constexpr const char* kControllerName = "TreasureWheelIcon";

    static const MapEventIconStyle& style();
};

void registerTreasureWheelMapIcon();
