#pragma once
// The merge storage: numbered slots that keep items off the board. The slot list is static and used by
// the board whether the popup is open or not; the popup shows the slots and sells more.
#include <array>
#include <cstdint>
#include <vector>

class LayerMergeStorage {
public:
    static constexpr const char* kStorageKey = "merge_storage";
    static constexpr const char* kCountKey = "merge_storage_count";
    static constexpr const char* kCountChangedNotification = "merge_storage_count_changed";
    static constexpr int kFreeSlots = 3;
    static constexpr int kMostSlots = 100;

    // Slot i holds (types[i], levels[i]), or nothing when types[i] is 0. After a load both are at
    // least as long as the slot count.
    static inline std::vector<int> types;
    static inline std::vector<int> levels;
    static const std::array<int, 18> costs;

    static void load();
    static void save();
    static int slotCount();
    // The count raised by n, kept within 3..100.
    static void addSlots(int n);
    static bool addItem(int type, int level);
    static bool removeItem(int type, int level);
    static void clearSlot(int i);
    static bool hasSpace();
    static int slotCost(int i);
    // Offers the owned slots to the build's ready list.
    static void collectReadyItems();
    // Appends the owned slots to LayerMergeBoard::itemDatas.
    static void appendToBoardItems();
    // Empties the slots (a new window); the count stays.
    static void resetProgress();
};
