#pragma once
// The popup of a bought piggy bank: its collect button flies the bank's coins (at most 65000) into the
// coin balance. A delivery that has already paid the coins makes it with coinsPaid: then the coins
// only fly for show and nothing is credited twice.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/shop/piggy_bank_layer.h"

class LayerPiggyBankOpen : public engine::Layer {
public:
    const char* typeName() const override { return "LayerPiggyBankOpen"; }
    static constexpr const char* kNodeName = "LayerPiggyBankOpen";
    static constexpr int kLayoutId = 2424;

    static LayerPiggyBankOpen* create(bool coinsPaid = false) {
        return engine::makeObject<LayerPiggyBankOpen>(coinsPaid);
    }
    bool init(bool coinsPaid);
    bool hasCollected() const { return collected_; }
    // It takes the place of a bank the chain had opened: its close goes on with the chain.
    void goOnWithChainOnClose() { goesOnWithChain_ = true; }

private:
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    PiggyPopupFrame frame_;
    bool coinsPaid_ = false;
    bool collected_ = false;
    bool goesOnWithChain_ = false;
};
