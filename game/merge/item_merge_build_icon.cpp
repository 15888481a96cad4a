#include "game/merge/item_merge_build_icon.h"

#include <algorithm>

#include "engine/notification_center.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_storage.h"

void ItemMergeBuildIcon::addReadyItem(int type, int level) {
    if (!LayerMergeBuild::isOpenBuildItem(type, level)) return;
    const std::pair<int, int> item{type, level};
    if (std::find(finishedItems.begin(), finishedItems.end(), item) != finishedItems.end()) return;
    finishedItems.push_back(item);
}

void ItemMergeBuildIcon::removeReadyItem(int type, int level) {
    const auto it = std::find(finishedItems.begin(), finishedItems.end(), std::pair{type, level});
    if (it == finishedItems.end()) return;
    finishedItems.erase(it);
    engine::NotificationCenter::instance().post(LayerMergeBuild::kItemFinishNotification);
}

void ItemMergeBuildIcon::refreshReadyItems() {
    const std::size_t before = finishedItems.size();
    finishedItems.clear();
    LayerMergeBoard::checkBuildItems();
    LayerMergeStorage::collectReadyItems();
    if (finishedItems.size() != before)
        engine::NotificationCenter::instance().post(LayerMergeBuild::kItemFinishNotification);
}

ItemMergeBuildIcon* ItemMergeBuildIcon::attach(engine::Node* iconNode, engine::Node* parent) {
    // The build screen that the icon opens is not made yet, so the icon stays out of sight.
    if (!iconNode || !parent) return nullptr;
    iconNode->setVisible(false);
    ItemMergeBuildIcon* icon = create();
    if (!icon) return nullptr;
    icon->node_ = iconNode;
    parent->addChild(icon, 0, "ItemMergeBuildIcon");
    return icon;
}
