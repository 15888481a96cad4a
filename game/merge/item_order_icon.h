#pragma once
// The order icon on the merge scene. With no orders yet it stays hidden.
#include "engine/node.h"

class ItemOrderIcon : public engine::Node {
public:
    static ItemOrderIcon* create() { return engine::makeObject<ItemOrderIcon>(); }
    const char* typeName() const override { return "ItemOrderIcon"; }
    static ItemOrderIcon* attach(engine::Node* iconNode, engine::Node* parent);
};
