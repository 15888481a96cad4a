#pragma once
// The journey's icon on the main map (left column): the journey's countdown while it runs and a badge
// with the dice the player can roll, counting the dice that the pieces become; it wobbles while there
// is a die to roll. A tap opens the journey board.
struct MapEventIconStyle;

class AsiaJourneyIcon {
public:
    static constexpr int kNodeNameId = 2954;
    static constexpr int kTimelineLayoutId = 1457;
    static constexpr const char* kControllerName = "AsiaJourneyIcon";
    static constexpr int kLoopFrom = 0;
    static constexpr int kLoopTo = 180;

    static constexpr int kPiecesPerBar = 12;
    static constexpr int kDicePerBar = 3;

    // The dice to roll: the dice held and 3 for every 12 pieces (the board turns them into dice).
    static int diceToRoll();
    // The same with this many pieces.
    static int diceToRollWithPieces(int pieces);
    static const MapEventIconStyle& style();
};

void registerJourneyMapIcon();
