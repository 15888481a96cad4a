// The player's part in the merge event: it opens the board from the map's icon once a visit, closes
// the help, drags equal items together, opens chests while the board has room, claims the book's
// rewards, logs what each move made, and closes the board after a handful of moves.
#include <algorithm>
#include <set>
#include <string>

#include "app/game_player.h"
#include "app/player_views.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/map/map_event_icon.h"
#include "game/inventory/coin_wallet.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/item_order_icon.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_order.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/node_merge_item_panel.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_help.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/scene_merge.h"
#include "game/services/text_service.h"

namespace {

// The board opens over a second.
constexpr int kOpeningFrames = 70;
// Moves made in one opening before the player closes the board.
constexpr int kMostMovesPerVisit = 12;
// Chances in percent, once an opening, of selling a level-1 item and of storing one.
constexpr int kSellPercent = 30;
constexpr int kStorePercent = 30;
// The buttons of the merge screens' small layouts.
constexpr int kMergeMainButtonId = 10;
// Deliveries tried in one opening.
constexpr int kMostDeliveriesPerVisit = 4;
// Steps of the finger between the two cells.
constexpr int kDragSteps = 8;

// An index outside the name table, and type 0, which marks an empty cell, both read as "empty", so
// the table is not read out of bounds. Type 0 at level 2 gives "level-2 empty".
std::string itemName(int type, int level) {
    std::string text = "level-";
    text += std::to_string(level);
    text += ' ';
    text += type > 0 && type < ItemMergeCell::kTypeCount ? ItemMergeCell::names[type] : "empty";
    return text;
}

// A node's position is given in its parent's space, so the parent converts it. A node without a
// parent has no space to convert from, and its position is used as it stands.
engine::Vec2 worldOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The items held on the board and in the storage.
int ownedItems() {
    // Type 0 marks a free entry, so only the others count. onMergeScreens compares this number
    // before and after a delivery to learn whether the items really left.
    int n = 0;
    for (const MergeItemData& item : LayerMergeBoard::itemDatas) n += item.type != 0;
    return n;
}

// The first node of that class under root, depth first.
template <class T>
T* findUnder(engine::Node* root) {
    // Each child is tested before its own children, and root itself is not tested. A null root
    // ends the search with no hit.
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* hit = dynamic_cast<T*>(child)) return hit;
        if (T* deeper = findUnder<T>(child)) return deeper;
    }
    return nullptr;
}

// Scrolls a view so that the node stands in the middle of its view, as a swipe would.
void bringIntoView(engine::Widget* list, engine::Node* node) {
    // A widget that is no scroll view fails the cast, and nothing is scrolled.
    auto* scroll = dynamic_cast<engine::ScrollView*>(list);
    if (!scroll || !node) return;
    engine::Node* inner = scroll->getInnerContainer();
    const engine::Vec2 inInner = inner->convertToNodeSpace(worldOf(node));
    const float view = scroll->getContentSize().height;
    // The inner container moves between this offset and 0. With a view of 400 and content of 1000
    // it is -600: a node at y 700 asks for 200 - 700 = -500 and is centred, while one at y 100
    // asks for 100 and is held at 0. Content shorter than the view gives 0, which also keeps the
    // clamp's lower bound from passing its upper one.
    const float lowest = std::min(0.0f, view - inner->getContentSize().height);
    scroll->setInnerContainerPosition({0, std::clamp(view / 2 - inInner.y, lowest, 0.0f)});
}

}  // namespace

bool GamePlayer::onMergeIcon(engine::Scene& map) {
    // A map that is not ready yet returns before the flag below is set, so the icon can still be
    // tried on a later pass. Once the flag is set, a missing icon or a failed tap is not tried
    // again while it stays set.
    if (mergeSeen_ || SceneMerge::secondsLeft() <= 0 || levelStartShown(map) || !iconsReachable(map)) return false;
    mergeSeen_ = true;
    auto* icon = dynamic_cast<MapEventIcon*>(map.getChildByName("ItemMergeIcon"));
    if (!icon || !isUsable(icon->button()) || !tapNode(icon->button())) return false;
    return true;
}

// One drag of a finger from one cell to the other, as the touch dispatcher hears it.
bool GamePlayer::dragBetween(engine::Node* from, engine::Node* to) {
    auto& director = engine::Director::instance();
    // Both ends are worked out before the finger goes down, so nothing the drag moves can bend its
    // path.
    const engine::Vec2 a = worldOf(from);
    const engine::Vec2 b = worldOf(to);
    // When the touch is not taken, no moves or end are sent and no tap is counted. A true result
    // only says that the drag was played; callers look at the cells to see what it did.
    if (!director.touchBegan(a)) return false;
    // The count starts at 1 because the touch already began at a, and the last step lands exactly
    // on b. Over 80 units the finger moves to 10, 20 and so on up to 80.
    for (int k = 1; k <= kDragSteps; ++k) director.touchMoved(a + (b - a) * (static_cast<float>(k) / kDragSteps));
    director.touchEnded(b);
    ++taps_;
    return true;
}

