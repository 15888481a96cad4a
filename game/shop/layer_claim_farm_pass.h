#pragma once
// The reminder that a season of the pass is complete, shown by the map's auto-popups. Either button
// arms the season's advance and opens the pass, where the player claims what is left; the pass goes
// on with the auto-popups when it closes.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerClaimFarmPass : public EventPopup {
public:
    static constexpr int kLayoutId = 1573;
    static constexpr const char* kNodeName = "LayerClaimFarmPass";
    static constexpr int kChainStep = 11;
    static constexpr int kChainZ = 1;

    static LayerClaimFarmPass* create() { return engine::makeObject<LayerClaimFarmPass>(); }
    bool init() override;
    const char* typeName() const override { return "LayerClaimFarmPass"; }

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* goButton() const { return goButton_; }

private:
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton_ = nullptr;
    engine::Button* goButton_ = nullptr;
};
