/*
 * Keeps the stored merge items in two parallel static lists, a type and a level for each slot, and
 * shows them in a popup of numbered slots. addItem(), removeItem() and clearSlot() each load the
 * lists, change them and save them, so the text in the settings store and the lists agree
 * afterwards. The number of owned slots is kept under its own key, and load() pads the lists up to
 * it. The popup draws the owned slots plus one for sale. Tapping a filled slot moves its item to
 * the board; tapping the one for sale pays coins, raises the count and posts the notification the
 * popup observes.
 */
#include "game/merge/layer_merge_storage.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_infomation.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/scene_merge.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Slots at or past the count are not the player's, so nothing there is offered or taken.
size_t ownedSlots() {
    // The smaller of the two is needed because the count can run ahead of the lists: after
    // addSlots() they stay short until the next load() pads them.
    return std::min(LayerMergeStorage::types.size(), static_cast<size_t>(LayerMergeStorage::slotCount()));
}

bool validItem(int type, int level) {
    // The type is checked before its level limit is looked up, since it serves as the index into
    // maxLevels.
    return type > kMergeEmpty && type < ItemMergeCell::kTypeCount && level >= 1 &&
           level <= ItemMergeCell::maxLevels[static_cast<size_t>(type)];
}
}  // namespace

const std::array<int, 18> LayerMergeStorage::costs = {0,     0,     0,     100,    500,    1500,   6000,   12000,  24000,
                                                      36000, 50000, 100000, 150000, 200000, 250000, 300000, 400000, 500000};

// Rebuilds both lists from the saved text. It mends what it reads in memory only; the store keeps
// the old text until something calls save(). Unsaved changes to the lists are lost here.
void LayerMergeStorage::load() {
    types.clear();
    levels.clear();
    const std::vector<int> pieces = readIntFields(store().getString(kStorageKey));
    const int count = slotCount();
    if (pieces.size() >= 2) {
        // No more than the most slots a player can own are read: the rest is noise.
        const size_t slots = std::min(pieces.size() / 2, static_cast<size_t>(kMostSlots));
        if (pieces.size() / 2 > slots) TC_WARN("merge: \"%s\" holds more than %d slots; the rest is dropped", kStorageKey, kMostSlots);
        int fixed = 0;
        for (size_t i = 0; i < slots; ++i) {
            int type = pieces[2 * i];
            int level = pieces[2 * i + 1];
            if (type == kMergeEmpty) {
                // An empty slot has level 0 whatever was stored with it, and this is not counted
                // as a mended slot.
                level = 0;
            } else if (!validItem(type, level)) {
                ++fixed;
                // An unknown type cannot be repaired, so its slot becomes empty. A known type with
                // a bad level keeps its item, with the level pulled to the nearest valid one: 0
                // becomes 1, and one too high becomes the chain's highest.
                if (type < 1 || type >= ItemMergeCell::kTypeCount) {
                    type = kMergeEmpty;
                    level = 0;
                } else {
                    level = std::clamp(level, 1, ItemMergeCell::maxLevels[static_cast<size_t>(type)]);
                }
            }
            types.push_back(type);
            levels.push_back(level);
        }
        if (fixed > 0) TC_WARN("merge: \"%s\" held %d slots out of range; they were mended", kStorageKey, fixed);
    }
    // Lists shorter than the owned count are filled up with 0, 0 pairs. Longer ones are not cut,
    // so loops over the player's slots must stop at ownedSlots() and not at the list's size.
    if (types.size() < static_cast<size_t>(count)) {
        types.resize(static_cast<size_t>(count), 0);
        levels.resize(static_cast<size_t>(count), 0);
    }
}

// Writes the lists exactly as held, so they must have been loaded first; otherwise empty lists
// would replace the saved items. Slots (2, 3) and (0, 0) become "2*3*0*0".
void LayerMergeStorage::save() {
    std::string text;
    for (size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += '*';
        text += std::to_string(types[i]);
        text += '*';
        text += std::to_string(i < levels.size() ? levels[i] : 0);
    }
    store().setString(kStorageKey, text);
}

int LayerMergeStorage::slotCount() { return store().getIntInRange(kCountKey, kFreeSlots, kFreeSlots, kMostSlots); }

