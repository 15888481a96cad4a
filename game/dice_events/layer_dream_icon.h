#pragma once
// The dream dash's icon on the main map (left column): the event's countdown while it runs, a badge
// with the dice to hand (the pieces' worth included), and a tap opens the event's entry screen.
struct MapEventIconStyle;

class LayerDreamIcon {
public:
    static constexpr const char* kNodeName = "LayerDreamIcon";
    static constexpr int kNodeNameId = 2948;
    static constexpr int kTimelineLayoutId = 419;
    static constexpr int kCountdownLabelId = 422;

    static const MapEventIconStyle& style();
};

void registerDreamDashMapIcon();
