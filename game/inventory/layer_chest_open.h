#pragma once
// The popup in which a full chest is opened: the chest arrives, a press opens it and shows its three
// rewards, a second press takes them and closes the popup.
#include "engine/node.h"
#include "engine/object.h"

class LayerChestOpen : public engine::Layer {
public:
    static constexpr const char* kNodeName = "layerChestOpen";
    static LayerChestOpen* create() { return engine::makeObject<LayerChestOpen>(); }
    bool init() override;
    const char* typeName() const override { return "LayerChestOpen"; }
    // 0: the blue chest of the level chest; 1: the purple chest of the star chest.
    void setType(int type);
};