void LayerMergeStorage::addSlots(int n) {
    // The sum is made in 64 bits so that a large n cannot overflow before it is clamped. The clamp
    // also keeps a negative n from going below the free slots.
    const int64_t c = static_cast<int64_t>(slotCount()) + n;
    store().setInt(kCountKey, static_cast<int>(std::clamp<int64_t>(c, kFreeSlots, kMostSlots)));
    // Posted even when the clamp left the count as it was. The lists are not grown here; that
    // waits for the next load().
    engine::NotificationCenter::instance().post(kCountChangedNotification);
}

// Puts the item in the first empty owned slot. False means that the item is not valid or that no
// slot is free, and the caller still has the item to deal with.
bool LayerMergeStorage::addItem(int type, int level) {
    load();
    bool placed = false;
    if (validItem(type, level)) {
        for (size_t i = 0; i < ownedSlots(); ++i) {
            if (types[i] != kMergeEmpty) continue;
            types[i] = type;
            levels[i] = level;
            placed = true;
            break;
        }
    } else {
        TC_WARN("merge storage: item (%d, %d) is no chain's item; not stored", type, level);
    }
    // Saved even when nothing was placed, which also writes back anything load() had to mend.
    save();
    return placed;
}

bool LayerMergeStorage::removeItem(int type, int level) {
    load();
    bool removed = false;
    for (size_t i = 0; i < ownedSlots(); ++i) {
        // Takes out one copy, the first that matches in both type and level. An empty type is
        // refused so that an empty slot does not count as a removed item.
        if (types[i] != type || levels[i] != level || type == kMergeEmpty) continue;
        types[i] = kMergeEmpty;
        levels[i] = 0;
        removed = true;
        break;
    }
    save();
    return removed;
}

void LayerMergeStorage::clearSlot(int i) {
    load();
    // An index outside the owned slots changes nothing, so the save below just writes the loaded
    // lists back.
    if (i >= 0 && static_cast<size_t>(i) < ownedSlots()) {
        types[static_cast<size_t>(i)] = kMergeEmpty;
        levels[static_cast<size_t>(i)] = 0;
    }
    save();
}

bool LayerMergeStorage::hasSpace() {
    load();
    for (size_t i = 0; i < ownedSlots(); ++i)
        if (types[i] == kMergeEmpty) return true;
    return false;
}

int LayerMergeStorage::slotCost(int i) {
    if (i < 0) return 0;
    if (i < static_cast<int>(costs.size())) return costs[static_cast<size_t>(i)];
    // Past the table, the last seven prices (entries 11 to 17) repeat with a growing factor: 10
    // for the first round, 20 for the second. Slot 18 costs 100000 * 10 = 1000000, slot 24 costs
    // 500000 * 10 = 5000000 and slot 25 costs 100000 * 20 = 2000000.
    const int64_t past = static_cast<int64_t>(i) - 18;
    const int64_t price = static_cast<int64_t>(costs[static_cast<size_t>(11 + past % 7)]) * (10 * (past / 7) + 10);
    // The product is worked out in 64 bits and capped here, so a very high slot gets the largest
    // int as its price and not a wrapped one.
    return static_cast<int>(std::min<int64_t>(price, std::numeric_limits<int>::max()));
}

void LayerMergeStorage::collectReadyItems() {
    load();
    for (size_t i = 0; i < ownedSlots(); ++i)
        if (types[i] != kMergeEmpty) ItemMergeBuildIcon::addReadyItem(types[i], levels[i]);
}

void LayerMergeStorage::appendToBoardItems() {
    // Unlike its neighbours, this reads the store just when the lists are empty, and otherwise
    // uses them as they are held.
    if (types.empty()) load();
    // Empty slots are appended too, so the board's list gains one entry for each owned slot, in
    // slot order.
    for (size_t i = 0; i < ownedSlots(); ++i) LayerMergeBoard::itemDatas.push_back({types[i], levels[i], 1});
}

// Empties the items but leaves the slot count alone, so bought slots stay owned. The lists stay
// empty until the next load() pads them.
void LayerMergeStorage::resetProgress() {
    store().setString(kStorageKey, "");
    types.clear();
    levels.clear();
}

// --- the popup

