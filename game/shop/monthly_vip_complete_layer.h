#pragma once
// Shown when the month's VIP (store slot 19) has been delivered: a headline and an OK button. It sits
// on the collection or the map and posts nothing when it closes.
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class MonthlyVipCompleteLayer : public EventPopup {
public:
    static constexpr int kLayoutId = 1920;

    static MonthlyVipCompleteLayer* create() { return engine::makeObject<MonthlyVipCompleteLayer>(); }
    bool init() override;
    const char* typeName() const override { return "MonthlyVipCompleteLayer"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* okButton() const { return okButton_; }
    engine::Text* headline() const { return headline_; }

private:
    engine::Button* okButton_ = nullptr;
    engine::Text* headline_ = nullptr;
};
