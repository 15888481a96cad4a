/*
 * Draws, stores, checks and delivers the merge orders, and runs the screen that lists them. The
 * static part owns datas, the one list of orders, and saves it as text beside the end time of the
 * running period. The screen's cards hold pointers into datas, so the list must keep its storage;
 * a redraw rewrites the elements in place and refresh then hands the pointers out again. A press
 * on a card goes through onButton and deliverSlot to deliver, which takes the items and claims the
 * reward, and then to flyReward, which shows it and settles the claim.
 */
#include "game/merge/layer_merge_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_guide.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/item_order_icon.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/scene_merge.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/label_setters.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_service.h"

namespace {

// The draws pass this number through %, so their ranges hold for values of zero or more: % 5 + 1
// gives 1 to 5.
int orderRand() { return engine::Random::cRand(); }

// Keyed by the level of the first wanted item; items[k] is paid in the amount counts[k], so both
// lists of a row need the same length and order. At level 7 the second pair pays 4000 of item 14.
// isValidOrder checks stored orders against these rows, so a changed amount makes a saved order
// with the old one invalid and the whole list is drawn anew.
const std::map<int, LayerMergeOrder::RewardTable>& rewardTables() {
    static const std::map<int, LayerMergeOrder::RewardTable> tables = {
        {7, {{2, 14, 3, 6, 5, 4}, {5, 4000, 2, 2, 2, 2}}},
        {8, {{2, 14, 3, 6, 5, 4, 1}, {8, 6000, 4, 3, 3, 4, 1}}},
        {9, {{14, 3, 6, 5, 4, 1}, {12000, 6, 5, 5, 6, 2}}},
        {10, {{14, 3, 6, 5, 4, 0, 1}, {15000, 8, 7, 7, 9, 2, 3}}},
        {11, {{14, 3, 6, 5, 4, 0, 1}, {26000, 12, 10, 10, 12, 3, 4}}},
        {12, {{14, 3, 6, 5, 4, 0, 1}, {40000, 24, 20, 20, 24, 5, 8}}},
        {14, {{14, 3, 6, 5, 4, 0, 1}, {60000, 30, 25, 25, 25, 7, 10}}},
    };
    return tables;
}

// The level a stone order wants for its reward and count; 0 when no draw gives the pair.
int stoneWantLevel(int reward, int count) {
    // Each stone reward covers two levels, one for each count: reward 29 gives 9 for one and 10
    // for two, and reward 31 gives 13 and 14.
    if (!LayerMergeOrder::isStoneReward(reward) || count < 1 || count > 2) return 0;
    return 9 + (reward - LayerMergeOrder::kFirstStoneReward) * 2 + (count - 1);
}

// The result is used as a divisor and as the last type to index maxLevels with, so it must be at
// least 1 and stay inside the table.
int chainCount() { return std::clamp(LayerMergeBuild::unlockedChainCount(), 1, ItemMergeCell::kTypeCount - 2); }

// Only an exact match of type and level counts; a higher level of the same chain does not stand in
// for a lower one.
int heldOf(int type, int level) {
    int n = 0;
    for (const MergeItemData& d : LayerMergeBoard::itemDatas)
        if (d.type == type && d.level == level) ++n;
    return n;
}

// More stones come into the draw with the tier: n of 3 gives only reward 29, 4 gives 29 or 30, and
// larger tiers give 29 to 31. With n of 4, a reward of 30 and a count of 2, the first want is at
// level 12. The type and level ranges drawn here are repeated in isValidOrder, so a change to one
// needs the same change in the other, or saved orders would be refused.
MergeOrderData drawStoneOrder(int n) {
    MergeOrderData order;
    if (n == 3) order.rewardItem = 29;
    else if (n == 4) order.rewardItem = 29 + orderRand() % 2;
    else order.rewardItem = 29 + orderRand() % 3;
    // The values 80 to 99 out of 0 to 99 give two stones, about one order in five.
    const bool two = orderRand() % 100 >= 80;
    order.rewardCount = two ? 2 : 1;
    order.wantLevel1 = stoneWantLevel(order.rewardItem, order.rewardCount);
    order.wantType1 = orderRand() % 2 + 7;
    order.wantType2 = orderRand() % 8 + 1;
    order.wantLevel2 = orderRand() % 5 + 1;
    return order;
}

// Picks the first want's level, which also picks the reward table. Tier 3 gives 7, tier 4 gives 7
// to 9 and tier 5 gives 7 to 12; these levels all have a table.
int drawOrdinaryLevel(int n) {
    if (n == 3) return 7;
    if (n == 4) return orderRand() % 3 + 7;
    if (n == 5) return orderRand() % 6 + 7;
    // A bound on the redraws of 12; each has a chance of 7/8 to end.
    for (int i = 0; i < 1000; ++i) {
        // Of the eight draws 7 to 14, 12 is thrown back and 13 becomes 7, so level 7 comes up
        // about twice as often as each other level.
        const int level = LayerMergeOrder::sevenTierLevel(orderRand() % 8 + 7);
        if (level > 0) return level;
    }
    return 7;
}

}  // namespace

