/*
 * Shows the selected cell of the merge board in one of four sub-panels and handles buying a
 * bubble, selling an item and opening its info. select stores the cell with its column and row,
 * and refresh redraws everything from them. A one-second schedule calls refresh again, which moves
 * the bubble countdown and notices a cell emptied in the meantime. The button handler reads the
 * cell afresh, changes wallet and board, then refreshes. The controller is a child of the scene
 * and separate from the layout node it drives.
 */
#include "game/merge/node_merge_item_panel.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_infomation.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/scene_merge.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {
constexpr int kLayoutId = 3084;
constexpr int kPartIds[NodeMergeItemPanel::kPartCount] = {3087, 1522, 3090, 3091};
constexpr int kNameLabelId = 2249;
constexpr int kInfoLabelId = 3093;
constexpr int kCountdownId = 27;
constexpr int kTopLevelId = 3097;
constexpr int kTopLevelLabelId = 3098;
constexpr int kSellPriceId = 2887;
constexpr int kInfoButtonId = 2615;
constexpr int kSellButtonId = 3094;
constexpr int kBuyHolderId = 2680;
constexpr int kBuyButtonId = 276;
constexpr int kEmptyTextIds[2] = {390, 391};
constexpr int kEmptyLabelIds[2] = {431, 432};
constexpr int kNextLevelTextId = 392;
constexpr int kTopLevelTextId = 393;
constexpr int kSellTextId = 394;
constexpr int kBubbleTextId = 395;
constexpr int kStoneTextBase = 446;
constexpr int kTopLevelNoteId = 469;
constexpr float kTickSeconds = 1.0f;

engine::Node* childOf(engine::Node* parent, int id) {
    return parent ? engine::Layout::child(parent, getNameTableString(id)) : nullptr;
}
engine::Text* textOf(engine::Node* parent, int id) {
    return parent ? engine::Layout::child<engine::Text>(parent, getNameTableString(id)) : nullptr;
}
// Keeps a level from reading past the price tables: kLevelCount or more uses the last price, a
// negative level the first.
int priceIndex(int level) { return std::clamp(level, 0, ItemMergeCell::kLevelCount - 1); }

std::string levelName(int type, int level) {
    std::string text = getStringById(ItemMergeCell::chainNameTextId(type));
    text += " lv.";
    text += std::to_string(level);
    return text;
}
}  // namespace

NodeMergeItemPanel* NodeMergeItemPanel::bind(engine::Node* panelNode, engine::Node* scene) {
    if (!panelNode || !scene) {
        TC_ERROR("merge item panel: nothing to bind to");
        return nullptr;
    }
    NodeMergeItemPanel* panel = create();
    panel->node_ = panelNode;
    runLayoutTimeline(panelNode, getNameTableString(kLayoutId), 0);
    panel->scene_ = scene;
    panel->buttons_[0] = engine::Layout::child<engine::Widget>(panelNode, getNameTableString(kInfoButtonId));
    panel->buttons_[1] = engine::Layout::child<engine::Widget>(panelNode, getNameTableString(kSellButtonId));
    panel->buttons_[2] = engine::Layout::child<engine::Widget>(childOf(panelNode, kBuyHolderId), getNameTableString(kBuyButtonId));
    // The index becomes the tag that onButton switches on, so the order info, sell, buy has to
    // hold. A button the layout lacks stays null and is skipped.
    for (int tag = 0; tag < 3; ++tag) {
        engine::Widget* button = panel->buttons_[tag];
        if (!button) continue;
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([panel](engine::Widget* w, engine::TouchEventType t) { panel->onButton(w, t); });
    }
    if (panel->buttons_[1]) {
        if (auto* button = dynamic_cast<engine::Button*>(panel->buttons_[1]))
            if (engine::Text* title = button->getTitleRenderer()) setLabelTextById(title, kSellTextId);
    }
    for (int i = 0; i < kPartCount; ++i) {
        engine::Node* part = childOf(panelNode, kPartIds[i]);
        panel->parts_[i] = part;
        // The empty part is given no name or info label, so its entries stay null; its two fixed
        // texts are set once below.
        if (i == kEmpty) continue;
        panel->names_[i] = textOf(part, kNameLabelId);
        panel->infos_[i] = textOf(part, kInfoLabelId);
    }
    engine::Node* empty = panel->parts_[kEmpty];
    for (int i = 0; i < 2; ++i)
        if (engine::Text* label = textOf(empty, kEmptyLabelIds[i])) setLabelTextById(label, kEmptyTextIds[i]);
    panel->countdown_ = textOf(panel->parts_[kBubble], kCountdownId);
    panel->price_ = panel->parts_[kBubble] ? engine::Layout::child<engine::Text>(panel->parts_[kBubble], "Text") : nullptr;
    panel->topLevel_ = childOf(panel->parts_[kNormal], kTopLevelId);
    panel->topLevelLabel_ = textOf(panel->topLevel_, kTopLevelLabelId);
    if (panel->topLevelLabel_) setLabelTextById(panel->topLevelLabel_, kTopLevelTextId);
    panel->sellPrice_ = textOf(panel->parts_[kNormal], kSellPriceId);
    scene->addChild(panel, 0, "NodeMergeItemPanel");
    // Nothing is selected yet, so this first pass shows the empty part and hides the buttons.
    panel->refresh();
    panel->schedule([panel](float dt) { panel->onTick(dt); }, kTickSeconds, "merge_item_panel");
    return panel;
}

