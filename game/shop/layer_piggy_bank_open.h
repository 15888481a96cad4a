#pragma once
// The popup of a bought piggy bank: its collect button flies the bank's coins (at most 65000) into the
// coin balance.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/shop/piggy_bank_layer.h"

class LayerPiggyBankOpen : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerPiggyBankOpen";
    static constexpr int kLayoutId = 2424;

    static LayerPiggyBankOpen* create() { return engine::makeObject<LayerPiggyBankOpen>(); }
    bool init() override;
    bool hasCollected() const { return collected_; }

private:
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    PiggyPopupFrame frame_;
    bool collected_ = false;
};
