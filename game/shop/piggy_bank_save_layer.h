#pragma once
// The popup after a won level while the piggy bank runs: drops 3000..3999 coins into the bank the moment
// it is made, shows the drop, and then puts the level-complete screen in its place. The first one ever
// waits for a tap on its backdrop before it plays the drop.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/shop/piggy_bank_layer.h"

class PiggyBankSaveLayer : public engine::Layer {
public:
    const char* typeName() const override { return "PiggyBankSaveLayer"; }
    static constexpr int kNameId = 737;
    static constexpr int kLayoutId = 2437;
    // Seconds from the start to the level-complete screen, and from the first-time tap.
    static constexpr float kPlaySeconds = 3.14f;
    static constexpr float kAfterTapSeconds = 2.6f;
    static constexpr float kTapReadySeconds = 0.54f;

    static PiggyBankSaveLayer* create() { return engine::makeObject<PiggyBankSaveLayer>(); }
    bool init() override;
    int amount() const { return amount_; }
    bool hasContinued() const { return continued_; }

private:
    void makeTapReady();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The amount label counts down from the step at which its first value is shown.
    void countDown(float firstDelay, bool withSound);
    void continueAfter(float seconds);

    PiggyPopupFrame frame_;
    engine::Button* continueButton_ = nullptr;
    engine::Text* amountLabel_ = nullptr;
    int amount_ = 0;
    bool tapped_ = false;
    bool continued_ = false;
};
