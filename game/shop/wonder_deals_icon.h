#pragma once
// The wonder deals' icon on the main map (left column): the deals' countdown while they run, a looping
// skeletal light behind the button, and a tap opens the deals layer.
struct MapEventIconStyle;
class MapEventIcon;

class WonderDealsIcon {
public:
    static constexpr int kNodeNameId = 2955;
    static constexpr const char* kNodeName = "WonderDealsIcon";
    static constexpr int kTimelineLayoutId = 279;
    static constexpr int kLoopTo = 90;
    static constexpr int kLightHolderId = 89;
    static constexpr const char* kLightSkeleton = "los_land/los_league/wonder_deals_light.skel";
    static constexpr const char* kLightAtlas = "los_land/los_league/wonder_deals_light.atlas";
    static constexpr const char* kLightName = "light";

    static const MapEventIconStyle& style();
    // The light on the button's holder, looping.
    static void addLight(MapEventIcon& icon);
};

void registerWonderDealsMapIcon();
