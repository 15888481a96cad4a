#pragma once
// The coin store: six coin packs sold for money. A press on a pack sends its purchase; the coins
// arrive with the purchase delivery, which also refreshes the balance shown here while it is open.
#include <array>
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class CoinStorePopup : public engine::Layer {
public:
    static constexpr int kLayoutId = 2380;
    // The node name under which the running scene keeps it.
    static constexpr int kNodeNameId = 2792;
    static constexpr int kPacks = 6;
    // The layout of the popup that tells of coins bought.
    static constexpr const char* kBoughtPopupLayout = "ccf_pump_appear.csb";

    // Coins of pack 1..6; 0 for any other.
    static int packCoins(int pack);
    // The price shown for pack 1..6: "$" and the price with two decimals; empty for any other.
    static std::string priceText(int pack);

    static CoinStorePopup* create() { return engine::makeObject<CoinStorePopup>(); }
    bool init() override;
    const char* typeName() const override { return "CoinStorePopup"; }
    // Shows the current coin balance with "," groups.
    void refreshBalance();
    // Buttons by tag: 1..6 buy that pack, 0 closes.
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    bool isClosing() const { return closing_; }
    // The delivery of pack has come: the balance is redrawn and the pack can be bought again.
    void packDelivered(int pack);
    bool isPackLocked(int pack) const { return pack >= 1 && pack <= kPacks && packLocked_[static_cast<std::size_t>(pack)]; }

private:
    void close();

    engine::Ref<engine::Timeline> timeline_;
    engine::Text* balance_ = nullptr;
    bool closing_ = false;
    std::array<bool, kPacks + 1> packLocked_{};
};

// The coin packs' entry in the purchase delivery.
void registerCoinPackDelivery();
