/*
 * Declares a controller that is bound once to a loaded layout node and then follows the board's
 * selection, keeping bare pointers to the labels, buttons, cell and board it works with.
 */
#pragma once
// The panel below the merge board that shows the selected item, with its info, sell and bubble-buy
// buttons (tags 0, 1 and 2).
#include "engine/node.h"
#include "engine/widgets.h"

class ItemMergeCell;
class LayerMergeBoard;
namespace engine {
class Text;
class Widget;
}  // namespace engine

class NodeMergeItemPanel : public engine::Node {
public:
    static NodeMergeItemPanel* create() { return engine::makeObject<NodeMergeItemPanel>(); }
    const char* typeName() const override { return "NodeMergeItemPanel"; }
    // Returns null when either node is missing; otherwise the scene holds the new controller as a
    // child.
    static NodeMergeItemPanel* bind(engine::Node* panelNode, engine::Node* scene);
    // Without it, buying and selling fall back to LayerMergeBoard::instance.
    void setBoard(LayerMergeBoard* board) { board_ = board; }
    void select(ItemMergeCell* cell, int col, int row);
    void refresh();
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    engine::Widget* button(int tag) const;
    // May be a cell that has been emptied since; refresh treats that as no selection.
    ItemMergeCell* selected() const { return cell_; }
    // The sub-panels: empty, bubble, normal item, magic stone.
    enum Part { kEmpty, kBubble, kNormal, kStone, kPartCount };
    engine::Node* part(int which) const { return which >= 0 && which < kPartCount ? parts_[which] : nullptr; }
    // Null for kEmpty too, which is given no name label.
    engine::Text* nameLabel(int which) const { return which >= 0 && which < kPartCount ? names_[which] : nullptr; }
    engine::Text* infoLabel(int which) const { return which >= 0 && which < kPartCount ? infos_[which] : nullptr; }
    engine::Text* countdownLabel() const { return countdown_; }
    engine::Text* priceLabel() const { return price_; }
    engine::Text* sellPriceLabel() const { return sellPrice_; }
    engine::Node* topLevelNode() const { return topLevel_; }

private:
    void onTick(float dt);

    engine::Node* parts_[kPartCount] = {nullptr, nullptr, nullptr, nullptr};
    engine::Text* names_[kPartCount] = {nullptr, nullptr, nullptr, nullptr};
    engine::Text* infos_[kPartCount] = {nullptr, nullptr, nullptr, nullptr};
    engine::Text* countdown_ = nullptr;
    engine::Text* price_ = nullptr;
    engine::Text* sellPrice_ = nullptr;
    engine::Node* topLevel_ = nullptr;
    engine::Text* topLevelLabel_ = nullptr;
    // Indexed by tag; an entry is null when the layout has no such button.
    engine::Widget* buttons_[3] = {nullptr, nullptr, nullptr};
    engine::Node* node_ = nullptr;
    LayerMergeBoard* board_ = nullptr;
    engine::Node* scene_ = nullptr;
    ItemMergeCell* cell_ = nullptr;
    // Column and row are both -1 until a cell is picked and again after a sale.
    int col_ = -1;
    int row_ = -1;
};
