/*
 * Shows whether orders are open and whether one can be delivered, on an icon that already exists
 * in the scene's layout. attach() wires a helper node to that icon and observes the board's change
 * notification, so each board save leads to refresh(). The counts are written into the shared
 * order list from the board's shared list of owned items, so orders must be loaded before
 * counting.
 */
#include "game/merge/item_order_icon.h"

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "game/map/layer_guide.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_order.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {
constexpr int kButtonId = 10;
constexpr int kBadgeId = 144;
constexpr int kLockId = 2404;
constexpr float kGuideDelay = 0.9f;
}  // namespace

bool ItemOrderIcon::updateHeldCounts() {
    const auto& held = LayerMergeBoard::itemDatas;
    if (held.empty()) return false;
    bool any = false;
    for (MergeOrderData& order : LayerMergeOrder::datas) {
        // Zeroed for each recount, since the same order records are counted again after every
        // save.
        order.heldCount1 = 0;
        order.heldCount2 = 0;
        for (const MergeItemData& d : held) {
            // Two separate tests: when both wants name the same item, one held item adds to both
            // counts.
            if (d.type == order.wantType1 && d.level == order.wantLevel1) ++order.heldCount1;
            if (d.type == order.wantType2 && d.level == order.wantLevel2) ++order.heldCount2;
        }
        any = any || order.canDeliver();
    }
    return any;
}

ItemOrderIcon* ItemOrderIcon::attach(engine::Node* iconNode, engine::Node* parent) {
    if (!iconNode || !parent) return nullptr;
    ItemOrderIcon* icon = create();
    if (!icon) return nullptr;
    icon->node_ = iconNode;
    icon->parent_ = parent;
    parent->addChild(icon, 0, "ItemOrderIcon");
    if (auto* b = engine::Layout::child<engine::Button>(iconNode, getNameTableString(kButtonId))) {
        icon->button_ = b;
        b->addTouchEventListener([icon](engine::Widget* w, engine::TouchEventType t) { icon->onButton(w, t); });
    }
    icon->badge_ = engine::Layout::child(iconNode, getNameTableString(kBadgeId));
    icon->lock_ = engine::Layout::child(iconNode, getNameTableString(kLockId));
    // The callback keeps a bare pointer to the icon, which is why the destructor removes its
    // observers.
    engine::NotificationCenter::instance().addObserver(icon, LayerMergeBoard::kChangedNotification,
                                                       [icon](engine::Object*) { icon->onBoardChanged(); });
    // Sets lock and badge now, without waiting for the next board save.
    icon->refresh();
    return icon;
}

ItemOrderIcon::~ItemOrderIcon() { engine::NotificationCenter::instance().removeAllObservers(this); }

void ItemOrderIcon::refresh() {
    LayerMergeOrder::loadOrders();
    const bool held = updateHeldCounts();
    const bool open = LayerMergeOrder::unlockedOrderCount() > 0;
    if (button_) button_->setEnabled(open);
    if (lock_) lock_->setVisible(!open);
    // A deliverable order alone is not enough; while orders are locked the badge stays hidden.
    if (badge_) badge_->setVisible(open && held);
    if (open && node_) {
        engine::Node* node = node_;
        scheduleOnce([node](float) { LayerGuide::tryShowMergeOrderGuide(node); }, kGuideDelay, "merge_order_guide");
    }
}

void ItemOrderIcon::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || !parent_) return;
    playSoundEffect("aad_far_if");
    LayerMergeOrder::openOn(parent_);
}