namespace {
constexpr int kLayoutId = 3154;
constexpr int kSlotLayoutId = 3155;
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kTitleId = 221;
constexpr int kTitlePictureId = 8;
constexpr int kLineId = 431;
constexpr int kScrollId = 246;
constexpr int kSlotButtonId = 792;
constexpr int kBuyId = 276;
constexpr int kInfoId = 2615;
constexpr int kPictureId = 89;
constexpr int kPriceId = 2600;
constexpr int kTitleText = 420;
constexpr int kLineText = 421;
constexpr int kCaptionText = 422;
constexpr int kBoardFullText = 423;
constexpr float kViewWidth = 520;
constexpr float kViewHeight = 609;
constexpr const char* kCue = "aad_met_back";

std::string name(int id) { return getNameTableString(id); }
}  // namespace

LayerMergeStorage* LayerMergeStorage::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    // One storage popup for each parent: asking again while it is open returns the same one.
    if (auto* shown = parent->getChildByName<LayerMergeStorage>(kNodeName)) return shown;
    LayerMergeStorage* popup = create();
    if (popup) parent->addChild(popup, 0, kNodeName);
    return popup;
}

bool LayerMergeStorage::init() {
    if (!Layer::init()) return false;
    OwnLayout how;
    how.openTo = 20;
    how.tallLift = 80;
    how.cue = kCue;
    // A missing layout leaves a popup without a scroll view and without the observer; slot() then
    // answers null and refresh() stops after loading.
    if (!openOwnLayout(kLayoutId, kContentId, how, "merge storage")) return true;
    engine::Node* panel = engine::Layout::child(panel_, name(kPanelId));
    if (!panel) return true;
    panel_ = panel;
    if (auto* close = engine::Layout::child<engine::Button>(panel, name(kCloseId))) {
        closeButton_ = close;
        close->setTag(0);
        close->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    }
    const bool english = currentLanguageIndex() == 0;
    if (auto* title = engine::Layout::child<engine::Text>(panel, name(kTitleId))) {
        if (!english) setLabelTextById(title, kTitleText);
        title->setVisible(!english);
    }
    if (engine::Node* picture = engine::Layout::child(panel, name(kTitlePictureId))) picture->setVisible(english);
    if (auto* line = engine::Layout::child<engine::Text>(panel, name(kLineId))) setLabelTextByIdStyled(line, kLineText, 2);
    scroll_ = engine::Layout::child<engine::ScrollView>(panel, name(kScrollId));
    if (scroll_) {
        scroll_->setScrollBarWidth(0);
        // Whatever the layout placed in the container is removed, because refresh() creates the
        // slots itself and finds them again by their number as name.
        scroll_->getInnerContainer()->removeAllChildren();
    }
    refresh();
    // The callback holds a bare pointer to this popup, so the destructor has to take the observer
    // away.
    engine::NotificationCenter::instance().addObserver(this, kCountChangedNotification,
                                                       [this](engine::Object*) { onSlotCountChanged(); });
    return true;
}

LayerMergeStorage::~LayerMergeStorage() { engine::NotificationCenter::instance().removeAllObservers(this); }

int LayerMergeStorage::shownSlots() const {
    // The extra slot has index c, the first one not owned, and is the one buySlot() accepts.
    const int c = slotCount();
    // With every slot owned there is none left to sell, so none is offered.
    return c < kMostSlots ? c + 1 : c;
}

ItemMergeStorageSlot* LayerMergeStorage::slot(int i) const {
    if (!scroll_) return nullptr;
    return scroll_->getInnerContainer()->getChildByName<ItemMergeStorageSlot>(std::to_string(i));
}

