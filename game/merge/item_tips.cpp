#include "game/merge/item_tips.h"

// Placeholders until the tip strip is built.
ItemTips* ItemTips::bind(engine::Node*, engine::Node*) { return nullptr; }
void ItemTips::showTip(const std::string& text) { contentString = text; }
void ItemTips::onShow() {}
void ItemTips::onExit() { engine::Node::onExit(); }
