#pragma once
// The dice board's icon on the main map (left column): the countdown of the event's window, a badge
// with the dice to hand (three for every twelve pieces, plus the dice held), and a tap opens the board.
struct MapEventIconStyle;

namespace engine {
class Node;
}  // namespace engine

class LayerMonopolyIcon {
public:
    static constexpr const char* kNodeName = "LayerMonopolyIcon";
    static constexpr int kNodeNameId = 2946;
    static constexpr int kTimelineLayoutId = 2230;
    static constexpr int kCountdownBoxId = 148;
    static constexpr int kCountdownLabelId = 422;
    static constexpr int kDicePerTwelvePieces = 3;

    static const MapEventIconStyle& style();
    // (pieces / 12) * 3 + the dice held.
    static int badgeDiceOf(int pieces);
    static int badgeDice();
    // Puts a board on the map under "layerMonopoly" unless one is open there (so a tap never opens a
    // second one); the board on the map, or null when none could be made.
    static engine::Node* openBoard(engine::Node* map);
};

void registerDiceBoardMapIcon();
