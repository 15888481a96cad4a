#pragma once
// The run game's ticket row on the level-complete screen: the magic pair's row on the run game's
// tickets, level and pending count. No tile carries run-game tickets, so it mostly shows the tickets
// at rest; it banks whatever the counter holds all the same.
#include "game/minigames/node_magic_pair_win_row.h"

class NodeMonkeyRunWinRow : public NodeMagicPairWinRow {
public:
    // Below the magic pair's row.
    static constexpr int kNodeNameId = 1852;
    static constexpr int kLayoutId = 1854;
    // The run game's own caption, as its shop shows it.
    static constexpr int kTitleTextId = 349;

    static const TicketWinRowStyle& rowStyle();

    static NodeMonkeyRunWinRow* create(int oldTickets, int newTickets) {
        return engine::makeObject<NodeMonkeyRunWinRow>(rowStyle(), oldTickets, newTickets);
    }
    const char* typeName() const override { return "NodeMonkeyRunWinRow"; }

    static void showOn(LayerLevelWin& screen, int stars);
};

// Adds the row's entry to the level-complete screen's table.
void registerMonkeyRunWinRow();
