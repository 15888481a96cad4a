/*
 * Keeps the chain of wonder deals and shows it as a row of cells. The static half holds the stored
 * entries: the current deal, the deal of a purchase under way and the time of the last showing;
 * deals are granted and the index moved there, with or without an open layer. The screen half only
 * follows: a taken deal is stored first, then advance slides the row and finishMove redraws it
 * from the stored index. The registrations at the end connect the store's delivery, the map's
 * layer switch and the popup chain to both halves.
 */
#include "game/shop/wonder_deals_layer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/puzzle/level_store.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_wonder_deals_complete.h"
#include "game/shop/wonder_deals_item.h"

int32_t WonderDealsLayer::endTime = -1;

namespace {

constexpr const char* kWhat = "wonder deals";
constexpr const char* kTickKey = "wonder_deals_tick";
constexpr float kTickSeconds = 1.0f;

std::string name(int id) { return getNameTableString(id); }

// Loads the list on first use, also after resetStatics has emptied it. It returns a reference so
// that callers can assign, but an assignment reaches the storage only with the saveConfig that
// follows.
int& entry(int i) {
    if (WonderDealsLayer::configs.empty()) WonderDealsLayer::loadConfig();
    return WonderDealsLayer::configs[static_cast<std::size_t>(i)];
}

// Name ids of the layout's parts.
constexpr int kOverlayId = 236;
constexpr int kHolderId = 36;
constexpr int kContentId = 241;
constexpr int kHeadlineId = 242;
constexpr int kTitleTextId = 221;
constexpr int kTitleImageId = 243;
constexpr int kBoardId = 245;
constexpr int kScrollId = 246;
constexpr int kCellPrefixId = 247;
constexpr int kDetailId = 248;
constexpr int kCountdownBarId = 249;
constexpr int kCloseButtonId = 5;

// The layer's timeline.
constexpr int kOpenTo = 55;
constexpr int kCloseFrom = 188;
constexpr int kCloseTo = 211;
constexpr uint8_t kDimAlpha = 200;
constexpr float kTallRise = 80.0f;

// The cells' move.
constexpr int kLeaveFrom = 180;
constexpr int kLeaveTo = 205;
constexpr float kUnlockDelay = 0.3333f;
constexpr int kUnlockFrom = 60;
constexpr int kUnlockTo = 110;
constexpr int kArriveFrom = 1;
constexpr int kArriveTo = 26;
constexpr float kMoveStart = 0.16666667f;
constexpr float kMoveStagger = 0.15f;
constexpr float kMoveSeconds = 0.41666666f;
constexpr float kSettleSeconds = 0.90000004f;
constexpr float kSettleMoreSeconds = 0.6166667f;
// Marks the slides, so that finishMove can stop them without touching other actions on the same
// nodes.
constexpr int kMoveTag = 0x3d31;

// Stays at INT_MAX, because adding one there would overflow a signed int.
int saturatedNext(int value) { return value < INT_MAX ? value + 1 : INT_MAX; }

// Only reports. The stored values stay as they are, and dealIndex and pendingDeal raise them to 0
// at each reading.
void warnBelowZero(const std::vector<int>& c) {
    struct Field {
        int entry;
        const char* what;
    } const fields[] = {{WonderDealsLayer::kDealEntry, "deal index"},
                        {WonderDealsLayer::kPendingEntry, "pending deal"}};
    for (const Field& f : fields) {
        const int value = c[static_cast<std::size_t>(f.entry)];
        if (value < 0) TC_WARN("wonder deals: stored %s %d lies below 0; it reads as 0", f.what, value);
    }
}

}  // namespace

// --- the state

int WonderDealsLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void WonderDealsLayer::loadConfig() {
    configs = loadStoredIntList(kConfigKey, kEntryCount);
    warnBelowZero(configs);
}

void WonderDealsLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

