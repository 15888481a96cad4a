#include "game/merge/item_button_storage.h"

// Placeholders until the button is built.
ItemButtonStorage* ItemButtonStorage::bind(engine::Node*, engine::Node*) { return nullptr; }
bool ItemButtonStorage::isOver(engine::Vec2) const { return false; }
void ItemButtonStorage::onItemDragged(engine::Vec2) {}
bool ItemButtonStorage::onItemDropped(int, int, engine::Vec2) { return false; }
