#pragma once
// Boards for the merge tests: a saved board written cell by cell and a live board on the test scene,
// whose space is the world's so that a cell's position is also its touch point.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings_store.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/layer_merge_board.h"

namespace tilecore::testing {

using MergeCellMap = std::map<std::pair<int, int>, std::pair<int, int>>;  // (col, row) -> (type, level)

// The "merge_plate" text of a board that holds items only where given.
inline std::string mergePlate(const MergeCellMap& items) {
    std::string text;
    for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
        for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
            auto it = items.find({col, row});
            const auto [type, level] = it == items.end() ? std::make_pair(0, 0) : it->second;
            text += std::to_string(type) + "*" + std::to_string(level) + "*";
        }
    }
    return text;
}

// The saved board as (type, level) per cell, in scan order.
inline LayerMergeBoard::PlateRecords savedPlate() {
    LayerMergeBoard::PlateRecords records;
    LayerMergeBoard::parsePlate(engine::SettingsStore::instance().getString(LayerMergeBoard::kPlateKey), records);
    return records;
}

inline std::pair<int, int> savedAt(int col, int row) {
    return savedPlate()[static_cast<size_t>(row * LayerMergeBoard::kCols + col)];
}

inline std::pair<int, int> itemAt(const LayerMergeBoard* board, int col, int row) {
    const ItemMergeCell* c = board->cell(col, row);
    return {c->type(), c->isEmpty() ? 0 : c->level()};
}

// The board's part of LayerMergeBoard::itemDatas: the storage's empty slots left out.
inline std::vector<MergeItemData> heldItems() {
    std::vector<MergeItemData> held;
    for (const MergeItemData& d : LayerMergeBoard::itemDatas)
        if (d.type != kMergeEmpty) held.push_back(d);
    return held;
}

// A board made on the saved items and added to parent at the origin.
inline LayerMergeBoard* openMergeBoard(engine::Node* parent, const MergeCellMap& items) {
    engine::SettingsStore::instance().setString(LayerMergeBoard::kPlateKey, mergePlate(items));
    LayerMergeBoard* board = LayerMergeBoard::create();
    parent->addChild(board);
    return board;
}

// A storage button that takes whatever it is offered and counts the offers.
class TakingStorageButton : public ItemButtonStorage {
public:
    static TakingStorageButton* create() { return engine::makeObject<TakingStorageButton>(); }
    bool onItemDropped(int type, int level, engine::Vec2) override {
        ++offers;
        taken = {type, level};
        return true;
    }
    int offers = 0;
    std::pair<int, int> taken;
};

}  // namespace tilecore::testing