void LayerMergeStorage::refresh() {
    const int c = slotCount();
    // The lists must be loaded before the slots are drawn, since setIndex() paints each slot from
    // them without reading the store.
    load();
    if (!scroll_) return;
    float height = kViewHeight;
    // Tall enough for the row of the slot for sale, index c: with 20 owned, 5 * 123 + 131 = 746,
    // which puts that slot's centre 66 above the bottom. Smaller counts use the plain view height.
    if (c > 17) height = static_cast<float>(c / 4) * 123 + 131;
    scroll_->setInnerContainerSize(engine::Size(kViewWidth, height));
    engine::Node* content = scroll_->getInnerContainer();
    const int shown = shownSlots();
    for (int i = 0; i < shown; ++i) {
        ItemMergeStorageSlot* s = slot(i);
        if (!s) {
            s = ItemMergeStorageSlot::create();
            if (!s) continue;
            s->setScale(0.95f);
            content->addChild(s, 0, std::to_string(i));
        }
        // Every slot is redrawn: the one bought last stops being for sale.
        s->setIndex(i);
        // Four slots to a row, filled from the top left. In a container 609 high, slot 5 is column
        // 1 of row 1, so it lands at x 195 and y 609 - 65 - 123 = 421. All slots are placed again
        // because a changed height moves them.
        s->setPosition({static_cast<float>(i % 4) * 130 + 65, height - 65 - static_cast<float>(i / 4) * 123});
    }
}

void LayerMergeStorage::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup();
    playSoundEffect(kCue);
}

// --- one slot

bool ItemMergeStorageSlot::init() {
    if (!Node::init()) return false;
    node_ = engine::Layout::loadNode(name(kSlotLayoutId));
    // The slot still counts as made without its layout: its buttons, price and picture stay null,
    // and refresh() tests each before use.
    if (!node_) {
        TC_ERROR("merge storage: the slot layout cannot be used");
        return true;
    }
    addChild(node_);
    runLayoutTimeline(node_, name(kSlotLayoutId), 0);
    buttons_[0] = engine::Layout::child<engine::Widget>(node_, name(kSlotButtonId));
    buttons_[1] = engine::Layout::child<engine::Widget>(node_, name(kBuyId));
    buttons_[2] = engine::Layout::child<engine::Widget>(node_, name(kInfoId));
    for (int tag = 0; tag < 3; ++tag) {
        if (!buttons_[tag]) continue;
        // The tag repeats the place in buttons_ and is what onButton() switches on: 0 for the slot
        // itself, 1 for buying, 2 for the item's information. Changing the order here means
        // changing the cases there.
        buttons_[tag]->setTag(tag);
        buttons_[tag]->setTouchEnabled(true);
        buttons_[tag]->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    }
    if (buttons_[1]) {
        price_ = engine::Layout::child<engine::Text>(buttons_[1], name(kPriceId));
        if (auto* caption = engine::Layout::child<engine::Text>(buttons_[1], "Text")) setLabelTextById(caption, kCaptionText);
    }
    picture_ = engine::Layout::child<engine::Sprite>(node_, name(kPictureId));
    return true;
}

void ItemMergeStorageSlot::setIndex(int i) {
    index_ = i;
    refresh();
}

// Draws from the static lists as they stand, so the caller must have loaded them. An index below
// the owned count shows the item or an empty slot; any other shows the price.
void ItemMergeStorageSlot::refresh() {
    const int c = LayerMergeStorage::slotCount();
    const size_t i = static_cast<size_t>(index_);
    if (index_ < c) {
        if (buttons_[1]) buttons_[1]->setVisible(false);
        // The size is tested because the count may already include a slot that the lists do not
        // hold yet; such a slot is drawn as empty.
        const bool held = i < LayerMergeStorage::types.size() && LayerMergeStorage::types[i] != kMergeEmpty;
        if (buttons_[2]) buttons_[2]->setVisible(held);
        if (picture_) {
            picture_->setVisible(held);
            if (held) picture_->setSpriteFrame(ItemMergeCell::spriteName(LayerMergeStorage::types[i], LayerMergeStorage::levels[i]));
        }
        if (buttons_[0]) buttons_[0]->setEnabled(held);
    } else {
        if (buttons_[1]) buttons_[1]->setVisible(true);
        if (price_) setLabelText(price_, TextFormatter::formatNumber(LayerMergeStorage::slotCost(index_)));
        if (picture_) picture_->setVisible(false);
        if (buttons_[2]) buttons_[2]->setVisible(false);
        // The whole slot stays touchable while it is for sale, because a tap on it buys just as
        // the buy button does.
        if (buttons_[0]) buttons_[0]->setEnabled(true);
    }
}

