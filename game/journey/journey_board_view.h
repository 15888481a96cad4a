#pragma once
// What the journey's other screens ask of an open journey board. The board layer implements it; the
// screens find it on their parent (or on the map) under the board's name and test for it every time,
// since the board can close while they are open.
#include "engine/geometry.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

class JourneyBoardView {
public:
    static constexpr int kNameId = 1284;

    virtual ~JourneyBoardView() = default;
    // The scrolled board; null when it has none.
    virtual engine::ScrollView* boardScrollView() = 0;
    // Redraws the whole board from the journey state.
    virtual void refresh() = 0;
    // Redraws the dice, the die's picture, the pieces and the roll area.
    virtual void refreshCounters() = 0;
    // Whether the board's extra-coins icon shows: a roll without dice then opens that boost's shop,
    // else the super die's.
    virtual bool extraCoinsIconVisible() const = 0;
    // The bonus coins appear on the cells (after an extra-coins purchase).
    virtual void showExtraCoinsOnCells() = 0;
    // How many cells ahead of the token a balloon can set it down: 0..30, 0 when none can.
    virtual int balloonOffset() = 0;
    // A chest's balloon, decided when the chest opens: stores the token balloonOffset cells on now (and
    // journals the coins its landing earns while the extra-coins boost runs). The cells moved; 0: none.
    virtual int takeBalloon() = 0;
    // Shows the balloon flying from start (world space) and carrying the token from the cell it is
    // shown on to its stored cell.
    virtual void releaseBalloon(engine::Vec2 start) = 0;
    // Shows n journey coins arriving at the top bar; the store already holds them (the caller credits
    // them), so the labels show the stored count.
    virtual void addJourneyCoins(int n) = 0;
    // The die and the journey-coin counter: where dice and journey coins fly. Null when missing.
    virtual engine::Node* dieNode() = 0;
    virtual engine::Node* journeyCoinsCounter() = 0;
};

// The board among parent's children (under its name), or null; a node of that name that is no board is
// logged.
JourneyBoardView* findJourneyBoard(engine::Node* parent);
// The board on the running map scene, or null.
JourneyBoardView* findJourneyBoardOnMap();
