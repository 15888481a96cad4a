#pragma once
// The jigsaw's panel on the level-complete screen: while the jigsaw runs, the stars of the level just
// won become tickets, banked once per win, and the ticket bar runs on towards the next ten, wrapping
// past ten; the badge counts the dice held and one per full ten tickets.
#include "engine/object.h"
#include "game/puzzle/count_bar_win_panel.h"

class LayerLevelWin;

class NodeJigsawWinPanel : public CountBarWinPanel {
public:
    static constexpr int kNodeNameId = 1620;
    static constexpr int kLayoutId = 2041;
    static constexpr int kZOrder = 10;
    static constexpr const char* kTextTable = "exciting_flower_sale.csv";
    static constexpr int kTitleRow = 6;

    static CountBarPanelStyle style();

    // The panel that shows the tickets going from oldTickets to newTickets.
    static NodeJigsawWinPanel* create(int oldTickets, int newTickets) {
        return engine::makeObject<NodeJigsawWinPanel>(oldTickets, newTickets);
    }
    bool init(int oldTickets, int newTickets) { return CountBarWinPanel::init(style(), oldTickets, newTickets); }
    const char* typeName() const override { return "NodeJigsawWinPanel"; }
    // While the tickets count up (the panel's own actions settle the count at the end).
    bool isCounting() const { return getNumberOfRunningActions() > 0; }

    // The level-complete screen's entry: while the jigsaw runs, adds the stars to the tickets and saves
    // them in this frame, then shows the panel; the tickets are kept even when the panel cannot be made.
    static void showOn(LayerLevelWin& screen, int stars);
};

// Adds the panel's entry to the level-complete screen's table.
void registerJigsawWinPanel();