// Starts the chain at deal 0 and makes the popup due again as far as its interval goes. The
// pending deal is left alone, so a purchase still under way is granted as the deal it was made
// for.
void WonderDealsLayer::reset() {
    entry(kDealEntry) = 0;
    entry(kShownEntry) = 0;
    saveConfig();
}

bool WonderDealsLayer::shouldShow() {
    // The subtraction is done in 64 bits, so an odd stored time cannot overflow it. The interval
    // must be exceeded: when the difference equals kShowIntervalSeconds the popup is not due yet,
    // one second later it is.
    if (static_cast<int64_t>(secondsNow()) - entry(kShownEntry) <= kShowIntervalSeconds) return false;
    if (LevelStore::currentLevel() <= kLevelAbove) return false;
    return secondsLeft() > 0;
}

void WonderDealsLayer::markShown() {
    entry(kShownEntry) = secondsNow();
    saveConfig();
}

// The first kRowCount deals use their own rows; later ones go round the rows from kRepeatFrom to
// the last. If there were 10 rows repeating from 4, deal 10 would use row 4, deal 15 row 9 and
// deal 16 row 4 again. A negative deal reads as 0. kRepeatFrom must stay below kRowCount, or the
// division would be by zero.
int WonderDealsLayer::rowOfDeal(int deal) {
    const int d = std::max(0, deal);
    return d < kRowCount ? d : kRepeatFrom + (d - kRowCount) % (kRowCount - kRepeatFrom);
}

// A row holds the number of items, the price in cents, and then a pair of item and count for each
// item. A column outside the table reads as 0.
int WonderDealsLayer::rewardValue(int deal, int column) {
    if (column < 0 || column >= kColumns) return 0;
    return rewards[rowOfDeal(deal)][column];
}

int WonderDealsLayer::dealIndex() { return std::max(0, entry(kDealEntry)); }

int WonderDealsLayer::pendingDeal() { return std::max(0, entry(kPendingEntry)); }

void WonderDealsLayer::setPendingDeal(int deal) {
    entry(kPendingEntry) = deal;
    saveConfig();
}

// The clamp keeps a wrong count in the table from sending the loops over items past kMaxItems.
int WonderDealsLayer::itemCount(int deal) { return std::clamp(rewardValue(deal, 0), 0, kMaxItems); }

int WonderDealsLayer::priceCents(int deal) { return rewardValue(deal, 1); }

// Item k has its kind in column 2 + 2k and its count in the next one; for k = 1 these are columns
// 4 and 5.
std::pair<GameItem, int> WonderDealsLayer::dealItem(int deal, int k) {
    return {static_cast<GameItem>(rewardValue(deal, 2 + 2 * k)), rewardValue(deal, 3 + 2 * k)};
}

// A price of 0 marks a free deal and shows the text table's word for it. Other prices are cents
// written as dollars, so 199 becomes $1.99.
std::string WonderDealsLayer::priceText(int deal) {
    const int cents = priceCents(deal);
    if (cents == 0) return TextFormatter::getCsvString(kTextTable, kFreeRow);
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(cents) / 100.0);
    return text;
}

// Adds the items and returns a text of what was given, such as "3 x item 7" for three of item 7.
// It neither checks nor moves the chain; both are up to the caller.
std::string WonderDealsLayer::grantDeal(int deal) {
    std::string granted;
    for (int k = 0; k < itemCount(deal); ++k) {
        const auto [item, count] = dealItem(deal, k);
        ItemInventory::changeCount(item, count);
        const std::string part = std::to_string(count) + " x item " + std::to_string(static_cast<int>(item));
        granted = delivery::joined(granted, part);
    }
    return granted;
}