const LayerMergeOrder::RewardTable* LayerMergeOrder::rewardTable(int level) {
    const auto& tables = rewardTables();
    const auto it = tables.find(level);
    return it == tables.end() ? nullptr : &it->second;
}

int LayerMergeOrder::sevenTierLevel(int d) {
    if (d == 12) return -1;
    if (d == 13) return 7;
    return d;
}

// The highest tier is tested first and the first match wins, so a lower condition is not required
// for a higher tier. The results are 0, 3, 4, 5 or 7; other code relies on none being above
// kMostMergeOrders.
int LayerMergeOrder::unlockedOrderCount() {
    if (LayerMergeSet::isUnlocked(7, 14)) return 7;
    if (LayerMergeSet::isUnlocked(8, 13)) return 5;
    if (LayerMergeSet::isUnlocked(7, 9)) return 4;
    if (LayerMergeSet::isUnlocked(1, 7)) return 3;
    return 0;
}

void LayerMergeOrder::setOrderDataByLevel(int level, MergeOrderData& order, const std::vector<int>& items,
                                          const std::vector<int>& counts) {
    const int c = chainCount();
    // Empty or unequal lists leave the order's reward as it was. One random index picks the item
    // and its amount together, which keeps the pair valid.
    if (!items.empty() && items.size() == counts.size()) {
        const auto k = static_cast<std::size_t>(orderRand()) % items.size();
        order.rewardItem = items[k];
        order.rewardCount = counts[k];
    }
    order.wantType1 = 0;
    // The search for a first type starts at a random chain and walks round all of them once. With
    // c of 5 and s of 13 it tries types 4, 5, 1, 2, 3 and stops at the first that is unlocked at
    // this level. The sum is made in 64 bits because s + j could overflow an int.
    const int s = orderRand();
    for (int j = 0; j < c && order.wantType1 == 0; ++j) {
        const int t = static_cast<int>((static_cast<int64_t>(s) + j) % c) + 1;
        if (LayerMergeSet::isUnlocked(t, level)) order.wantType1 = t;
    }
    // With no chain unlocked at this level, the same walk takes the first chain long enough to
    // reach it. If that fails too the type stays 0, and deliver refuses such an order.
    for (int j = 0; j < c && order.wantType1 == 0; ++j) {
        const int t = static_cast<int>((static_cast<int64_t>(s) + j) % c) + 1;
        if (ItemMergeCell::maxLevels[static_cast<std::size_t>(t)] >= level) order.wantType1 = t;
    }
    order.wantLevel1 = level;
    order.wantType2 = orderRand() % c + 1;
    // In the orders generateOrders draws, this level of 1 to 5 is below the first want's, which is
    // at least 7, so the two wants never name the same item.
    order.wantLevel2 = orderRand() % 5 + 1;
}

