#pragma once
// The offer of the month's VIP: the VIP rewards the player would take at once (the steps already
// reached) and those still to come, and the buy button of store slot 19. The delivery of the slot
// removes it; closing it hands back to the collection, so it posts nothing.
#include <map>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/services/game_item.h"

class MonthlyVipOfferLayer : public EventPopup {
public:
    static constexpr int kLayoutId = 1900;
    static constexpr int kOpenTo = 26;
    static constexpr int kSlots = 12;
    static constexpr float kSlotScale = 0.43f;
    static constexpr const char* kPrice = " $3.99";
    static constexpr const char* kTipButtonImage = "pop/tire_hen.png";
    // The tip: out over 0.2 s, held 2.0 s, in over 0.2 s.
    static constexpr float kTipGrowSeconds = 0.2f;
    static constexpr float kTipHoldSeconds = 2.0f;
    enum ButtonTag { kCloseTag = 0, kBuyTag = 1, kItemTag = 100 };

    static MonthlyVipOfferLayer* create() { return engine::makeObject<MonthlyVipOfferLayer>(); }
    bool init() override;
    const char* typeName() const override { return "MonthlyVipOfferLayer"; }

    // The item's icon with its number label moved to the left of the icon and enlarged.
    static engine::Node* makeRewardIcon(GameItem item, int n);
    // The VIP rewards by item of the steps below k (now) or from k on (later); item 37 counts into
    // each of 33..36.
    static std::map<int, int> tally(int k, bool now);

    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* buyButton() const { return buyButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* tip() const { return tip_; }
    engine::Text* tipLabel() const { return tipLabel_; }
    // The panel of the tally now (true) or later.
    engine::Node* tallyPanel(bool now) const { return now ? nowPanel_ : laterPanel_; }

private:
    void fillPanel(engine::Node* panel, const std::map<int, int>& sums);
    void showTip(engine::Widget* button);
    void close();

    engine::Node* holder_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Text* tipLabel_ = nullptr;
    engine::Node* nowPanel_ = nullptr;
    engine::Node* laterPanel_ = nullptr;
};