bool WonderDealsLayer::takeFreeDeal(int deal) {
    const int current = dealIndex();
    // Refuses a cell that shows an outdated deal, and a paid deal asked for by this way. After a
    // success the index has moved on, so a second call with the same deal ends here and grants
    // nothing.
    if (deal != current || priceCents(deal) != 0) {
        TC_WARN("wonder deals: deal %d cannot be taken for free (the current deal is %d)", deal, current);
        return false;
    }
    const std::string granted = grantDeal(deal);
    entry(kDealEntry) = saturatedNext(current);
    saveConfig();
    TC_INFO("wonder deals: free deal %d taken (%s)", deal, granted.c_str());
    return true;
}

bool WonderDealsLayer::requestDeal(int deal) {
    if (deal != dealIndex() || priceCents(deal) == 0) {
        TC_WARN("wonder deals: deal %d is not the current paid deal", deal);
        return false;
    }
    // Recorded before the purchase goes out, so the delivery grants this deal whenever it comes.
    setPendingDeal(deal);
    CoinStore::requestPurchase(kStoreSlot);
    return true;
}

WonderDealsLayer::Delivered WonderDealsLayer::deliverPendingDeal() {
    Delivered out;
    out.deal = pendingDeal();
    // The deal comes from the pending entry, since the current index may have changed after the
    // purchase was sent. With both at 3, the first delivery grants deal 3 and moves the index to
    // 4. A second one still finds 3 pending, grants it again and leaves the index at 4.
    out.granted = grantDeal(out.deal);
    // A purchase delivered twice, or after a new run, pays its deal but never skips one of the chain.
    out.moved = dealIndex() == out.deal;
    if (out.moved) {
        entry(kDealEntry) = saturatedNext(out.deal);
        saveConfig();
    }
    TC_INFO("wonder deals: paid deal %d delivered%s", out.deal, out.moved ? "; the chain moves on" : "");
    return out;
}

// Drops only the copies in memory. The storage is untouched, and the next access to an entry reads
// it again.
void WonderDealsLayer::resetStatics() {
    endTime = -1;
    configs.clear();
}

// --- the screen

bool WonderDealsLayer::findChildren() {
    // Walks down the layout by name; a lookup below a missing parent is skipped, and one test at
    // the end gives the result.
    engine::Node* holder = engine::Layout::child(root_, name(kHolderId));
    overlay_ = engine::Layout::child(root_, name(kOverlayId));
    content_ = holder ? engine::Layout::child(holder, name(kContentId)) : nullptr;
    closeButton_ = holder ? engine::Layout::child<engine::Button>(holder, name(kCloseButtonId)) : nullptr;
    engine::Node* headline = content_ ? engine::Layout::child(content_, name(kHeadlineId)) : nullptr;
    if (headline) {
        titleLabel_ = engine::Layout::child<engine::Text>(headline, name(kTitleTextId));
        titleImage_ = engine::Layout::child(headline, name(kTitleImageId));
    }
    board_ = content_ ? engine::Layout::child(content_, name(kBoardId)) : nullptr;
    if (board_) {
        scrollView_ = engine::Layout::child<engine::ScrollView>(board_, name(kScrollId));
        detailLabel_ = engine::Layout::child<engine::Text>(board_, name(kDetailId));
    }
    bool found = scrollView_ != nullptr;
    for (int i = 0; i < kCellCount && scrollView_; ++i) {
        engine::Node*& node = cellNodes_[static_cast<std::size_t>(i)];
        node = engine::Layout::childByPath(scrollView_, name(kCellPrefixId) + std::to_string(i));
        found = found && node;
    }
    countdownBar_ = content_ ? engine::Layout::child(content_, name(kCountdownBarId)) : nullptr;
    countdownHolder_ =
        countdownBar_ ? engine::Layout::child(countdownBar_, name(NodeTournamentCountdown::kNodeNameId)) : nullptr;
    // The parents need no test of their own: a scroll view that was found proves the board and the
    // content, and the countdown's holder proves its bar.
    return found && overlay_ && closeButton_ && titleLabel_ && titleImage_ && detailLabel_ && countdownHolder_;
}