// Each pass does at most one thing, sets a wait and returns. The screens lying over the board are
// handled before the board itself. While the merge scene exists the result is true, so false can
// only come from onMergeIcon.
bool GamePlayer::onMerge(engine::Scene& map) {
    auto* scene = dynamic_cast<SceneMerge*>(map.getChildByName(SceneMerge::kNodeName));
    if (!scene) return onMergeIcon(map);
    // Another scene object means another opening, so every limit and once-an-opening flag below
    // starts afresh. The failed cells must be cleared too, as they are pointers to the cells of
    // the board before.
    if (scene != mergeScene_.get()) {
        mergeScene_ = scene;
        mergeMoves_ = 0;
        mergeBookOpened_ = false;
        mergeOrdersOpened_ = false;
        mergeDeliveries_ = 0;
        mergeBuildOpened_ = false;
        mergeSold_ = false;
        mergeStored_ = false;
        mergeStorageOpened_ = false;
        mergeFailed_.clear();
        TC_INFO("player: opens the merge board (%d chests, %d tickets)", NodeMergeChest::count(0),
                NodeMergeChest::ticketCount());
        wait(kOpeningFrames);
        return true;
    }
    if (scene->isClosing()) return true;
    if (auto* done = dynamic_cast<LayerMergeStoreComplete*>(map.getChildByName(LayerMergeStoreComplete::kNodeName))) {
        if (!done->isClosing() && tapNode(done->closeButton())) TC_INFO("player: closes the merge pack's thanks");
        wait(40);
        return true;
    }
    if (auto* help = dynamic_cast<LayerMergeHelp*>(findVisible(scene, LayerMergeHelp::kNodeName))) {
        if (!help->isClosing() && tapNode(help->closeButton())) TC_INFO("player: closes the merge help");
        wait(40);
        return true;
    }
    if (auto* store = dynamic_cast<LayerMergeStore*>(findVisible(scene, LayerMergeStore::kNodeName))) {
        if (!store->isClosing()) tapNode(store->button(0));
        wait(40);
        return true;
    }
    if (auto* book = dynamic_cast<LayerMergeSet*>(findVisible(scene, LayerMergeSet::kNodeName))) {
        if (book->isClosing()) return true;
        // Chains start at 1 because type 0 is the empty cell. The search starts from the beginning
        // on each pass and stops at the first reward it can claim, so rewards are taken one by
        // one, and the book is closed when none is left.
        for (int chain = 1; chain < ItemMergeCell::kTypeCount; ++chain)
            for (int level = 1; level <= ItemMergeCell::maxLevels[chain]; ++level) {
                NodeMergeSetReward* reward = book->reward(chain, level);
                if (!reward || !LayerMergeSet::isUnlocked(chain, level) || LayerMergeSet::isClaimed(chain, level) ||
                    !isUsable(reward->button()))
                    continue;
                // The reward of the claim before flies first: a popup over the book takes the taps.
                if (findVisible(scene, NodeMergeSetReward::kRewardPopupName)) return true;
                bringIntoView(book->scrollView(), reward->button());
                tapNode(reward->button());
                // The claimed state is read again after the tap, so the log tells of a claim that
                // took and not just of a press.
                if (LayerMergeSet::isClaimed(chain, level))
                    TC_INFO("player: claims the book's reward for the %s", itemName(chain, level).c_str());
                wait(90);
                return true;
            }
        tapNode(book->closeButton());
        wait(40);
        return true;
    }
    if (onMergeScreens(*scene)) return true;
    LayerMergeBoard* board = scene->board();
    // The board is left after 12 counted passes, or sooner when the end of this method sets the
    // count to the limit because nothing was left to do.
    if (!board || mergeMoves_ >= kMostMovesPerVisit) {
        if (isUsable(scene->closeButton()) && tapNode(scene->closeButton())) TC_INFO("player: closes the merge board");
        wait(60);
        return true;
    }
    // Every pass that gets this far costs a move, whether it opens the book, runs an errand,
    // merges or opens a chest. Passes spent on the screens above cost none.
    ++mergeMoves_;
    auto* bookIcon = dynamic_cast<ItemSetIcon*>(findVisible(scene, "ItemSetIcon"));
    // The flag is set only after a tap that worked, so a failed tap falls through to the other
    // moves and the book is tried again on the next pass.
    if (LayerMergeSet::unclaimedCount() > 0 && !mergeBookOpened_ && bookIcon && tapNode(bookIcon->button())) {
        mergeBookOpened_ = true;
        TC_INFO("player: opens the merge book (%d rewards wait)", LayerMergeSet::unclaimedCount());
        wait(40);
        return true;
    }
    if (onMergeErrands(*scene, *board)) return true;
    // A pair whose drag did not take (something lay over a cell) is not tried again on this board.
    for (auto [target, source] : board->hintPairs()) {
        if (mergeFailed_.count(source) || mergeFailed_.count(target)) continue;
        // Type and level are read before the drag, because a merge empties the source cell.
        const int type = source->type(), level = source->level();
        dragBetween(source, target);
        // A merge shows in both cells: two level-2 items leave the source empty and the target at
        // level 3. Anything else bars both cells from later pairs, even with other partners, so
        // the same drag does not use up the remaining moves.
        if (source->isEmpty() && target->level() == level + 1) {
            ++mergesMade_;
            TC_INFO("player: drags two %ss together: a %s", itemName(type, level).c_str(),
                    itemName(target->type(), target->level()).c_str());
        } else {
            mergeFailed_.insert(source);
            mergeFailed_.insert(target);
        }
        wait(40);
        return true;
    }
    // Kinds are tried from 2 down to 0.
    for (int kind = 2; kind >= 0; --kind) {
        NodeMergeChest* chest = scene->chest(kind);
        if (!chest || !isShown(chest->chestNode()) || NodeMergeChest::count(kind) < 1) continue;
        // A held chest whose items do not fit ends the search without trying the lower kinds, and
        // the board is then closed on the next pass.
        if (!board->hasFreeCells(NodeMergeChest::itemsOf(kind))) break;
        const int before = NodeMergeChest::count(kind);
        tapNode(chest->button());
        if (NodeMergeChest::count(kind) < before)
            TC_INFO("player: opens a merge chest of kind %d (%d left)", kind, NodeMergeChest::count(kind));
        wait(150);
        return true;
    }
    // No pair, errand or chest used this pass, so the count jumps to its limit and the next pass
    // over the bare board closes it.
    mergeMoves_ = kMostMovesPerVisit;
    return true;
}

