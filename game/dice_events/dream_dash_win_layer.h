#pragma once
// The dream dash's panel on the level-complete screen: the stars the screen awards become pieces,
// banked once per win, and the piece bar fills towards the next 3 dice. It shows only while at most
// 11 pieces are held (12 wait for the board to turn them into dice).
#include "engine/object.h"
#include "game/puzzle/count_bar_win_panel.h"

class LayerLevelWin;

class DreamDashWinLayer : public CountBarWinPanel {
public:
    static constexpr int kNodeNameId = 1617;
    static constexpr int kLayoutId = 405;
    static constexpr int kZOrder = 10;
    static constexpr int kTitleTextId = 303;
    static constexpr int kMostPiecesHeld = 11;

    // The pieces the next panel adds; its maker sets it right before making it.
    static inline int startCount = 0;

    // The layout's children, the title and twelve pieces a bar, the badge counting dice.
    static CountBarPanelStyle style();

    static DreamDashWinLayer* create(int oldPieces, int newPieces) {
        return engine::makeObject<DreamDashWinLayer>(oldPieces, newPieces);
    }
    bool init(int oldPieces, int newPieces) { return CountBarWinPanel::init(style(), oldPieces, newPieces); }
    const char* typeName() const override { return "DreamDashWinLayer"; }

    // The level-complete screen's entry: while the event runs and at most 11 pieces are held, the
    // awarded stars are banked as pieces (in this frame, so once per win) and the panel shows them.
    static void showOn(LayerLevelWin& screen, int stars);
};

void registerDreamDashWinPanel();
