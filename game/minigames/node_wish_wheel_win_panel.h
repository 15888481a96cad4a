#pragma once
// The wish wheel's panel on the level-complete screen: it banks the tickets the level collected into
// the wheel's tickets, once, and counts the bar up from the old tickets to the new.
#include "engine/object.h"
#include "game/puzzle/count_bar_win_panel.h"

class LayerLevelWin;

class NodeWishWheelWinPanel : public CountBarWinPanel {
public:
    static constexpr int kLayoutId = 1722;
    static constexpr int kNodeNameId = 1618;
    static constexpr int kZOrder = 10;
    static constexpr int kTitleRow = 13;

    // The layout's children, the title and ten tickets a spin.
    static CountBarPanelStyle style();

    // The panel that shows the tickets going from oldTickets to newTickets.
    static NodeWishWheelWinPanel* create(int oldTickets, int newTickets) {
        return engine::makeObject<NodeWishWheelWinPanel>(oldTickets, newTickets);
    }
    bool init(int oldTickets, int newTickets) { return CountBarWinPanel::init(style(), oldTickets, newTickets); }
    const char* typeName() const override { return "NodeWishWheelWinPanel"; }

    // The level-complete screen's entry: while the wheel runs, banks the pending tickets (once: the
    // pending count is cleared in the same frame) and shows the panel under the screen, below the
    // panels placed before it. The tickets are banked even when the panel cannot be made.
    static void showOn(LayerLevelWin& screen, int stars);
};

// Adds the panel's entry to the level-complete screen's table.
void registerWishWheelWinPanel();