// The screens over the board: the orders, the build track and its reward, the storage.
bool GamePlayer::onMergeScreens(SceneMerge& scene) {
    if (auto* reward = findUnder<LayerMergeBuildReward>(&scene)) {
        if (!reward->isClosing() && isUsable(reward->claimButton()) && tapNode(reward->claimButton()))
            TC_INFO("player: claims the build's reward (%d coins)", LayerMergeBuildReward::rewardCoins);
        wait(60);
        return true;
    }
    if (auto* orders = findUnder<LayerMergeOrder>(&scene)) {
        if (orders->isClosing()) return true;
        // The limit is part of the loop's condition: after four tries the loop is skipped and the
        // orders are closed, even if another could be delivered.
        for (int slot = 0; slot < kMostMergeOrders && mergeDeliveries_ < kMostDeliveriesPerVisit; ++slot) {
            ItemMergeOrderCard* card = orders->card(slot);
            if (!card || !card->order() || !card->order()->canDeliver() || !isUsable(card->deliverButton())) continue;
            // This is a copy, since the card may hold another order by the time the log is
            // written.
            const MergeOrderData order = *card->order();
            bringIntoView(orders->scrollView(), card->deliverButton());
            const int owned = ownedItems();
            // The try is counted before the tap, so deliveries that do not take also use up the
            // limit.
            ++mergeDeliveries_;
            tapNode(card->deliverButton());
            if (ownedItems() < owned)
                TC_INFO("player: delivers a %s and a %s for reward %d x %d", itemName(order.wantType1, order.wantLevel1).c_str(),
                        itemName(order.wantType2, order.wantLevel2).c_str(), order.rewardItem, order.rewardCount);
            wait(90);
            return true;
        }
        tapNode(orders->closeButton());
        wait(40);
        return true;
    }
    if (auto* build = findUnder<LayerMergeBuild>(&scene)) {
        if (build->isClosing()) return true;
        if (engine::Node* ready = build->readyList()) {
            for (engine::Node* item : ready->getChildren()) {
                auto* button = dynamic_cast<engine::Widget*>(findVisible(item, getNameTableString(kMergeMainButtonId)));
                if (!button || !isUsable(button)) continue;
                // The finished count is kept from before the tap; only a rise means the part was
                // placed.
                const int placed = LayerMergeBuild::currentFinishedCount();
                tapNode(button);
                if (LayerMergeBuild::currentFinishedCount() > placed)
                    TC_INFO("player: places part %d of %d of build %d", LayerMergeBuild::currentFinishedCount(),
                            LayerMergeBuild::currentBuildSize(), LayerMergeBuild::currentBuild() + 1);
                wait(90);
                return true;
            }
        }
        tapNode(build->button(0));
        wait(40);
        return true;
    }
    if (auto* storage = findUnder<LayerMergeStorage>(&scene)) {
        if (storage->isClosing()) return true;
        // The item stored earlier comes back when the board has room.
        for (int i = 0; i < storage->shownSlots() && scene.board() && scene.board()->hasFreeCells(1); ++i) {
            ItemMergeStorageSlot* slot = storage->slot(i);
            // More slots can be shown than there are stored entries, so the index is checked
            // before the entry is read. Type 0 is an empty slot.
            if (!slot || i >= static_cast<int>(LayerMergeStorage::types.size()) || LayerMergeStorage::types[i] == 0) continue;
            // The name is made before the tap, because bringing the item back clears the entry,
            // which is also how success is told below.
            const std::string item = itemName(LayerMergeStorage::types[i], LayerMergeStorage::levels[i]);
            bringIntoView(storage->scrollView(), slot->button(0));
            tapNode(slot->button(0));
            if (LayerMergeStorage::types[i] == 0) TC_INFO("player: brings a %s back from the storage", item.c_str());
            wait(40);
            return true;
        }
        // This is reached when no stored item is left among the shown slots or the board has no
        // free cell.
        tapNode(storage->closeButton());
        wait(40);
        return true;
    }
    return false;
}