// Draws a whole new list and saves it. Below the first tier it leaves datas and the stored text
// untouched. It does not start a period itself: refreshSecondsLeft has done so on expiry, and a
// paid redraw leaves the time alone.
void LayerMergeOrder::generateOrders() {
    const int n = unlockedOrderCount();
    if (n >= 3) {
        // The screen's cards point into the list: it never moves.
        datas.reserve(kMostMergeOrders);
        datas.clear();
        for (int i = 0; i < n; ++i) {
            // The second place in the list is the stone order in every tier; init points the item
            // guide at that same slot.
            if (i == 1) {
                datas.push_back(drawStoneOrder(n));
                continue;
            }
            const int level = drawOrdinaryLevel(n);
            MergeOrderData order;
            if (const RewardTable* table = rewardTable(level)) setOrderDataByLevel(level, order, table->items, table->counts);
            datas.push_back(order);
        }
    }
    if (!datas.empty()) saveOrders();
    // Newly drawn orders carry held counts of 0, so the counts must be brought up to date before a
    // card shows them.
    ItemOrderIcon::updateHeldCounts();
}

void LayerMergeOrder::saveOrders() { engine::SettingsStore::instance().setString(kOrdersKey, formatOrders(datas)); }

std::string LayerMergeOrder::formatOrders(const std::vector<MergeOrderData>& orders) {
    std::string text;
    for (const MergeOrderData& o : orders) {
        // The written sequence is reward, count, type 1, level 1, type 2, level 2, which differs
        // from the field order of the struct. An order paying 4000 of item 14 for type 3 level 7
        // and type 2 level 5 becomes 14*4000*3*7*2*5. parseOrders must read the same sequence.
        for (int v : {o.rewardItem, o.rewardCount, o.wantType1, o.wantLevel1, o.wantType2, o.wantLevel2}) {
            if (!text.empty()) text += '*';
            text += std::to_string(v);
        }
    }
    return text;
}

bool LayerMergeOrder::parseOrders(const std::string& text, std::vector<MergeOrderData>& out) {
    if (text.size() <= 10) return false;
    const std::vector<int> pieces = readIntFields(text);
    // Eighteen numbers make three orders, the smallest tier there is. On a false return out is
    // left unchanged.
    if (pieces.size() <= 17) return false;
    out.clear();
    // Only full groups of six are read: 20 numbers give three orders and the last two are dropped.
    for (std::size_t i = 0; i + kNumbersPerOrder <= pieces.size(); i += kNumbersPerOrder) {
        MergeOrderData o;
        o.rewardItem = pieces[i];
        o.rewardCount = pieces[i + 1];
        o.wantType1 = pieces[i + 2];
        o.wantLevel1 = pieces[i + 3];
        o.wantType2 = pieces[i + 4];
        o.wantLevel2 = pieces[i + 5];
        out.push_back(o);
    }
    return true;
}

bool LayerMergeOrder::isValidOrder(const MergeOrderData& o) {
    if (o.wantLevel2 < 1 || o.wantLevel2 > 5) return false;
    if (isStoneReward(o.rewardItem)) {
        // stoneWantLevel answers 0 for a count outside 1 to 2, so the test against 0 is needed:
        // without it a stored level of 0 with a bad count would match.
        return o.wantLevel1 != 0 && o.wantLevel1 == stoneWantLevel(o.rewardItem, o.rewardCount) &&
               (o.wantType1 == 7 || o.wantType1 == 8) && o.wantType2 >= 1 && o.wantType2 <= 8;
    }
    const RewardTable* table = rewardTable(o.wantLevel1);
    if (!table) return false;
    bool paid = false;
    // Item and amount must match at the same index. At level 7, item 14 passes with 4000 but not
    // with 6000, which belongs to level 8.
    for (std::size_t k = 0; k < table->items.size(); ++k)
        paid = paid || (table->items[k] == o.rewardItem && table->counts[k] == o.rewardCount);
    if (!paid) return false;
    // Type 0 is an order no chain could serve; any other first type reaches the level.
    const int lastChain = ItemMergeCell::kTypeCount - 2;
    // This range check has to come before the type is used as an index into maxLevels.
    if (o.wantType1 < 0 || o.wantType1 > lastChain) return false;
    if (o.wantType1 != 0 && ItemMergeCell::maxLevels[static_cast<std::size_t>(o.wantType1)] < o.wantLevel1) return false;
    return o.wantType2 >= 1 && o.wantType2 <= lastChain;
}

