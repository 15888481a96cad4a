#pragma once
// The panel below the merge board that shows the selected item. For now it shows the selection's name
// and level; its info, sell and bubble-buy buttons come with the panel's own screens.
#include "engine/node.h"

class ItemMergeCell;
class LayerMergeBoard;

class NodeMergeItemPanel : public engine::Node {
public:
    static NodeMergeItemPanel* create() { return engine::makeObject<NodeMergeItemPanel>(); }
    const char* typeName() const override { return "NodeMergeItemPanel"; }
    static NodeMergeItemPanel* bind(engine::Node* panelNode, engine::Node* scene);
    void setBoard(LayerMergeBoard* board) { board_ = board; }
    void select(ItemMergeCell* cell, int col, int row);
    void refresh();
    ItemMergeCell* selected() const { return cell_; }

private:
    engine::Node* node_ = nullptr;
    LayerMergeBoard* board_ = nullptr;
    ItemMergeCell* cell_ = nullptr;
    int col_ = -1;
    int row_ = -1;
};
