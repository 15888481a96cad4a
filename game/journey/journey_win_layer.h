#pragma once
// The journey's panel on the level-complete screen: the stars of the level just won become journey
// pieces, banked once per win, and the piece bar runs on towards the next 12, which the board turns
// into 3 dice; the badge counts the dice to roll.
#include "engine/object.h"
#include "game/puzzle/count_bar_win_panel.h"

class LayerLevelWin;

class JourneyWinLayer : public CountBarWinPanel {
public:
    static constexpr int kNodeNameId = 1621;
    static constexpr int kLayoutId = 1443;
    static constexpr int kZOrder = 10;
    static constexpr const char* kTextTable = "exciting_asia_journey.csv";
    static constexpr int kTitleRow = 0;
    static constexpr int kPiecesPerBar = 12;

    static CountBarPanelStyle style();

    // The panel that shows the pieces going from oldPieces to newPieces.
    static JourneyWinLayer* create(int oldPieces, int newPieces) {
        return engine::makeObject<JourneyWinLayer>(oldPieces, newPieces);
    }
    bool init(int oldPieces, int newPieces) { return CountBarWinPanel::init(style(), oldPieces, newPieces); }
    const char* typeName() const override { return "JourneyWinLayer"; }

    // The level-complete screen's entry: while the journey runs, adds the stars to the pieces (never
    // below 0) and saves them in this frame, then shows the panel; the pieces are kept even when the
    // panel cannot be made.
    static void showOn(LayerLevelWin& screen, int stars);
};

// Adds the panel's entry to the level-complete screen's table.
void registerJourneyWinPanel();
