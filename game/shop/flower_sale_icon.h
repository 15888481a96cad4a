#pragma once
// The flower sale's icon on the main map (left column): the sale's countdown while it runs, and a tap
// opens the sale.
struct MapEventIconStyle;

class FlowerSaleIcon {
public:
    static constexpr int kNodeNameId = 2952;
    static constexpr int kTimelineLayoutId = 2921;

    static const MapEventIconStyle& style();
};

void registerFlowerSaleMapIcon();
