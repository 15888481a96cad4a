/*
 * Declares a layer that is made through create, builds itself in init and removes itself once
 * closed.
 */
#pragma once
// The piggy bank's help page, opened from the bank's help button.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/shop/piggy_bank_layer.h"

class LayerPiggyBankHelp : public engine::Layer {
public:
    const char* typeName() const override { return "LayerPiggyBankHelp"; }
    static constexpr const char* kNodeName = "LayerPiggyBankHelp";
    static constexpr int kLayoutId = 2414;

    static LayerPiggyBankHelp* create() { return engine::makeObject<LayerPiggyBankHelp>(); }
    bool init() override;
    bool isClosing() const { return closing_; }

private:
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    PiggyPopupFrame frame_;
    // Set by the first accepted release and not cleared again, so the page closes once.
    bool closing_ = false;
};