// Now and then on a board: a level-1 item sold or stored and brought back, the orders looked at when
// one can be delivered, the build track when parts are ready.
bool GamePlayer::onMergeErrands(SceneMerge& scene, LayerMergeBoard& board) {
    // The flag is set before the icon is looked for, unlike the book's, so the orders get one try
    // an opening. If that fails, the pass goes on to the next errand.
    if (!mergeOrdersOpened_ && ItemOrderIcon::updateHeldCounts()) {
        mergeOrdersOpened_ = true;
        if (auto* icon = findUnder<ItemOrderIcon>(&scene); icon && tapNode(icon->button())) {
            TC_INFO("player: opens the merge orders");
            wait(60);
            return true;
        }
    }
    if (!mergeBuildOpened_ && !ItemMergeBuildIcon::finishedItems.empty()) {
        mergeBuildOpened_ = true;
        if (auto* icon = findUnder<ItemMergeBuildIcon>(&scene); icon && tapNode(icon->button())) {
            TC_INFO("player: opens the build track (%zu parts ready)", ItemMergeBuildIcon::finishedItems.size());
            wait(60);
            return true;
        }
    }
    // The first level-1 item that is no bubble.
    ItemMergeCell* low = nullptr;
    // Both loops stop at the first hit, scanning row by row. Note that cell takes the column
    // first.
    for (int row = 0; row < LayerMergeBoard::kRows && !low; ++row)
        for (int col = 0; col < LayerMergeBoard::kCols && !low; ++col)
            if (ItemMergeCell* c = board.cell(col, row); c && !c->isEmpty() && !c->isBubble() && c->level() == 1) low = c;
    if (low && !mergeSold_) {
        // The flag is set before the chance is drawn, so there is one draw an opening and not one
        // on each pass. Without a level-1 item the draw is kept for a later pass.
        mergeSold_ = true;
        if (chance(kSellPercent)) {
            const std::string item = itemName(low->type(), low->level());
            // The item is tapped first, then the button in the scene's item panel. The sale is
            // logged only if the cell is empty afterwards.
            tapNode(low);
            engine::Widget* sell = scene.itemPanel() ? scene.itemPanel()->button(1) : nullptr;
            if (isUsable(sell) && tapNode(sell) && low->isEmpty()) TC_INFO("player: sells a %s", item.c_str());
            wait(60);
            return true;
        }
    }
    ItemButtonStorage* storage = scene.storageButton();
    // A full storage does not use up the draw, since space is checked before the flag is set.
    if (low && !mergeStored_ && storage && LayerMergeStorage::hasSpace()) {
        mergeStored_ = true;
        if (chance(kStorePercent)) {
            const std::string item = itemName(low->type(), low->level());
            dragBetween(low, storage->buttonNode());
            if (low->isEmpty()) TC_INFO("player: stores a %s", item.c_str());
            wait(60);
            return true;
        }
    }
    // The flag says that the draw was made, not that an item was stored. A draw that fails
    // therefore opens the storage in this same pass if the board has a free cell, and items
    // already stored can come back.
    if (mergeStored_ && !mergeStorageOpened_ && storage && board.hasFreeCells(1)) {
        mergeStorageOpened_ = true;
        tapNode(storage->buttonNode());
        wait(60);
        return true;
    }
    // False lets onMerge go on to the pairs and chests within the same pass.
    return false;
}
