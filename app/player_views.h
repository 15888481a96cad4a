#pragma once
// What the player sees of a node: it is shown while it and every node above it are visible, and a
// button is usable while it is shown and enabled.
#include "engine/node.h"
#include "engine/widgets.h"

inline bool isShown(const engine::Node* node) {
    if (!node) return false;
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

inline bool isUsable(const engine::Widget* button) { return isShown(button) && button->isEnabled(); }
