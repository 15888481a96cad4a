#include "game/merge/item_order_icon.h"

ItemOrderIcon* ItemOrderIcon::attach(engine::Node* iconNode, engine::Node* parent) {
    if (!iconNode || !parent) return nullptr;
    // No orders are drawn yet, so there is nothing to open: the icon stays out of sight.
    iconNode->setVisible(false);
    ItemOrderIcon* icon = create();
    parent->addChild(icon, 0, "ItemOrderIcon");
    return icon;
}
