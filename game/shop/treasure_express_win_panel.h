#pragma once
// The treasure express's panel on the level-complete screen: it banks the tickets the level collected
// into the sale's tickets, once, and counts the bar up towards the next spin.
#include "engine/object.h"
#include "game/puzzle/count_bar_win_panel.h"

class LayerLevelWin;

class TreasureExpressWinPanel : public CountBarWinPanel {
public:
    static constexpr int kNodeNameId = 1619;
    static constexpr int kLayoutId = 2648;
    static constexpr int kZOrder = 10;
    static constexpr const char* kTextTable = "exciting_treasure_express.csv";
    static constexpr int kTitleRow = 0;
    // Tickets a spin takes.
    static constexpr int kTicketsPerSpin = 10;

    // The layout's children, the title and ten tickets a spin.
    static CountBarPanelStyle style();

    // The panel that shows the tickets going from oldTickets to newTickets.
    static TreasureExpressWinPanel* create(int oldTickets, int newTickets) {
        return engine::makeObject<TreasureExpressWinPanel>(oldTickets, newTickets);
    }
    bool init(int oldTickets, int newTickets) { return CountBarWinPanel::init(style(), oldTickets, newTickets); }
    const char* typeName() const override { return "TreasureExpressWinPanel"; }

    // The level-complete screen's entry: while the sale runs, banks the level's tickets into the held
    // tickets and clears them in the same frame (so once per win), then shows the panel. The tickets
    // are banked even when the panel cannot be made.
    static void showOn(LayerLevelWin& screen, int stars);
};

// Adds the panel's entry to the level-complete screen's table.
void registerTreasureExpressWinPanel();