// Not a plain read: when the end time is unset, reached or more than a full period ahead, as after
// the clock is set back, it starts a new period and returns -1. With an end of 15400, a call at
// 15000 gives 400; a call at 15400 stores 29800 and gives -1. The -1 comes once per expiry, so the
// caller that gets it must draw the new orders, as the next call already counts down the new
// period.
int LayerMergeOrder::refreshSecondsLeft() {
    auto& store = engine::SettingsStore::instance();
    const int64_t end = store.getInt(kEndKey, 0);
    const int64_t now = secondsNow();
    if (end != 0 && end - now > 0 && end - now <= kPeriodSeconds) return static_cast<int>(end - now);
    store.setInt(kEndKey, static_cast<int>(now + kPeriodSeconds));
    return -1;
}

void LayerMergeOrder::loadOrders() {
    // An expired period makes the stored list worthless, so it is replaced without being read.
    if (refreshSecondsLeft() < 0) {
        generateOrders();
        return;
    }
    // Read into a local list first, so datas changes only once the whole text has been judged; one
    // bad order rejects them all.
    std::vector<MergeOrderData> read;
    if (parseOrders(engine::SettingsStore::instance().getString(kOrdersKey, ""), read)) {
        bool valid = read.size() <= static_cast<std::size_t>(kMostMergeOrders);
        for (const MergeOrderData& o : read) valid = valid && isValidOrder(o);
        if (valid) {
            // With room for the largest list reserved, the assignment copies into the existing
            // storage and the pointers held by cards stay usable.
            datas.reserve(kMostMergeOrders);
            datas = read;
        } else {
            // Orders are not owed to the player: a list no draw could give is drawn anew.
            TC_WARN("merge orders: the stored orders are outside the tables; new ones are drawn");
            datas.clear();
        }
    }
    // A text that does not parse leaves datas as it was in memory, so new orders are drawn only if
    // nothing is held there either.
    if (datas.empty()) generateOrders();
    else ItemOrderIcon::updateHeldCounts();
}

void LayerMergeOrder::resetProgress() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.setString(kOrdersKey, "");
    // An end time of 0 makes the next refreshSecondsLeft return -1, which leads loadOrders to draw
    // afresh.
    store.setInt(kEndKey, 0);
    datas.clear();
}

