#pragma once
// The merge storage: numbered slots that keep items off the board. The slot list is static and used by
// the board whether the popup is open or not; the popup shows the slots and sells more.
#include <array>
#include <cstdint>
#include <vector>

#include "game/minigames/event_popup.h"

namespace engine {
class ScrollView;
class Sprite;
class Text;
}  // namespace engine

// One slot of the storage popup: an owned slot (its item, or empty) or the slot for sale.
class ItemMergeStorageSlot : public engine::Node {
public:
    static ItemMergeStorageSlot* create() { return engine::makeObject<ItemMergeStorageSlot>(); }
    bool init() override;
    const char* typeName() const override { return "ItemMergeStorageSlot"; }
    void setIndex(int i);
    int index() const { return index_; }
    void refresh();
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void buySlot();
    // Tags 0 (the slot), 1 (buy) and 2 (info).
    engine::Widget* button(int tag) const { return tag >= 0 && tag < 3 ? buttons_[tag] : nullptr; }
    engine::Sprite* picture() const { return picture_; }
    engine::Text* priceLabel() const { return price_; }

private:
    engine::Node* host() const;

    int index_ = 0;
    engine::Node* node_ = nullptr;
    engine::Widget* buttons_[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* picture_ = nullptr;
    engine::Text* price_ = nullptr;
};

class LayerMergeStorage : public EventPopup {
public:
    static constexpr const char* kStorageKey = "merge_storage";
    static constexpr const char* kCountKey = "merge_storage_count";
    static constexpr const char* kCountChangedNotification = "merge_storage_count_changed";
    static constexpr int kFreeSlots = 3;
    static constexpr int kMostSlots = 100;
    static constexpr const char* kNodeName = "LayerMergeStorage";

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

    // The popup on parent at z 0 under "LayerMergeStorage" (the one open there, or a new one).
    static LayerMergeStorage* openOn(engine::Node* parent);
    static LayerMergeStorage* create() { return engine::makeObject<LayerMergeStorage>(); }
    bool init() override;
    ~LayerMergeStorage() override;
    const char* typeName() const override { return "LayerMergeStorage"; }
    void refresh();
    void onSlotCountChanged() { refresh(); }
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    engine::ScrollView* scrollView() const { return scroll_; }
    engine::Widget* closeButton() const { return closeButton_; }
    ItemMergeStorageSlot* slot(int i) const;
    // The slot nodes shown: the owned ones and the one for sale, while there is one.
    int shownSlots() const;

private:
    engine::ScrollView* scroll_ = nullptr;
    engine::Widget* closeButton_ = nullptr;
};