// The cell is borrowed, not owned, and must outlive the selection. col and row have to be its
// place on the board, because the bubble's time and the sale go by them. A null cell shows the
// empty part.
void NodeMergeItemPanel::select(ItemMergeCell* cell, int col, int row) {
    cell_ = cell;
    col_ = col;
    row_ = row;
    refresh();
}

void NodeMergeItemPanel::onTick(float) { refresh(); }

void NodeMergeItemPanel::refresh() {
    if (!node_) return;
    // All buttons are hidden first, so only those that suit the chosen part come back below.
    for (engine::Widget* button : buttons_)
        if (button) button->setVisible(false);
    // A cell emptied since it was picked shows as no selection.
    ItemMergeCell* cell = cell_ && !cell_->isEmpty() ? cell_ : nullptr;
    int shown = kEmpty;
    // The stone test comes first, so a magic stone is shown as a stone even if it is a bubble.
    if (cell) shown = cell->type() == kMergeMagicStone ? kStone : cell->isBubble() ? kBubble : kNormal;
    for (int i = 0; i < kPartCount; ++i)
        if (parts_[i]) parts_[i]->setVisible(i == shown);
    if (!cell) return;
    if (shown == kBubble && buttons_[2]) buttons_[2]->setVisible(true);
    if (shown == kNormal && buttons_[1]) buttons_[1]->setVisible(true);
    // Info is offered for all three item parts; buy and sell never show together.
    if (buttons_[0]) buttons_[0]->setVisible(true);
    const int t = cell->type();
    const int v = cell->level();
    if (names_[shown]) setLabelText(names_[shown], levelName(t, v));
    switch (shown) {
        case kStone:
            // The text id follows the level: a stone of level 2 reads text 448.
            if (infos_[kStone]) setLabelTextById(infos_[kStone], kStoneTextBase + v);
            break;
        case kBubble: {
            if (infos_[kBubble]) setLabelTextById(infos_[kBubble], kBubbleTextId);
            if (price_) setLabelText(price_, TextFormatter::formatNumber(ItemMergeCell::buyPrices[static_cast<size_t>(priceIndex(v))]));
            if (countdown_) {
                // The time is asked by board position, not from the cell, and each tick renews it.
                std::string left = std::to_string(ItemMergeCell::bubbleSecondsLeft(col_, row_));
                left += 's';
                setLabelText(countdown_, left);
            }
            break;
        }
        default: {
            // A type outside the table gets a top of 0, so any level from 0 up counts as the top
            // and no next level is promised.
            const int top = t >= 0 && t < ItemMergeCell::kTypeCount ? ItemMergeCell::maxLevels[static_cast<size_t>(t)] : 0;
            const bool atTop = v >= top;
            // With a top of 5, level 4 announces lv.5, while level 5 hides this line and shows the
            // top-level note.
            if (infos_[kNormal]) {
                infos_[kNormal]->setVisible(!atTop);
                if (!atTop) {
                    std::string next = getStringById(kNextLevelTextId);
                    next += " lv.";
                    next += std::to_string(v + 1);
                    next += ' ';
                    next += getStringById(ItemMergeCell::chainNameTextId(t));
                    setLabelText(infos_[kNormal], next);
                }
            }
            if (topLevel_) topLevel_->setVisible(atTop);
            if (topLevelLabel_ && atTop) setLabelTextById(topLevelLabel_, kTopLevelNoteId);
            if (sellPrice_) setLabelText(sellPrice_, TextFormatter::formatNumber(ItemMergeCell::sellPrices[static_cast<size_t>(priceIndex(v))]));
            break;
        }
    }
}

