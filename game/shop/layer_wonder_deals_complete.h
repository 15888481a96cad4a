#pragma once
// The thanks for a bought wonder deal, shown by the delivery of slot 46 over whatever screen is open.
// The delivery has granted the deal already; the popup shows its items. Its close hands over to the
// deals layer (made when none is open there), which plays the cells' move when the purchase moved the
// chain on.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerWonderDealsComplete : public EventPopup {
public:
    static constexpr int kLayoutId = 252;
    static constexpr const char* kNodeName = "LayerWonderDealsComplete";
    static constexpr float kIconScale = 0.55f;
    static constexpr float kIconRise = 10.0f;

    static LayerWonderDealsComplete* create() { return engine::makeObject<LayerWonderDealsComplete>(); }
    // Shows the pending deal's items.
    bool init() override;
    const char* typeName() const override { return "LayerWonderDealsComplete"; }
    // Whether the delivery moved the chain on, so that the close plays the cells' move.
    void setMovesChain(bool moves) { movesChain_ = moves; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    int deal() const { return deal_; }
    engine::Button* okButton() const { return okButton_; }
    // The icon of item k, or null.
    engine::Node* itemIcon(int k) const { return icons_[static_cast<std::size_t>(k & 3)]; }

private:
    void handOver();

    engine::Button* okButton_ = nullptr;
    std::array<engine::Node*, 4> icons_{};
    int deal_ = 0;
    bool movesChain_ = false;
};
