#pragma once
// The merge event's shop: a chest of kind 0 for 4000 coins and three real-money packs (slots 23 to 25),
// one of them at a discount offered for 24 hours and withheld for the next 24.
#include "engine/node.h"

namespace engine {
class Widget;
}

class LayerMergeStore : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerMergeStore";
    static constexpr const char* kDiscountKey = "merge_store_disconut";
    static constexpr int kChestPrice = 4000;

    static int secondsLeft();
    // The store open on parent, or a new one added there at z 0 under "LayerMergeStore".
    static LayerMergeStore* openOn(engine::Node* parent);

    static LayerMergeStore* create() { return engine::makeObject<LayerMergeStore>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeStore"; }
    void refresh();
    void onButton(engine::Widget* sender, int type);
    // For the scripted player: tags 0..7.
    engine::Widget* button(int tag) const;
    bool isClosing() const { return closing_; }

private:
    bool closing_ = false;
};

// The popup after a merge pack was delivered.
class LayerMergeStoreComplete : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerMergeStoreComplete";
    static inline int type = 1;
    static LayerMergeStoreComplete* create() { return engine::makeObject<LayerMergeStoreComplete>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeStoreComplete"; }
};

// The merge shop's entry in the purchase delivery (slots 23 to 25).
void registerMergeShopDelivery();
