#pragma once
// The rotating timed sale's icon on the main map (right column): binding it starts a sale when one is
// due, the only place where sales start. While the sale runs it shows the kind's image and the time
// left, and a tap opens the sale's popup (without taking the chain's showing). The sale's step of the
// auto-popup chain opens the same popup once per sale.
struct MapEventIconStyle;

class SalesIcon {
public:
    static constexpr int kRow = 31;
    static constexpr int kNodeNameId = 2967;
    static constexpr int kColumnOrder = 4;
    static constexpr int kTimelineLayoutId = 2090;
    static constexpr const char* kNodeName = "SalesIcon";
    // The four kind images are the button's children of these name ids.
    static constexpr int kFirstImageId = 2092;
    static constexpr int kImageCount = 4;
    static constexpr int kChainStep = 8;

    // The image a sale type shows: 3, 1, 1, 0, 2 for types 0..4; 0 for any other value.
    static int imageOf(int type);
    static const MapEventIconStyle& style();
};

// The icon's row and the chain's step of the sale.
void registerSalesMapEntries();
