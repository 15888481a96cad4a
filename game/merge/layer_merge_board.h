#pragma once
// The merge board: seven columns of nine item cells, the bottom-right 2 x 2 corner unused. Drops merge,
// swap or copy; every change is saved to "merge_plate" at once.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "game/merge/item_merge_cell.h"

class SceneMerge;
class ItemButtonStorage;
class NodeMergeItemPanel;

class LayerMergeBoard : public engine::Layer {
public:
    static constexpr int kCols = 7;
    static constexpr int kRows = 9;
    static constexpr int kCellCount = kCols * kRows;
    static constexpr const char* kPlateKey = "merge_plate";
    static constexpr const char* kChangedNotification = "merge_plate_data_change";
    static constexpr float kTickSeconds = 1.0f;
    // The point in board space that a chest's items fly from.
    static constexpr float kChestX = 531.0f;
    static constexpr float kChestY = 115.0f;
    // A bound on the passes over the board that place items by chance.
    static constexpr int kMostPasses = 1000;

    // The 63 saved records in scan order as (type, level), each within the chains' ranges; false when
    // the text holds no saved board.
    using PlateRecords = std::vector<std::pair<int, int>>;
    static bool parsePlate(const std::string& text, PlateRecords& out);

    // The live board (set once made, cleared when it goes).
    static inline LayerMergeBoard* instance = nullptr;
    // Every board item that is not a bubble in scan order, then the storage's slots.
    static inline std::vector<MergeItemData> itemDatas;

    static LayerMergeBoard* create() { return engine::makeObject<LayerMergeBoard>(); }
    bool init() override;
    void onExit() override;
    ~LayerMergeBoard() override;
    const char* typeName() const override { return "LayerMergeBoard"; }

    static bool isUsableCell(int col, int row);
    static engine::Vec2 cellPosition(int col, int row);
    // Empties "merge_plate" and "merge_bubbles" (a new window).
    static void reset();
    // Offers every saved item without a live bubble to the build's ready list, without a board.
    static void checkBuildItems();
    // The Bezier control point of a spawned item's flight.
    static engine::Vec2 curveControlPoint(engine::Vec2 from, engine::Vec2 to);

    void setScene(SceneMerge* scene) { scene_ = scene; }
    void setStorageButton(ItemButtonStorage* button) { storageButton_ = button; }
    void setItemPanel(NodeMergeItemPanel* panel) { itemPanel_ = panel; }
    SceneMerge* scene() const { return scene_; }

    ItemMergeCell* cell(int col, int row) const;
    void save();
    bool load();
    void refresh();
    void onItemDragged(int col, int row, engine::Vec2 world);
    void onItemDropped(int col, int row, engine::Vec2 world);
    bool removeItem(int type, int level);
    void removeAt(int col, int row);
    bool addItem(int type, int level);
    bool hasFreeCells(int n) const;
    bool hasFreeCellCount(int n) const;
    int freeCellCount() const;
    void spawnRandomItems(int n, int maxLevel);
    ItemMergeCell* placeBubble(int type, int level);
    void showHint();
    bool tryShowDragGuide();
    void swapItems(ItemMergeCell* target, ItemMergeCell* source);

    // (-1, -1) when nothing is selected.
    std::pair<int, int> selection() const { return {static_cast<int>(selCol_), static_cast<int>(selRow_)}; }
    void setSelection(int col, int row);
    const std::vector<std::pair<ItemMergeCell*, ItemMergeCell*>>& hintPairs() const { return hintPairs_; }
    engine::Node* selectionFrame() const { return selectionFrame_; }
    int hintCounter() const { return hintCounter_; }

private:
    void onTick(float dt);
    void buildFreshBoard();
    int drawSpawnType(int level);
    void flyIn(ItemMergeCell* cell, int stillToPlace);
    void flyBubble(ItemMergeCell* bubble, engine::Vec2 from);
    void refreshHintPairs();

    SceneMerge* scene_ = nullptr;
    ItemButtonStorage* storageButton_ = nullptr;
    NodeMergeItemPanel* itemPanel_ = nullptr;
    std::vector<std::vector<ItemMergeCell*>> cells_;
    float selCol_ = -1;
    float selRow_ = -1;
    engine::Node* selectionFrame_ = nullptr;
    std::vector<std::pair<ItemMergeCell*, ItemMergeCell*>> hintPairs_;
    int hintCounter_ = 0;
    int hintBudget_ = 0;
    bool dragSound_ = false;
};
