#pragma once
// The build icon on the merge scene. For now the ready list's rules (the current build's items that
// are held and not yet placed) and a plain icon; its screen and reward come with the build screen.
#include <utility>
#include <vector>

#include "engine/node.h"

class ItemMergeBuildIcon : public engine::Node {
public:
    static inline std::vector<std::pair<int, int>> finishedItems;

    static void addReadyItem(int type, int level);
    static void removeReadyItem(int type, int level);
    static void refreshReadyItems();
    static void resetStatics() { finishedItems.clear(); }

    static ItemMergeBuildIcon* create() { return engine::makeObject<ItemMergeBuildIcon>(); }
    const char* typeName() const override { return "ItemMergeBuildIcon"; }
    static ItemMergeBuildIcon* attach(engine::Node* iconNode, engine::Node* parent);

private:
    engine::Node* node_ = nullptr;
};
