#include "game/merge/layer_merge_board.h"

// Placeholders until the board is built.
bool LayerMergeBoard::init() {
    if (!engine::Layer::init()) return false;
    instance = this;
    return true;
}
void LayerMergeBoard::onExit() { engine::Layer::onExit(); }
LayerMergeBoard::~LayerMergeBoard() {
    if (instance == this) instance = nullptr;
}
bool LayerMergeBoard::isUsableCell(int col, int row) {
    return col >= 0 && col < kCols && row >= 0 && row < kRows && (row < 7 || col < 5);
}
engine::Vec2 LayerMergeBoard::cellPosition(int, int) { return {}; }
void LayerMergeBoard::reset() {}
void LayerMergeBoard::checkBuildItems() {}
engine::Vec2 LayerMergeBoard::curveControlPoint(engine::Vec2 from, engine::Vec2) { return from; }
ItemMergeCell* LayerMergeBoard::cell(int, int) const { return nullptr; }
void LayerMergeBoard::save() {}
bool LayerMergeBoard::load() { return false; }
void LayerMergeBoard::refresh() {}
void LayerMergeBoard::onItemDragged(int, int, engine::Vec2) {}
void LayerMergeBoard::onItemDropped(int, int, engine::Vec2) {}
bool LayerMergeBoard::removeItem(int, int) { return false; }
void LayerMergeBoard::removeAt(int, int) {}
bool LayerMergeBoard::addItem(int, int) { return false; }
bool LayerMergeBoard::hasFreeCells(int) const { return false; }
bool LayerMergeBoard::hasFreeCellCount(int) const { return false; }
int LayerMergeBoard::freeCellCount() const { return 0; }
void LayerMergeBoard::spawnRandomItems(int, int) {}
ItemMergeCell* LayerMergeBoard::placeBubble(int, int) { return nullptr; }
void LayerMergeBoard::showHint() {}
bool LayerMergeBoard::tryShowDragGuide() { return false; }
void LayerMergeBoard::swapItems(ItemMergeCell*, ItemMergeCell*) {}
void LayerMergeBoard::setSelection(int col, int row) {
    selCol_ = static_cast<float>(col);
    selRow_ = static_cast<float>(row);
}
void LayerMergeBoard::onTick(float) {}
void LayerMergeBoard::buildFreshBoard() {}
void LayerMergeBoard::refreshHintPairs() {}
