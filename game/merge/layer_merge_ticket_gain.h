#pragma once
// The merge tickets' row on the level-complete screen: banks the level's tickets and runs the bar
// towards the next chest (15 tickets each).
#include "engine/node.h"

class LayerMergeTicketGain : public engine::Layer {
public:
    static constexpr int kNameId = 1614;
    static LayerMergeTicketGain* create() { return engine::makeObject<LayerMergeTicketGain>(); }
    const char* typeName() const override { return "LayerMergeTicketGain"; }
};

// Adds the row's entry to the level-complete screen's panels.
void registerMergeTicketGain();
