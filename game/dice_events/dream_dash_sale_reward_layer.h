#pragma once
// The popup of a delivered dream-dash offer (store slots 20 to 22): what the offer gave, in up to six
// slots. The delivery grants the goods before the popup is made, so the popup only shows them. Its
// close redraws the dice and, at most once a day, earns the 5-dice gift.
#include <array>
#include <cstddef>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_popup.h"
#include "game/services/game_item.h"

class DreamDashSaleRewardLayer : public DreamDashPopup {
public:
    static constexpr const char* kNodeName = "DreamDashSaleRewardLayer";
    static constexpr int kLayoutId = 451;
    static constexpr int kZOrder = 3;
    static constexpr uint8_t kBackdropAlpha = 200;
    static constexpr int kSlotCount = 6;
    static constexpr int kOfferCount = 3;
    static constexpr int kMostGoods = 4;
    static constexpr int kOpenTo = 35;
    static constexpr float kLoopDelay = 0.58333f;
    static constexpr int kLoopTo = 335;
    static constexpr int kRewardCloseFrom = 343;
    static constexpr int kRewardCloseTo = 365;
    static constexpr float kRewardCloseSeconds = 1.0f / 3.0f;
    static constexpr int kTitleTextId = 17;
    static constexpr int kButtonTextId = 310;

    // What an offer gives: in the order of its slots, the slot (1..6) that shows it, the item and the
    // count; a count of 0 ends the list.
    struct Good {
        int slot;
        GameItem item;
        int count;
    };
    static constexpr Good offerGoods[kOfferCount][kMostGoods] = {
        {{1, kItemDreamDashDice, 6}, {2, kItemRocket, 5}, {3, kItemHint, 9}, {}},
        {{1, kItemDreamDashDice, 12}, {4, kItemLightning, 9}, {5, kItemShuffle, 9}, {}},
        {{1, kItemDreamDashDice, 20}, {2, kItemPreLevel6, 15}, {5, kItemShuffle, 11}, {6, kItemRocket, 11}},
    };
    // Where the i-th shown slot sits on the panel: offers 1 and 2, and offer 3.
    static constexpr engine::Vec2 kPositions[2][kMostGoods] = {
        {{-152, 20.49f}, {-2, 20.49f}, {148, 20.49f}, {-142.77f, -87.73f}},
        {{-106, 66.52f}, {-106, -60}, {100.77f, -60}, {100.77f, 66.53f}},
    };

    static DreamDashSaleRewardLayer* create() { return engine::makeObject<DreamDashSaleRewardLayer>(); }
    bool init() override;
    const char* typeName() const override { return "DreamDashSaleRewardLayer"; }
    // Shows what offer 0..2 gave.
    void show(int offer);
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* slot(int j) const { return j >= 1 && j <= kSlotCount ? slots_[static_cast<std::size_t>(j - 1)] : nullptr; }
    engine::Text* slotLabel(int j) const {
        return j >= 1 && j <= kSlotCount ? labels_[static_cast<std::size_t>(j - 1)] : nullptr;
    }
    engine::Text* titleText() const { return title_; }
    engine::Text* buttonLabel() const { return buttonLabel_; }

private:
    engine::Button* closeButton_ = nullptr;
    std::array<engine::Node*, kSlotCount> slots_{};
    std::array<engine::Text*, kSlotCount> labels_{};
    std::array<engine::Sprite*, kSlotCount> pictures_{};
    engine::Text* title_ = nullptr;
    engine::Text* buttonLabel_ = nullptr;
};

// The offers' entry in the purchase delivery: grants the goods, frees the offers' buy buttons and
// shows the popup.
void registerDreamDashDelivery();