bool WonderDealsLayer::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, kWhat, layout)) return false;
    root_ = layout.root;
    background_ = layout.background;
    if (!findChildren()) {
        TC_ERROR("wonder deals: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        // The failed layer must not keep a pointer to a layout it never showed.
        root_ = nullptr;
        return false;
    }
    timeline_ = layout.timeline;
    openPopupLayout(this, layout, kDimAlpha, 0, kOpenTo);
    const bool tall = isTallScreen();
    // The overlay darkens the screen while a free deal's items fly.
    const engine::Size size = background_->getContentSize();
    overlay_->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), size.width, size.height));
    overlay_->setVisible(false);

    setLabelText(titleLabel_, TextFormatter::getCsvString(kTextTable, kTitleRow));
    // The first language has its title as a picture, the others as text, so exactly one of the two
    // is visible.
    const bool first = currentLanguageIndex() == 0;
    titleImage_->setVisible(first);
    titleLabel_->setVisible(!first);

    scrollView_->setScrollBarWidth(0);
    const int a = dealIndex();
    for (int i = 0; i < kCellCount; ++i) {
        WonderDealsItem* item = WonderDealsItem::create();
        if (!item || !item->attachToNode(cellNodes_[static_cast<std::size_t>(i)], this)) {
            TC_ERROR("wonder deals: cell %d could not be made", i);
            // Cells attached before the failure are already children of the layer, so they are
            // removed together with the rest.
            removeAllChildren();
            root_ = nullptr;
            return false;
        }
        cells_[static_cast<std::size_t>(i)] = item;
        // Cell i shows the i-th deal after the current one, and only cell 0 can take its deal. The
        // comparison comes before the addition so that the sum cannot overflow.
        item->setDeal(a > INT_MAX - i ? INT_MAX : a + i, i == 0);
        item->refresh();
    }
    // These resting places are noted before anything moves. advance uses them as targets and
    // finishMove puts the nodes back on them.
    for (int i = 0; i < kCellCount; ++i)
        positions_[static_cast<std::size_t>(i)] = cellNodes_[static_cast<std::size_t>(i)]->getPosition();

    setLabelText(detailLabel_, TextFormatter::getCsvString(kTextTable, kDetailRow));

    // The bar is set to a fixed height, while the close button further down is raised from its
    // place in the layout.
    countdownBar_->setPositionY(tall ? kTallRise : 0.0f);
    if ((countdown_ = NodeTournamentCountdown::create())) {
        // A countdown that cannot be bound is dropped and the layer opens without it; tick checks
        // for the null.
        if (!countdown_->bind(countdownHolder_, this, kCountdownLayout)) countdown_ = nullptr;
    }
    // Called once by hand, so the time is right at once and not only after the first second.
    tick();
    schedule([this](float) { tick(); }, kTickSeconds, kTickKey);

    closeButton_->setTag(0);
    closeButton_->setTouchEnabled(true);
    closeButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    if (tall) closeButton_->setPositionY(closeButton_->getPositionY() + kTallRise);

    // Draws the cells again through showDeals, which also gives the last cell its own frame; the
    // loop above leaves it at the common preview frame.
    refresh();
    return true;
}

// The scheduled tick holds a pointer to this layer, so it ends with it.
WonderDealsLayer::~WonderDealsLayer() { unschedule(kTickKey); }

WonderDealsItem* WonderDealsLayer::cell(int i) const {
    return i >= 0 && i < kCellCount ? cells_[static_cast<std::size_t>(i)] : nullptr;
}

engine::Vec2 WonderDealsLayer::cellPosition(int i) const {
    return i >= 0 && i < kCellCount ? positions_[static_cast<std::size_t>(i)] : engine::Vec2();
}

