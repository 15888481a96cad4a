#pragma once
// The free-dice gift over the dream dash's board: the dice earned by a purchase (5) or by a return
// after two days away (1), waiting in the store until this popup's claim pays them.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_popup.h"

class DreamDashFreeDiceGift : public DreamDashPopup {
public:
    static constexpr const char* kNodeName = "DreamDashFreeDiceGift";
    static constexpr int kLayoutId = 376;
    static constexpr int kTag = 8;
    static constexpr int kOpenTo = 36;
    static constexpr float kLoopDelay = 0.6f;
    static constexpr int kLoopTo = 335;
    static constexpr int kCloseFrom = 335;
    static constexpr int kCloseTo = 357;
    static constexpr float kGoneDelay = 0.5f;
    static constexpr int kPurchaseTextId = 567;
    static constexpr int kReturnTextId = 557;

    // The gift on the board when dice wait: the one open, or a new one; null when none waits.
    static DreamDashFreeDiceGift* show(engine::Node* board);

    static DreamDashFreeDiceGift* create() { return engine::makeObject<DreamDashFreeDiceGift>(); }
    bool init() override;
    const char* typeName() const override { return "DreamDashFreeDiceGift"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    int dice() const { return dice_; }
    engine::Button* claimButton() const { return claim_; }
    engine::TextBMFont* countLabel() const { return count_; }
    engine::Text* messageLabel() const { return message_; }

private:
    engine::Button* claim_ = nullptr;
    engine::TextBMFont* count_ = nullptr;
    engine::Text* message_ = nullptr;
    int dice_ = 0;
};
