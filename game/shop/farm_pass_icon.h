#pragma once
// The season pass's icon on the main map (right column): the progress within the current block of ten
// levels, the rewards waiting, and a tap opens the pass. It shows above level 35 and redraws when the
// pass or the monthly collection closes.
struct MapEventIconStyle;

class FarmPassIcon {
public:
    static constexpr int kNodeNameId = 2965;
    static constexpr int kTimelineLayoutId = 1566;
    static constexpr int kCompleteTextId = 142;
    static constexpr int kLightHolderId = 39;
    static constexpr const char* kNotice = "update_farm_pass_icon";
    static constexpr const char* kLightSkeleton = "los_land/los_browser/Cross_light_icon/Cross_light_icon.skel";
    static constexpr const char* kLightAtlas = "los_land/los_browser/Cross_light_icon/Cross_light_icon.atlas";
    static constexpr const char* kLightName = "light";

    static const MapEventIconStyle& style();
    // The count the bar and its label show: the block's progress, a full block once the season is done.
    static int shownProgress();
};

void registerFarmPassMapIcon();
