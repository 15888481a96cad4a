#pragma once
// The merge storage's slots. For now the storage holds nothing: its slots, prices and popup come with
// the storage's own issue of work, and these are the calls the board makes on it.
class LayerMergeStorage {
public:
    static constexpr const char* kStorageKey = "merge_storage";
    static bool hasSpace();
    static bool addItem(int type, int level);
    static bool removeItem(int type, int level);
    // Appends the slots to LayerMergeBoard::itemDatas.
    static void appendToBoardItems();
    // Offers the slots to the build's ready list.
    static void collectReadyItems();
    static void resetProgress();
};