// All checks come before the first item is taken, so a refusal changes nothing. The order itself
// stays in datas after a delivery; the card still reads it to show the reward's flight.
LayerMergeOrder::Delivery LayerMergeOrder::deliver(int o, int* journalEntry) {
    if (journalEntry) *journalEntry = 0;
    if (o < 0 || o >= static_cast<int>(datas.size())) return Delivery::NoOrder;
    const MergeOrderData order = datas[static_cast<std::size_t>(o)];
    LayerMergeBoard* board = LayerMergeBoard::instance;
    if (!board) {
        TC_WARN("merge orders: no board to deliver order %d from", o);
        return Delivery::NoOrder;
    }
    const int need1 = order.sameWants() ? 2 : 1;
    // Type 0 is refused outright, since it marks an order for which no chain was found.
    if (order.wantType1 == 0 || heldOf(order.wantType1, order.wantLevel1) < need1 ||
        heldOf(order.wantType2, order.wantLevel2) < 1)
        return Delivery::NotHeld;
    const bool stones = isStoneReward(order.rewardItem);
    // Room is counted while the wanted items are still in place, so the cells they are about to
    // free do not help.
    if (stones && !board->hasFreeCellCount(order.rewardCount)) return Delivery::NoRoom;
    bool fromStorage = false;
    for (const auto& [type, level] : {std::pair{order.wantType1, order.wantLevel1}, std::pair{order.wantType2, order.wantLevel2}}) {
        if (board->removeItem(type, level)) continue;
        if (LayerMergeStorage::removeItem(type, level)) fromStorage = true;
        else TC_WARN("merge orders: item %d level %d of order %d was not found to take", type, level, o);
    }
    // The held list and the icon follow the board's saves; a slot emptied alone needs one too.
    if (fromStorage) board->save();
    if (stones) {
        // The stones are the reward itself, placed and saved now; the inventory keeps no count of them.
        const int stoneLevel = order.rewardItem - (kFirstStoneReward - 1);
        for (int i = 0; i < order.rewardCount; ++i) board->addItem(kMergeMagicStone, stoneLevel);
    } else {
        // The entry passes to the caller, which has to see it settled: deliverSlot does so itself
        // when there is no card and otherwise hands it to flyReward.
        const int entry = RewardJournal::claim(static_cast<GameItem>(order.rewardItem), order.rewardCount);
        if (journalEntry) *journalEntry = entry;
    }
    ItemOrderIcon::updateHeldCounts();
    return Delivery::Delivered;
}

// --- the screen

namespace {

std::string name(int id) { return getNameTableString(id); }
// The number follows the name with no separator. The card's pictures and held labels count from 1,
// the screen's slots from 0.
std::string nameWithIndex(int id, int i) {
    std::string s = name(id);
    s += std::to_string(i);
    return s;
}

constexpr int kLayoutId = 3330;
constexpr int kCardLayoutId = 3331;
constexpr int kContentId = 3;
constexpr int kPanelId = 3332;
constexpr int kCloseId = 5;
constexpr int kRefreshId = 2593;
constexpr int kTimerId = 422;
constexpr int kInfoId = 28;
constexpr int kHintId = 2295;
constexpr int kTitleLabelId = 3333;
constexpr int kTitleImageId = 2067;
constexpr int kScrollId = 246;
constexpr int kSlotId = 3334;
constexpr int kDeliverId = 3336;
constexpr int kPictureId = 3337;
constexpr int kHeldId = 3338;
constexpr int kRewardHolderId = 130;
constexpr int kFullBoardTip = 423;

constexpr engine::Color4B kShortColour(255, 0, 0, 255);
constexpr engine::Color4B kHeldColour(0, 65, 255, 255);

}  // namespace

// Puts both the card and its loaded layout under the slot node, which keeps the nodes behind the
// card's plain pointers alive. Without the layout the card is still returned with null parts,
// which refresh skips; only a null slot or a failed create gives null.
ItemMergeOrderCard* ItemMergeOrderCard::attach(engine::Node* cardNode, MergeOrderData* order) {
    if (!cardNode) return nullptr;
    ItemMergeOrderCard* card = create();
    if (!card) return nullptr;
    card->node_ = cardNode;
    cardNode->addChild(card, 0, "ItemMergeOrderCard");
    engine::Node* root = engine::Layout::loadNode(name(kCardLayoutId));
    if (root) {
        cardNode->addChild(root);
        card->button_ = engine::Layout::child<engine::Button>(root, name(kDeliverId));
        if (card->button_) card->caption_ = engine::Layout::child<engine::Text>(card->button_, "Text");
        for (int i = 0; i < 2; ++i) {
            card->pictures_[static_cast<std::size_t>(i)] = engine::Layout::child<engine::Sprite>(root, nameWithIndex(kPictureId, i + 1));
            card->held_[static_cast<std::size_t>(i)] = engine::Layout::child<engine::Text>(root, nameWithIndex(kHeldId, i + 1));
        }
        card->rewardHolder_ = engine::Layout::child(root, name(kRewardHolderId));
    } else {
        TC_ERROR("merge orders: the card layout is missing");
    }
    card->order_ = order;
    card->refresh();
    return card;
}