void WonderDealsLayer::showDeals(int first) {
    if (!cells_[0]) return;
    for (int i = 0; i < kCellCount; ++i) {
        WonderDealsItem* item = cells_[static_cast<std::size_t>(i)];
        item->setDeal(first > INT_MAX - i ? INT_MAX : first + i, i == 0);
        item->refresh();
    }
    // Must follow the loop, since each item's refresh pauses its timeline at the preview or the
    // current frame.
    cells_[kCellCount - 1]->timeline()->gotoFrameAndPause(WonderDealsItem::kLastPreviewFrame);
}

void WonderDealsLayer::refresh() {
    // The cells are about to show the stored deals, so no move is owed any more.
    awaitingMove_ = false;
    showDeals(dealIndex());
}

void WonderDealsLayer::setOverlayVisible(bool on) {
    if (overlay_) overlay_->setVisible(on);
}

// Covers the time from the grant of a free deal until advance takes over with moving_. The close
// button ignores presses in both states, since the flights still call back into this layer.
void WonderDealsLayer::beginTaking() { taking_ = true; }

// Plays the step to the next deal: cell 0 leaves, cell 1 unlocks, and each cell after the first
// slides to the place before it. The stored index must have moved already, because finishMove
// draws from it. A call during a move is ignored, so the row never slides twice for one deal.
void WonderDealsLayer::advance() {
    if (!cells_[0] || moving_) return;
    moving_ = true;
    taking_ = false;
    for (WonderDealsItem* item : cells_) item->button()->setEnabled(false);
    cells_[0]->timeline()->gotoFrameAndPlay(kLeaveFrom, kLeaveTo, false);
    runAfterDelay(
        this, [this] { cells_[1]->timeline()->gotoFrameAndPlay(kUnlockFrom, kUnlockTo, false); }, kUnlockDelay);
    cells_[kCellCount - 1]->timeline()->gotoFrameAndPause(WonderDealsItem::kLastPreviewFrame);
    for (int h = 0; h + 1 < kCellCount; ++h) {
        WonderDealsItem* item = cells_[static_cast<std::size_t>(h + 1)];
        std::vector<engine::FiniteTimeAction*> steps;
        steps.push_back(engine::DelayTime::create(kMoveStart));
        // The cells start one after another: cell 1 after about 0.17 seconds, cell 2 after 0.32,
        // cell 3 after 0.47.
        steps.push_back(engine::DelayTime::create(static_cast<float>(h) * kMoveStagger));
        // The last cell plays its arrival when its own slide begins, because the deal it shows
        // comes into the row of full previews now.
        if (h + 1 == kCellCount - 1)
            steps.push_back(engine::CallFunc::create(
                [item] { item->timeline()->gotoFrameAndPlay(kArriveFrom, kArriveTo, false); }));
        steps.push_back(engine::MoveTo::create(kMoveSeconds, positions_[static_cast<std::size_t>(h)]));
        if (h == 0) steps.push_back(engine::CallFunc::create([] { playSoundEffect("wonder_deal_unlock"); }));
        steps.push_back(engine::DelayTime::create(kSettleSeconds));
        steps.push_back(engine::DelayTime::create(kSettleMoreSeconds));
        // Cell 1 ends the move for the whole row. Its steps add up to about 0.17 + 0.42 + 0.9 +
        // 0.62 = 2.1 seconds, and by then the later cells have had time to slide in as well.
        if (h == 0) steps.push_back(engine::CallFunc::create([this] { finishMove(); }));
        engine::Sequence* move = engine::Sequence::create(std::move(steps));
        move->setTag(kMoveTag);
        item->cellNode()->runAction(move);
    }
}

// Makes the row ready for reuse. After deal 3, cell 1 has slid to the first place showing deal 4;
// now cell 0 returns there and refresh gives it deal 4 too, so the picture stays the same while
// each cell is back at its own place.
void WonderDealsLayer::finishMove() {
    for (int i = 0; i < kCellCount; ++i) {
        engine::Node* node = cellNodes_[static_cast<std::size_t>(i)];
        // Cells further back may still be in their settling delays. Stopping by tag ends those and
        // spares the timeline, which runs as an action on the same node.
        node->stopAllActionsByTag(kMoveTag);
        node->setPosition(positions_[static_cast<std::size_t>(i)]);
        cells_[static_cast<std::size_t>(i)]->button()->setEnabled(true);
    }
    moving_ = false;
    refresh();
}