engine::Node* ItemMergeStorageSlot::host() const {
    // The merge scene the slot is shown on; the storage's own parent when there is none.
    engine::Node* storage = nullptr;
    for (engine::Node* n = getParent(); n; n = n->getParent()) {
        if (dynamic_cast<SceneMerge*>(n)) return n;
        if (!storage && dynamic_cast<LayerMergeStorage*>(n)) storage = n;
    }
    // No merge scene was found among the parents, so the running instance is tried next and then
    // the storage's parent. The result can be null, which openOn() of this popup's kind would
    // answer with null.
    return SceneMerge::instance ? SceneMerge::instance : storage ? storage->getParent() : nullptr;
}

void ItemMergeStorageSlot::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    const int c = LayerMergeStorage::slotCount();
    switch (sender->getTag()) {
        case 2: {
            LayerMergeStorage::load();
            const size_t i = static_cast<size_t>(index_);
            // The lists were just read again, so a slot that was emptied since it was drawn opens
            // nothing.
            if (index_ >= c || i >= LayerMergeStorage::types.size() || LayerMergeStorage::types[i] == kMergeEmpty) return;
            if (LayerMergeInfomation* info = LayerMergeInfomation::openOn(host()))
                info->showItem(LayerMergeStorage::types[i], LayerMergeStorage::levels[i]);
            break;
        }
        case 1: buySlot(); break;
        case 0: {
            if (index_ >= c) {
                buySlot();
                return;
            }
            LayerMergeStorage::load();
            const size_t i = static_cast<size_t>(index_);
            if (i >= LayerMergeStorage::types.size() || LayerMergeStorage::types[i] == kMergeEmpty) return;
            // Copies are taken because clearSlot() rebuilds the lists and zeroes this slot, and
            // both values are still needed to place the item or put it back.
            const int t = LayerMergeStorage::types[i];
            const int v = LayerMergeStorage::levels[i];
            LayerMergeBoard* board = LayerMergeBoard::instance;
            // Asked before the slot is touched, so that a full board ends in a tip with the
            // storage unchanged.
            if (!board || !board->hasFreeCellCount(1)) {
                ItemTips::showTip(getStringById(kBoardFullText));
                return;
            }
            // The slot is emptied first, so the board's save (and everyone recounting on it) sees the
            // item once; both are saved in this frame.
            LayerMergeStorage::clearSlot(index_);
            if (!board->addItem(t, v)) {
                // The board refused the item after all, so it goes back into the same slot by
                // index. The lists are loaded first so that the save writes them whole, with just
                // this slot changed.
                LayerMergeStorage::load();
                LayerMergeStorage::types[i] = t;
                LayerMergeStorage::levels[i] = v;
                LayerMergeStorage::save();
                ItemTips::showTip(getStringById(kBoardFullText));
                return;
            }
            playSoundEffect("aad_tea_advice");
            // Keeps the slot from taking another tap during the shrink; the refresh() at the end
            // sets the button again from what the slot then holds.
            if (buttons_[0]) buttons_[0]->setEnabled(false);
            if (picture_) {
                picture_->stopAllActions();
                engine::Sprite* picture = picture_;
                // The picture shrinks to nothing in 0.3 seconds and then gets its scale of 0.7
                // back. Without that step, the next item drawn in this slot would have no size, as
                // the same sprite is reused.
                picture_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, 0), engine::CallFunc::create([this, picture] {
                                                                  picture->setScale(0.7f);
                                                                  refresh();
                                                              })}));
            } else {
                refresh();
            }
            break;
        }
        default: break;
    }
}

void ItemMergeStorageSlot::buySlot() {
    const int c = LayerMergeStorage::slotCount();
    // Only the slot next in line is for sale, and none once all are owned.
    if (index_ != c || c >= LayerMergeStorage::kMostSlots) return;
    const int price = LayerMergeStorage::slotCost(index_);
    // With too few coins nothing is bought: the store opens and the slot stays for sale.
    if (CoinWallet::balance() < price) {
        LayerMergeStore::openOn(host());
        return;
    }
    playSoundEffect("aad_far_if");
    CoinWallet::add(-price);
    // The count is raised before the load, because load() pads the lists up to it. After that,
    // index_ is below the count, and refresh() draws this slot as owned and empty.
    LayerMergeStorage::addSlots(1);
    LayerMergeStorage::load();
    refresh();
}