void ItemMergeOrderCard::refresh() {
    if (!node_) return;
    // The whole slot is hidden when there is no order, which is how a tier of 3 shows no cards in
    // slots 3 to 6.
    node_->setVisible(order_ != nullptr);
    if (!order_) return;
    const int counts[2] = {order_->heldCount1, order_->heldCount2};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!held_[i]) continue;
        held_[i]->setString(std::to_string(counts[i]));
        held_[i]->setTextColor(counts[i] < 1 ? kShortColour : kHeldColour);
    }
    // The caption follows the held counts but the button stays active; a press is checked again by
    // deliver against the items themselves.
    if (caption_) setLabelTextById(caption_, order_->canDeliver() ? 437 : 443);
    if (pictures_[0]) pictures_[0]->setSpriteFrame(ItemMergeCell::spriteName(order_->wantType1, order_->wantLevel1));
    if (pictures_[1]) pictures_[1]->setSpriteFrame(ItemMergeCell::spriteName(order_->wantType2, order_->wantLevel2));
    if (rewardHolder_) {
        // The old icon has to go first, or each refresh would stack another one on top.
        rewardHolder_->removeAllChildren();
        if (engine::Node* icon = ItemInventory::makeIcon(order_->rewardItem, order_->rewardCount, 15, true))
            rewardHolder_->addChild(icon);
    }
}

void ItemMergeOrderCard::flyReward(engine::Node* scene, engine::Vec2 to, int journalEntry) {
    if (!order_ || !rewardHolder_) return;
    const engine::Vec2 from = rewardHolder_->convertToWorldSpace(engine::Vec2());
    const int item = order_->rewardItem;
    const int count = order_->rewardCount;
    // Stones come with entry 0 and so have no claim; their flight is only for show.
    PendingRewardNode* claim = journalEntry > 0 ? PendingRewardNode::adopt(journalEntry) : nullptr;
    // With nowhere to show a flight the reward is settled at once, as it is below when no icon can
    // be made.
    if (!scene) {
        if (claim) claim->settle();
        return;
    }
    // Coins have their own flight, which takes over the claim; the other rewards fly as a single
    // icon.
    if (item == LayerMergeOrder::kCoinsReward) {
        CoinWallet::flyClaimedCoins(scene, scene->convertToNodeSpace(from), scene->convertToNodeSpace(to), claim);
        return;
    }
    engine::Node* icon = ItemInventory::makeIcon(item, count, 15, true);
    if (!icon) {
        if (claim) claim->settle();
        return;
    }
    // The claim rides with the icon: if the scene goes first it is credited as the icon goes.
    if (claim) icon->addChild(claim);
    const engine::Vec2 start = scene->convertToNodeSpace(from);
    const engine::Vec2 end = scene->convertToNodeSpace(to);
    const auto controls = ItemInventory::curveControlPoints(start, end);
    scene->addChild(icon, 10);
    icon->setPosition(start);
    icon->setVisible(false);
    // The icon stays hidden for 0.01 seconds, then shows with the sound and flies along the curve
    // for one second while shrinking to 0.3. Settling must come before RemoveSelf, because the
    // claim is a child of the icon and goes with it; that parentage also keeps the captured
    // pointer valid while the actions run.
    icon->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.01f), engine::CallFunc::create([] { playSoundEffect("aad_par_edge"); }),
         engine::Show::create(),
         engine::Spawn::create({engine::BezierTo::create(1.0f, controls[0], controls[1], end),
                                engine::ScaleTo::create(1.0f, 0.3f)}),
         engine::CallFunc::create([claim] {
             if (claim) claim->settle();
         }),
         engine::RemoveSelf::create()}));
}

LayerMergeOrder* LayerMergeOrder::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    if (auto* shown = parent->getChildByName<LayerMergeOrder>(kNodeName)) return shown;
    LayerMergeOrder* layer = create();
    if (layer) parent->addChild(layer, 0, kNodeName);
    return layer;
}

