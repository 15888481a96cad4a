#pragma once
// The monthly collection's icon on the main map (bottom group): the progress towards the next step, the
// rewards waiting, the VIP mark, and a tap opens the collection. Below the event's first level it
// stands greyed and takes no tap; from that level on, binding it starts a new month when the calendar
// month has changed.
struct MapEventIconStyle;

class MonthlyCollectionIcon {
public:
    static constexpr int kNodeNameId = 2959;
    static constexpr int kTimelineLayoutId = 1927;
    static constexpr int kCompleteTextId = 142;
    static constexpr int kVipHolderId = 36;
    static constexpr int kVipMarkId = 1934;
    static constexpr int kLoopFrom = 1;
    static constexpr int kLoopTo = 221;
    static constexpr const char* kNotice = "update_monthly_icon";

    static const MapEventIconStyle& style();
};

void registerMonthlyCollectionMapIcon();
