#include "game/merge/item_merge_build_icon.h"

// Placeholders until the ready list is built.
void ItemMergeBuildIcon::addReadyItem(int, int) {}
void ItemMergeBuildIcon::removeReadyItem(int, int) {}
void ItemMergeBuildIcon::refreshReadyItems() {}
ItemMergeBuildIcon* ItemMergeBuildIcon::attach(engine::Node*, engine::Node*) { return nullptr; }