bool LayerMergeOrder::init() {
    if (!Layer::init()) return false;
    OwnLayout how;
    how.openTo = 20;
    how.tallLift = 80;
    how.cue = "aad_met_back";
    // Without its layout the screen opens empty: no tick is scheduled and the order book is not
    // loaded.
    if (!openOwnLayout(kLayoutId, kContentId, how, "merge orders")) return true;
    engine::Node* panel = engine::Layout::child(panel_, name(kPanelId));
    if (!panel) {
        TC_ERROR("merge orders: the layout has no order panel");
        return true;
    }
    // Tags carry the meaning of a press: 0 closes, 1 pays for new orders, and 2 to 8 deliver the
    // orders in slots 0 to 6. onButton decodes the same numbers.
    const auto bind = [this](engine::Button* b, int tag) {
        if (!b) return;
        b->setTag(tag);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    };
    closeButton_ = engine::Layout::child<engine::Button>(panel, name(kCloseId));
    bind(closeButton_, 0);
    refreshButton_ = engine::Layout::child<engine::Button>(panel, name(kRefreshId));
    bind(refreshButton_, 1);
    if (refreshButton_)
        if (auto* caption = engine::Layout::child<engine::Text>(refreshButton_, "Text")) setLabelTextById(caption, 442);
    timerLabel_ = engine::Layout::child<engine::Text>(panel, name(kTimerId));
    if (auto* info = engine::Layout::child<engine::Text>(panel, name(kInfoId))) setLabelTextById(info, 439);
    if (auto* hint = engine::Layout::child<engine::Text>(panel, name(kHintId))) setLabelTextById(hint, 441);
    const bool imageTitle = currentLanguageIndex() == 0;
    if (auto* title = engine::Layout::child<engine::Text>(panel, name(kTitleLabelId))) {
        setLabelTextById(title, 440);
        title->setVisible(!imageTitle);
    }
    if (engine::Node* image = engine::Layout::child(panel, name(kTitleImageId))) image->setVisible(imageTitle);
    scroll_ = engine::Layout::child<engine::ScrollView>(panel, name(kScrollId));
    if (scroll_) {
        // Our scroll view draws no bar, so there is none to hide.
        for (int i = 0; i < kMostMergeOrders; ++i) {
            const auto k = static_cast<std::size_t>(i);
            slots_[k] = engine::Layout::childByPath(scroll_, nameWithIndex(kSlotId, i));
            // Cards start without an order and so hidden; the refresh at the end of init gives
            // them theirs, once loadOrders has filled the list.
            cards_[k] = ItemMergeOrderCard::attach(slots_[k], nullptr);
            if (cards_[k]) bind(cards_[k]->deliverButton(), i + 2);
        }
    }
    schedule([this](float dt) { onTick(dt); }, 1.0f, "merge_order_tick");
    // The screen reads the book itself, whoever opened it.
    loadOrders();
    refresh();
    if (engine::Node* second = slots_[1]) {
        scheduleOnce([second](float) { LayerGuide::tryShowMergeOrderItemGuide(second); }, 1.0f / 3.0f,
                     "merge_order_item_guide");
    }
    return true;
}