void NodeMergeItemPanel::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    // Tested again because up to a second may pass between the cell being emptied and the next
    // refresh.
    ItemMergeCell* cell = cell_ && !cell_->isEmpty() ? cell_ : nullptr;
    if (!cell) return;
    const int t = cell->type();
    const int v = cell->level();
    switch (sender->getTag()) {
        case 2: {
            // A bubble popped since the press began is no longer for sale.
            if (!cell->isBubble()) return;
            const int price = ItemMergeCell::buyPrices[static_cast<size_t>(priceIndex(v))];
            // A balance equal to the price is enough; a smaller one leads to the store with
            // nothing taken.
            if (CoinWallet::balance() < price) {
                LayerMergeStore::openOn(scene_);
                return;
            }
            CoinWallet::add(-price);
            cell->popBubble();
            // The item is now owned: the board's list and the orders count it.
            if (LayerMergeBoard* board = board_ ? board_ : LayerMergeBoard::instance) board->save();
            refresh();
            break;
        }
        case 1: {
            // A bubble is not owned yet and a magic stone cannot be sold, whichever part was shown
            // when the press began.
            if (cell->isBubble() || t == kMergeMagicStone) return;
            const int price = ItemMergeCell::sellPrices[static_cast<size_t>(priceIndex(v))];
            // endPos is taken as a world position and serves as the target when there is no coin
            // counter.
            engine::Vec2 to = scene_ ? scene_->convertToNodeSpace(CoinWallet::endPos) : CoinWallet::endPos;
            engine::Node* counter = SceneMerge::instance ? SceneMerge::instance->coinCounter() : nullptr;
            if (counter && counter->getParent() && scene_) {
                to = scene_->convertToNodeSpace(counter->getParent()->convertToWorldSpace(counter->getPosition()));
                to.x -= 84;
            } else {
                TC_WARN("merge item panel: no coin counter; the sold item's coins fly to the wallet's corner");
            }
            engine::Vec2 from = cell->getPosition();
            // Worked out before removeAt, while the cell still stands in its place. Both ends of
            // the flight are in the scene's space, since the coins fly on the scene.
            if (scene_ && cell->getParent()) from = scene_->convertToNodeSpace(cell->getParent()->convertToWorldSpace(from));
            // Copied because the selection is cleared first: a refresh set off by the flight or
            // the removal then finds nothing selected, while removeAt still gets the place.
            const int col = col_;
            const int row = row_;
            cell_ = nullptr;
            col_ = -1;
            row_ = -1;
            // The coins are journaled before they fly, so a kill during the flight still pays them.
            CoinWallet::flyCoins(scene_, from, to, price);
            if (LayerMergeBoard* board = board_ ? board_ : LayerMergeBoard::instance) board->removeAt(col, row);
            refresh();
            // The sale changed what lies on the board, so the ready items are worked out again.
            ItemMergeBuildIcon::refreshReadyItems();
            break;
        }
        case 0:
            // Needs just type and level, so bubbles and stones can be looked up too.
            if (LayerMergeInfomation* info = LayerMergeInfomation::openOn(scene_)) info->showItem(t, v);
            break;
        default: break;
    }
}

engine::Widget* NodeMergeItemPanel::button(int tag) const { return tag >= 0 && tag < 3 ? buttons_[tag] : nullptr; }
