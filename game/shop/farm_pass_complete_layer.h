#pragma once
// The popup that thanks for the season pass's VIP once slot 29 is delivered. The delivery has set the
// VIP already; the close makes the VIP steps count from step 0 without reopening claimed ones.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class FarmPassCompleteLayer : public EventPopup {
public:
    static constexpr int kLayoutId = 1551;

    static FarmPassCompleteLayer* create() { return engine::makeObject<FarmPassCompleteLayer>(); }
    bool init() override;
    const char* typeName() const override { return "FarmPassCompleteLayer"; }

    engine::Button* okButton() const { return okButton_; }

private:
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* okButton_ = nullptr;
};