// Lays out and fills the whole screen from datas. It can be called at any time, since it also
// handles a period that has just run out.
void LayerMergeOrder::refresh() {
    const int n = unlockedOrderCount();
    int left = refreshSecondsLeft();
    // A new period draws before the cards are filled, so they show the new orders.
    if (left < 0) {
        generateOrders();
        // The first call already started the new period, so this one returns its remaining time
        // instead of another -1.
        left = refreshSecondsLeft();
    }
    if (scroll_) {
        float pitch = kCardPitch;
        // Measured before the slots are moved below: the first refresh sees the spacing of the
        // layout, later ones the kCardPitch set here.
        if (slots_[0] && slots_[1]) pitch = std::abs(slots_[0]->getPositionY() - slots_[1]->getPositionY());
        const float width = scroll_->getInnerContainerSize().width;
        scroll_->setInnerContainerSize(engine::Size(width, pitch * static_cast<float>(n) + 22.0f));
    }
    for (int i = 0; i < kMostMergeOrders; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (slots_[k]) {
            // For n from 0 to 7, 7 ^ n equals 7 - n, the number of unused places. Heights count
            // from the bottom of a container that shrinks with n, so the top card moves down by
            // that many pitches: with 7 orders it sits at 1338, with 3 at 1338 - 4 * 204.18 =
            // 521.28. At that pitch the gap above it is 113.26 in both cases.
            const float y = kTopCardY - static_cast<float>(7 ^ n) * kCardPitch - static_cast<float>(i) * kCardPitch;
            slots_[k]->setPositionY(y);
        }
        // The card gets the address of the list's element, not a copy, so later changes to the
        // held counts show at its next refresh.
        if (cards_[k]) cards_[k]->refreshWith(k < datas.size() ? &datas[k] : nullptr);
    }
    if (timerLabel_) timerLabel_->setString(formatCountdown(std::max(left, 0)));
}

void LayerMergeOrder::onTick(float) {
    const int left = refreshSecondsLeft();
    if (left < 0) {
        // The call above has already begun the new period, so the draw must happen here; refresh
        // then finds time left and does not draw again.
        generateOrders();
        refresh();
    } else if (timerLabel_) {
        timerLabel_->setString(formatCountdown(left));
    }
}

void LayerMergeOrder::close(const char* cue) {
    closePopup();
    playSoundEffect(cue);
}

void LayerMergeOrder::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    if (tag == 0) {
        close("aad_met_back");
        return;
    }
    playSoundEffect("aad_far_if");
    if (tag == 1) {
        // A balance of exactly 500 is enough. With less, the store opens and the orders stay as
        // they are.
        if (CoinWallet::balance() < kRefreshPrice) {
            LayerMergeStore::openOn(SceneMerge::instance ? static_cast<engine::Node*>(SceneMerge::instance) : getParent());
            return;
        }
        // A paid draw keeps the running period.
        CoinWallet::add(-kRefreshPrice);
        generateOrders();
        refresh();
        return;
    }
    if (tag >= 2 && tag < 2 + kMostMergeOrders) deliverSlot(tag - 2);
}

// Runs one delivery and shows its outcome. Missing items close the screen, while a full board only
// gives a tip and leaves it open.
void LayerMergeOrder::deliverSlot(int o) {
    int entry = 0;
    switch (deliver(o, &entry)) {
        case Delivery::NotHeld:
            close("aad_abs_ghost");
            return;
        case Delivery::NoRoom:
            ItemTips::showTip(getStringById(kFullBoardTip));
            return;
        case Delivery::NoOrder:
            return;
        case Delivery::Delivered:
            break;
    }
    ItemMergeOrderCard* card = cards_[static_cast<std::size_t>(o)];
    if (!card) {
        // With no card there is no flight to settle the claim, so it is settled here; entry 0
        // means there is none.
        if (entry > 0) RewardJournal::settle(entry);
        return;
    }
    // deliver has just updated the held counts, so the card shows what is left before the reward
    // takes off.
    card->refresh();
    // The flight shows over the merge scene; any running scene will do without one.
    engine::Node* scene = SceneMerge::instance;
    if (!scene) scene = engine::Director::instance().getRunningScene();
    // Without a coin counter the target stays at the world origin. The claim does not depend on
    // where the flight ends.
    engine::Vec2 to;
    if (SceneMerge::instance && SceneMerge::instance->coinCounter()) {
        to = SceneMerge::instance->coinCounter()->convertToWorldSpace(engine::Vec2()) + engine::Vec2(-84, 0);
        if (isTallScreen()) to.y += 160;
    }
    card->flyReward(scene, to, entry);
}
