#pragma once
// The season pass's VIP offer: the VIP rewards of the steps already reached and the button that buys
// the season's VIP (store slot 29). It stays open until it is closed or the purchase is delivered.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class FarmPassBuyLayer : public EventPopup {
public:
    static constexpr int kLayoutId = 1540;
    static constexpr float kCellSpacing = 113;

    static FarmPassBuyLayer* create() { return engine::makeObject<FarmPassBuyLayer>(); }
    bool init() override;
    const char* typeName() const override { return "FarmPassBuyLayer"; }

    engine::Button* buyButton() const { return buyButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::ScrollView* rewardList() const { return list_; }
    engine::Node* cell(int step) const { return cells_[static_cast<std::size_t>(step)]; }

private:
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    std::array<engine::Node*, 20> cells_{};
};
