#pragma once
// The jigsaw's icon on the main map (left column), on the kit's icon controller: the countdown while
// the one-day window runs, a badge with the dice held and one per full ten tickets, and a tap that
// opens the board.
struct MapEventIconStyle;

class JigsawIcon {
public:
    static constexpr int kRow = 17;
    static constexpr int kColumnOrder = 12;
    // The icon's node in the map's left group, and the controller's name on the map.
    static constexpr int kNodeNameId = 2953;
    static constexpr int kLayoutId = 2055;

    // The dice held and one for every ten tickets not yet turned into dice.
    static int badgeCount();
    // The same with this many tickets.
    static int badgeWithTickets(int tickets);
    static const MapEventIconStyle& style();
};

void registerJigsawMapIcon();
