#pragma once
// The dice board's panel on the level-complete screen: the stars the screen awards become pieces,
// banked once per win, and the piece bar fills towards the next 3 dice. The board turns pieces into
// dice when it opens, not here.
#include "engine/object.h"
#include "game/puzzle/count_bar_win_panel.h"

class LayerLevelWin;

class DiceBoardWinLayer : public CountBarWinPanel {
public:
    static constexpr int kNodeNameId = 1613;
    static constexpr int kLayoutId = 2216;
    static constexpr int kPanelId = 74;
    static constexpr int kZOrder = 10;
    static constexpr int kTitleTextId = 303;

    // The stars the next panel banks; its maker sets it right before making it.
    static inline int startCount = 0;

    // The layout's children, the title and twelve pieces a bar, the badge counting dice.
    static CountBarPanelStyle style();

    static DiceBoardWinLayer* create(int oldPieces, int newPieces) {
        return engine::makeObject<DiceBoardWinLayer>(oldPieces, newPieces);
    }
    bool init(int oldPieces, int newPieces) { return CountBarWinPanel::init(style(), oldPieces, newPieces); }
    const char* typeName() const override { return "DiceBoardWinLayer"; }

    // The level-complete screen's entry: while the event runs the awarded stars are banked as pieces
    // (in this frame, so once per win) and the panel shows them.
    static void showOn(LayerLevelWin& screen, int stars);
};

void registerDiceBoardWinPanel();
