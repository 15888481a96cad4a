#pragma once
// The coin store: six coin packs sold for money. A press on a pack sends its purchase; the coins
// arrive with the purchase delivery, which also refreshes the balance shown here while it is open.
#include "engine/node.h"
#include "engine/object.h"

class CoinStorePopup : public engine::Layer {
public:
    static constexpr int kLayoutId = 2380;
    // The node name under which the running scene keeps it.
    static constexpr int kNodeNameId = 2792;

    static CoinStorePopup* create() { return engine::makeObject<CoinStorePopup>(); }
    bool init() override;
    const char* typeName() const override { return "CoinStorePopup"; }
    void refreshBalance();
};
