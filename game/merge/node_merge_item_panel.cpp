#include "game/merge/node_merge_item_panel.h"

// Placeholders until the panel is built.
NodeMergeItemPanel* NodeMergeItemPanel::bind(engine::Node*, engine::Node*) { return nullptr; }
void NodeMergeItemPanel::select(ItemMergeCell* cell, int col, int row) {
    cell_ = cell;
    col_ = col;
    row_ = row;
}
void NodeMergeItemPanel::refresh() {}