void WonderDealsLayer::playTakenMove(int deal) {
    if (!cells_[0] || moving_) return;
    // The row may already show later deals. It is then set back to the taken deal first, so the
    // player sees that one leave: with deal 3 taken and 4 in front, the row shows 3 and slides to
    // 4.
    if (cells_[0]->index() != deal) showDeals(deal);
    advance();
}

// The buttons are unlocked even when the chain did not move, since the purchase is over either
// way. A move is only noted here; the cells go on showing the bought deal until it is played or
// refresh is called.
void WonderDealsLayer::onDealDelivered(bool moved) {
    for (WonderDealsItem* item : cells_)
        if (item) item->unlockBuy();
    if (moved) awaitingMove_ = true;
}

void WonderDealsLayer::tick() {
    // After the run's end the countdown stands at zero.
    if (countdown_) countdown_->setSeconds(std::max(0, secondsLeft()));
}

void WonderDealsLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    // The deal being shown is stored already; its effects and move play to their end.
    if (taking_ || moving_) return;
    // Set before the closing animation starts, so further presses during it do nothing.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    closeChainPopupAfter(this, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

// --- the entries

namespace {

std::string deliverDeal(engine::Scene& scene, int slot) {
    // Granting comes before any screen work, so the player gets the items even when neither the
    // layer nor the popup is there.
    const WonderDealsLayer::Delivered d = WonderDealsLayer::deliverPendingDeal();
    auto* open = dynamic_cast<WonderDealsLayer*>(delivery::openScreen(scene, WonderDealsLayer::kNameId));
    if (open) open->onDealDelivered(d.moved);
    bool shown = false;
    if (scene.getChildByName(LayerWonderDealsComplete::kNodeName)) {
        TC_INFO("purchase: slot %d: the wonder deals' thanks are open already", slot);
    } else {
        LayerWonderDealsComplete* popup = LayerWonderDealsComplete::create();
        // The popup is told whether the chain moved, so a repeated delivery, which moves nothing,
        // does not announce a move.
        if (popup) popup->setMovesChain(d.moved);
        shown = delivery::showPopup(scene, popup, 0, LayerWonderDealsComplete::kNodeName, slot,
                                    "wonder deals purchase-complete popup");
    }
    // Without a popup whose close plays the move, the open layer shows the next deals now.
    if (!shown && open) open->refresh();
    return d.granted;
}

}  // namespace

// Ties the store slot to deliverDeal. The handler needs no open layer, because the deal it grants
// is read from the stored entries.
void registerWonderDealsDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::WonderDeals;
    entry.slots = {WonderDealsLayer::kStoreSlot};
    entry.deliver = deliverDeal;
    addPurchaseDelivery(entry);
}

// Registers two ways in: the layer switch, which the map icon's tap uses, and the popup chain,
// which asks shouldShow first.
void registerWonderDealsMapEntries() {
    addMapLayer({.layer = kLayerWonderDeals,
                 .nodeNameId = WonderDealsLayer::kNameId,
                 .create = []() -> engine::Node* { return WonderDealsLayer::create(); }});
    // After a level only (the chain's own gate for this step), at most once every 1200 s.
    addPopupChainStep({.order = WonderDealsLayer::kChainStep,
                       .due = [] { return WonderDealsLayer::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           if (!showChainLayer(map, [] { return WonderDealsLayer::create(); },
                                               name(WonderDealsLayer::kNameId), kWhat))
                               return false;
                           // The time is stored only after the layer was really shown; a failed
                           // attempt returns before this and leaves the popup due.
                           WonderDealsLayer::markShown();
                           return true;
                       }});
}
