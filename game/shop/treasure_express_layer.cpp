/*
 * Runs a ticketed spin sale in two halves: static functions that change and save a small list of
 * ints, and a popup layer that plays back what they decided. A spin press goes from onButtonTouch
 * through spin and decideSpin, which saves the result, and then through showSpin, stepMarker, land
 * and arrive, which animate it. While an animation runs, the flags spinning_, departing_ and
 * soldTrainShown_ make shownLoaded and refresh draw an older picture than the saved one, so a flag
 * has to change before the refresh that depends on it. A sale runs from buy and buyTrain to
 * settlePurchase, onPurchaseDelivered and departTrain, linked by a text record in the settings
 * store.
 */
#include "game/shop/treasure_express_layer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_guide.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/game_item.h"
#include "game/services/label_setters.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_sale_treasure_express_help.h"

int32_t TreasureExpressLayer::endTime = -1;

namespace {

using L = TreasureExpressLayer;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(L::kTextTable, n); }

constexpr const char* kWhat = "treasure express";

// Entries already logged as out of range since the config was loaded.
unsigned warnedEntries = 0;

// The size test stands in for a "loaded" flag: an empty list, as at start or after resetStatics,
// is read from the store on first use. Code that indexes configs directly must have gone through
// entry() first.
void ensureLoaded() {
    if (L::configs.size() < static_cast<std::size_t>(L::kEntryCount)) L::loadConfig();
}

int entry(int i) {
    ensureLoaded();
    return L::configs[static_cast<std::size_t>(i)];
}

// Clamps what is read, not what is stored: a stored marker of 15 reads as 11 and stays 15 in
// configs until something writes that entry. warnedEntries holds one bit per entry index, so a bad
// value read on each redraw logs once.
int entryInRange(int i, int lo, int hi, const char* what) {
    const int stored = entry(i);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored && !(warnedEntries & (1u << i))) {
        warnedEntries |= 1u << i;
        TC_WARN("treasure express: the stored %s (entry %d) is %d, outside %d..%d; it reads %d", what, i, stored, lo, hi,
                value);
    }
    return value;
}

bool isCoinCell(int cell) { return cell == L::kCoinCellA || cell == L::kCoinCellB; }

// --- the purchase record: "c0*c1*c2*c3*round*loaded", loaded 1 while that train is still on the rails.
constexpr int kRecordFields = 6;

// Cells 2, 5, 8, 0 of round 3 that are still loaded give "2*5*8*0*3*1". The field order must match
// parseRecord.
std::string recordText(const L::Train& train, bool loaded) {
    std::string text;
    for (int c : train.cells) {
        text += std::to_string(c);
        text += '*';
    }
    text += std::to_string(train.round);
    text += loaded ? "*1" : "*0";
    return text;
}

// The number must fill the whole piece: "12a", " 5", "+5", an empty piece and a value too large
// for int are all refused.
bool parseWhole(std::string_view piece, int& out) {
    if (piece.empty()) return false;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    return ec == std::errc() && end == piece.data() + piece.size();
}

// May leave train partly filled when it returns false, as the cells are copied one by one while
// they are checked. recordedPurchase therefore parses into a local.
bool parseRecord(std::string_view text, L::Train& train, bool& loaded) {
    int fields[kRecordFields] = {};
    int n = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('*', start);
        // Tested before fields[n++] is written, so a seventh field ends the parse instead of
        // running past the array.
        if (n == kRecordFields) return false;
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!parseWhole(piece, fields[n++])) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (n != kRecordFields) return false;
    for (int i = 0; i < L::kCargoSlots; ++i) {
        if (fields[i] < 0 || fields[i] >= L::kCellCount) return false;
        train.cells[static_cast<std::size_t>(i)] = fields[i];
    }
    // The round has no upper limit besides int, but the loaded flag must be exactly 0 or 1.
    if (fields[4] < 0 || (fields[5] != 0 && fields[5] != 1)) return false;
    train.round = fields[4];
    loaded = fields[5] == 1;
    return true;
}

// The cargo of a recorded train left the rails (a refresh dropped it): a late delivery must not
// empty the train loaded after it.
void markRecordDropped() {
    // The record itself stays, so the buyer is still granted the recorded cells; only its flag
    // turns to 0, which makes settlePurchase leave the present train alone. Nothing is written
    // when there is no readable record or the flag is 0 already.
    L::Train train;
    bool loaded = false;
    if (L::recordedPurchase(train, &loaded) && loaded) store().setString(L::kPurchaseKey, recordText(train, false));
}

// Ring labels: small counts as "X3", coins by the number format.
std::string cellCountText(int count) {
    // 100 reads "X100", while 101 and above, such as the 10000 of a coin cell, go through the
    // number format without the "X".
    if (count < 101) {
        std::string text = "X";
        text += std::to_string(count);
        return text;
    }
    return TextFormatter::formatNumber(count);
}

std::string cargoCountText(int cell, int count) {
    if (isCoinCell(cell)) return TextFormatter::formatNumber(count);
    std::string text = "x";
    text += TextFormatter::formatNumber(count);
    return text;
}

// Name ids of the layout's parts.
constexpr int kContentId = 3;
constexpr int kTitlePictureId = 8;
constexpr int kTitleTextId = 221;
constexpr int kCloseId = 5;
constexpr int kHelpId = 1170;
constexpr int kHeaderCountId = 2592;
constexpr int kTicketLabelId = 1646;
constexpr int kRingId = 2587;
// The ids with "Prefix" in their name give the start of a node name; findChildren appends the cell
// or slot index to it.
constexpr int kCellPrefixId = 2588;
constexpr int kMarkerId = 1528;
constexpr int kTrainId = 2589;
constexpr int kCargoSlotPrefixId = 2590;
constexpr int kCargoLabelPrefixId = 2591;
constexpr int kSpinId = 1654;
constexpr int kBuyId = 276;
constexpr int kPriceId = 2600;
constexpr int kRefreshId = 2593;
constexpr int kFreeCountId = 2594;
constexpr int kFreeLabelId = 2595;
constexpr int kCoinMarkId = 2596;
constexpr int kFullNoticeId = 2597;
constexpr int kToastId = 2598;
constexpr int kToastLabelId = 2599;

// Rows of the sale's text table.
constexpr int kTitleRow = 0;
constexpr int kSpinRow = 3;
constexpr int kFullNoticeRow = 9;
constexpr int kFreeRow = 11;
constexpr int kTicketRow = 12;
constexpr int kTrainFullToastRow = 14;
constexpr int kTicketsShortToastRow = 15;

constexpr int kHighlightFrom = 2;
constexpr int kHighlightTo = 10;
constexpr int kDepartFrom = 60;
constexpr int kDepartTo = 140;
constexpr float kPopSeconds = 0.33f;
constexpr float kShowSeconds = 1.5f;
constexpr float kWobbleSeconds = 0.5f;
constexpr float kIconScale = 0.6f;
constexpr int kFlyingLabelDy = 5;
constexpr float kGuideDelay = 1.0f / 3.0f;
// Tags by which a running marker run or train ride is found and stopped before a new one starts on
// the same node.
constexpr int kRunTag = 0x7e51;
constexpr int kTrainTag = 0x7e52;

}  // namespace

// --- the state

int TreasureExpressLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void TreasureExpressLayer::loadConfig() {
    configs = loadStoredIntList(kConfigKey, kEntryCount);
    warnedEntries = 0;
}

void TreasureExpressLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

// Moves the state to the next round. The round's parity selects the reward counts, the store slot
// and the price, so a reset switches all three.
void TreasureExpressLayer::reset() {
    // Read before assign wipes the list, and through entry() so that a list not loaded yet is
    // fetched first.
    const int round = entry(kRoundEntry);
    configs.assign(kEntryCount, 0);
    configs[kTicketEntry] = kStartTickets;
    configs[kFreeRefreshEntry] = 1;
    configs[kMarkerEntry] = kStartMarker;
    configs[kLoadedEntry] = 0;
    // Stays at INT_MAX instead of overflowing, and a negative stored round counts as 0: 3 becomes
    // 4, -5 becomes 1.
    configs[kRoundEntry] = round == INT_MAX ? INT_MAX : std::max(0, round) + 1;
    saveConfig();
}

int TreasureExpressLayer::ticket() { return entryInRange(kTicketEntry, 0, INT_MAX, "tickets"); }

// Read without a clamp, since refreshCargo keeps counting down below zero on paid refreshes;
// callers test for less than 1 or more than 0.
int TreasureExpressLayer::freeRefreshes() { return entry(kFreeRefreshEntry); }

int TreasureExpressLayer::index() { return entryInRange(kMarkerEntry, 0, kCellCount - 1, "marker cell"); }

int TreasureExpressLayer::ItemCount() { return entryInRange(kLoadedEntry, 0, kCargoSlots, "cargo count"); }

// A slot outside 0..3 gives 0, which is also a real cell, so the result can't be used to detect a
// bad slot. A slot at or beyond ItemCount() still returns what was last stored there.
int TreasureExpressLayer::cargoCell(int slot) {
    if (slot < 0 || slot >= kCargoSlots) return 0;
    return entryInRange(kFirstCargoEntry + slot, 0, kCellCount - 1, "cargo cell");
}

int TreasureExpressLayer::roundNumber() { return entryInRange(kRoundEntry, 0, INT_MAX, "round"); }

// Takes the round as a parameter so that a recorded train is paid at the counts of its own round,
// even after a reset has moved the current one on.
int TreasureExpressLayer::rewardCountOn(int cell, int round) {
    if (cell < 0 || cell >= kCellCount) return 0;
    return round % 2 != 0 ? rewardCount1[cell] : rewardCount0[cell];
}

int TreasureExpressLayer::cellRewardCount(int cell) { return rewardCountOn(cell, roundNumber()); }

void TreasureExpressLayer::changeTickets(int n) {
    // Added in 64 bits so that a large n can't overflow: 5 tickets and -10 give 0, and a sum above
    // INT_MAX stays at INT_MAX. ticket() also loads the list before the write below.
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticket()) + n, 0, INT_MAX);
    configs[kTicketEntry] = static_cast<int>(next);
    saveConfig();
}

// Returns the offset that landingCell turns into a cell. A plain draw lies in 0..11; one sent to a
// coin cell lies in 2..19, depending on the marker.
int TreasureExpressLayer::drawSpinOffset() {
    int a = engine::Random::cRand() % kCellCount;
    const int loaded = ItemCount();
    const int marker = index();
    // A full train always carries coins: with two rewards and no coins yet the third spin is sent to
    // a coin cell half the time, with three the fourth always is.
    const auto toCoinCell = [marker] { return (engine::Random::cRand() % 2) * 6 + 13 - marker; };
    if (loaded == 2 && !isCoinCell(cargoCell(0)) && !isCoinCell(cargoCell(1))) {
        if (engine::Random::cRand() % 100 <= 49) a = toCoinCell();
    } else if (loaded == 3 && !isCoinCell(cargoCell(0)) && !isCoinCell(cargoCell(1)) && !isCoinCell(cargoCell(2))) {
        a = toCoinCell();
    }
    return a;
}

// Decides and saves the whole spin in one call, so closing the game during the animation loses
// nothing. On false, out is left as it was.
bool TreasureExpressLayer::decideSpin(Spin& out) {
    const int tickets = ticket();
    const int loaded = ItemCount();
    if (tickets < kTicketsPerSpin || loaded >= kCargoSlots) return false;
    out.from = index();
    // Drawn before any entry is written, because drawSpinOffset reads the marker, the loaded count
    // and the cargo as they were before this spin.
    out.offset = drawSpinOffset();
    // From cell 8 with offset 5 the sum is 8 + 5 + 25 = 38, which lands on cell 2.
    out.cell = landingCell(out.from, out.offset);
    out.slot = loaded;
    configs[kTicketEntry] = tickets - kTicketsPerSpin;
    configs[kMarkerEntry] = out.cell;
    // loaded is 0..3 here, so the write stays within entries 4..7 and can't reach the round in
    // entry 8.
    configs[kFirstCargoEntry + loaded] = out.cell;
    configs[kLoadedEntry] = loaded + 1;
    saveConfig();
    TC_INFO("treasure express: a spin from cell %d runs %d cells to cell %d, loaded into slot %d; %d tickets left",
            out.from, out.offset + 25, out.cell, out.slot, tickets - kTicketsPerSpin);
    return true;
}

// Copies the four slots whatever the loaded count is; callers that need a full train check that
// themselves.
TreasureExpressLayer::Train TreasureExpressLayer::currentTrain() {
    Train train;
    for (int i = 0; i < kCargoSlots; ++i) train.cells[static_cast<std::size_t>(i)] = cargoCell(i);
    train.round = roundNumber();
    return train;
}

// Leaves the cargo loaded; emptying it is left to settlePurchase. There is one record key, so a
// new purchase replaces an earlier record.
int TreasureExpressLayer::buyTrain() {
    const Train train = currentTrain();
    // Written before the request goes out, so that a delivery finds the record however soon it
    // arrives.
    store().setString(kPurchaseKey, recordText(train, true));
    const int slot = slotForRound(train.round);
    TC_INFO("treasure express: the train of round %d is sent for sale (slot %d)", train.round, slot);
    CoinStore::requestPurchase(slot);
    return slot;
}

// Both outputs are assigned after the whole record has parsed, so on false the caller's values are
// unchanged.
bool TreasureExpressLayer::recordedPurchase(Train& out, bool* stillLoaded) {
    const std::string text = store().getString(kPurchaseKey, "");
    Train train;
    bool loaded = false;
    if (text.empty() || !parseRecord(text, train, loaded)) return false;
    out = train;
    if (stillLoaded) *stillLoaded = loaded;
    return true;
}

// Grants the paid cargo first and then decides whether the train on the rails is the one that was
// paid. The result tells the screen whether there is a sold train to send off.
bool TreasureExpressLayer::settlePurchase(Train& granted) {
    bool loaded = false;
    if (!recordedPurchase(granted, &loaded)) {
        // Read again to tell a missing record from a damaged one in the log; both are settled with
        // the current train.
        const std::string text = store().getString(kPurchaseKey, "");
        granted = currentTrain();
        loaded = true;
        if (text.empty())
            TC_WARN("treasure express: a train was paid without a record of it; the current train (round %d) is "
                    "granted",
                    granted.round);
        else
            TC_WARN("treasure express: the record \"%s\" of the paid train is damaged; the current train (round %d) is "
                    "granted",
                    engine::printable(text).c_str(), granted.round);
    }
    // A cell that was loaded twice appears twice in the list and is granted twice.
    for (int cell : granted.cells)
        ItemInventory::changeCount(static_cast<GameItem>(rewardItems[cell]), rewardCountOn(cell, granted.round));
    // Cleared once the rewards are given, so the same record is not used for a later delivery.
    store().remove(kPurchaseKey);
    const Train now = currentTrain();
    // Matching cells are not enough. After a cargo refresh the player may load the same four cells
    // again, which the loaded flag rules out, and after a reset the round differs.
    const bool holds = loaded && ItemCount() == kCargoSlots && now.cells == granted.cells && now.round == granted.round;
    if (holds) {
        // Sets the count alone and leaves the four cell entries in place, which drawCargo still
        // reads to show the sold train until it departs.
        configs[kLoadedEntry] = 0;
        saveConfig();
    }
    return holds;
}

// Pays first and then changes the state, so a balance that is too low leaves everything as it was.
bool TreasureExpressLayer::refreshCargo() {
    const int free = freeRefreshes();
    if (free < 1) {
        // Exactly 2000 is not enough.
        if (CoinWallet::balance() < kRefreshCoins + 1) return false;
        CoinWallet::add(-kRefreshCoins);
    }
    configs[kLoadedEntry] = 0;
    // Also goes down after a paid refresh: 1 becomes 0 on the free one, then -1, -2 and so on,
    // with a stop at INT_MIN against overflow.
    configs[kFreeRefreshEntry] = free == INT_MIN ? INT_MIN : free - 1;
    saveConfig();
    // Without this, a purchase still on its way could empty a newly loaded train that happens to
    // hold the same cells.
    markRecordDropped();
    return true;
}

// Clears memory and leaves the settings store alone; the next read of an entry loads the saved
// list again.
void TreasureExpressLayer::resetStatics() {
    endTime = -1;
    configs.clear();
    warnedEntries = 0;
}

// --- the screen

TreasureExpressLayer* TreasureExpressLayer::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    const std::string nodeName = name(kNameId);
    // A node of another type under this name gives null, and no second layer is added.
    if (engine::Node* open = parent->getChildByName(nodeName)) return dynamic_cast<TreasureExpressLayer*>(open);
    TreasureExpressLayer* layer = create();
    if (!layer) {
        TC_WARN("treasure express: the sale layer could not be made");
        return nullptr;
    }
    parent->addChild(layer, 0, nodeName);
    return layer;
}

// Collects the nodes the layer draws into and reports whether all of the required ones are there.
// The pointers are plain and own nothing. Each loop stops at the first gap, so after a false
// result some members are still null.
bool TreasureExpressLayer::findChildren() {
    engine::Node* content = engine::Layout::child(root_, name(kContentId));
    if (!content) return false;
    const auto text = [content](int id) { return engine::Layout::child<engine::Text>(content, name(id)); };
    const auto button = [content](int id) { return engine::Layout::child<engine::Button>(content, name(id)); };
    titlePicture_ = engine::Layout::child(content, name(kTitlePictureId));
    titleText_ = text(kTitleTextId);
    closeButton_ = button(kCloseId);
    helpButton_ = button(kHelpId);
    headerCount_ = text(kHeaderCountId);
    ticketLabel_ = text(kTicketLabelId);
    spinButton_ = button(kSpinId);
    buyButton_ = button(kBuyId);
    refreshButton_ = button(kRefreshId);
    fullNotice_ = text(kFullNoticeId);
    toast_ = engine::Layout::child(content, name(kToastId));
    // Null when toast_ is null, which is why the final test checks the label and not toast_
    // itself.
    toastLabel_ = toast_ ? engine::Layout::child<engine::Text>(toast_, name(kToastLabelId)) : nullptr;
    spinLabel_ = spinButton_ ? engine::Layout::child<engine::Text>(spinButton_, "Text") : nullptr;
    priceLabel_ = buyButton_ ? engine::Layout::child<engine::Text>(buyButton_, name(kPriceId)) : nullptr;
    if (refreshButton_) {
        freeCount_ = engine::Layout::child<engine::Text>(refreshButton_, name(kFreeCountId));
        freeLabel_ = engine::Layout::child<engine::Text>(refreshButton_, name(kFreeLabelId));
        coinMark_ = engine::Layout::child(refreshButton_, name(kCoinMarkId));
    }
    engine::Node* ring = engine::Layout::child(content, name(kRingId));
    bool cells = ring != nullptr;
    for (int i = 0; i < kCellCount && cells; ++i) {
        const auto at = static_cast<std::size_t>(i);
        cells_[at] = engine::Layout::child(ring, name(kCellPrefixId) + std::to_string(i));
        cellLabels_[at] = cells_[at] ? engine::Layout::child<engine::Text>(cells_[at], "Text") : nullptr;
        cells = cellLabels_[at] != nullptr;
    }
    markerNode_ = ring ? engine::Layout::child(ring, name(kMarkerId)) : nullptr;
    train_ = engine::Layout::child(content, name(kTrainId));
    bool slots = train_ != nullptr;
    for (int i = 0; i < kCargoSlots && slots; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Holders and labels are looked up under the train node, so they travel with it when it
        // departs.
        cargoHolders_[at] = engine::Layout::child(train_, name(kCargoSlotPrefixId) + std::to_string(i));
        cargoLabels_[at] = engine::Layout::child<engine::Text>(train_, name(kCargoLabelPrefixId) + std::to_string(i));
        slots = cargoHolders_[at] && cargoLabels_[at];
    }
    return titlePicture_ && titleText_ && closeButton_ && helpButton_ && headerCount_ && ticketLabel_ && spinButton_ &&
           buyButton_ && refreshButton_ && fullNotice_ && toastLabel_ && spinLabel_ && priceLabel_ && freeCount_ &&
           freeLabel_ && coinMark_ && cells && markerNode_ && slots;
}

// Fails when the layout or a required child is missing. The marker and train timelines are
// optional, and their uses are guarded by null tests.
bool TreasureExpressLayer::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, kWhat, layout)) return false;
    root_ = layout.root;
    if (!findChildren()) {
        TC_ERROR("treasure express: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        // refresh, stepMarker and departTrain return at once when root_ is null, so they won't
        // touch the missing children.
        root_ = nullptr;
        return false;
    }
    openPopupLayout(this, layout, 200, 0, kOpenTo);
    timeline_ = layout.timeline;

    // Language index 0 shows the title as a picture; the other languages show the text label in
    // its place.
    const bool first = currentLanguageIndex() == 0;
    titlePicture_->setVisible(first);
    titleText_->setVisible(!first);
    setLabelText(titleText_, row(kTitleRow));

    if ((markerTimeline_ = engine::Layout::loadTimeline(name(kMarkerTimelineId)))) {
        markerNode_->runAction(markerTimeline_.get());
        markerTimeline_->gotoFrameAndPause(0);
    }
    if ((trainTimeline_ = engine::Layout::loadTimeline(name(kTrainTimelineId)))) {
        train_->runAction(trainTimeline_.get());
        trainTimeline_->gotoFrameAndPause(0);
    }
    setCellLabels();

    // The five buttons share one handler, and the tag set here is how onButtonTouch tells them
    // apart.
    const auto bind = [this](engine::Button* b, int tag) {
        b->setTag(tag);
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    };
    bind(closeButton_, kCloseTag);
    bind(spinButton_, kSpinTag);
    bind(buyButton_, kBuyTag);
    bind(refreshButton_, kRefreshTag);
    bind(helpButton_, kHelpTag);
    setLabelText(spinLabel_, row(kSpinRow));
    spinButton_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kWobbleSeconds, 0.98f, 1.02f),
        engine::ScaleTo::create(kWobbleSeconds, 1.02f, 0.98f),
    })));
    setLabelTextStyled(fullNotice_, row(kFullNoticeRow), 3);
    setLabelText(freeLabel_, row(kFreeRow));
    toast_->setVisible(false);

    // Comes after the children, timelines and fixed texts are set, since it positions the marker
    // and enables the buttons from the saved state.
    refresh();
    runAfterDelay(this, [this] { LayerGuide::tryShowTreasureSpinGuide(spinButton_); }, kGuideDelay);
    return true;
}

engine::Node* TreasureExpressLayer::cellNode(int cell) const {
    return cell >= 0 && cell < kCellCount ? cells_[static_cast<std::size_t>(cell)] : nullptr;
}

engine::Text* TreasureExpressLayer::cellLabel(int cell) const {
    return cell >= 0 && cell < kCellCount ? cellLabels_[static_cast<std::size_t>(cell)] : nullptr;
}

engine::Node* TreasureExpressLayer::cargoHolder(int slot) const {
    return slot >= 0 && slot < kCargoSlots ? cargoHolders_[static_cast<std::size_t>(slot)] : nullptr;
}

engine::Text* TreasureExpressLayer::cargoLabel(int slot) const {
    return slot >= 0 && slot < kCargoSlots ? cargoLabels_[static_cast<std::size_t>(slot)] : nullptr;
}

// The sold train is tested first, as its stored count is already 0 while it must look full. During
// a spin the slot index equals the count before it: for the third spin ItemCount() is already 3,
// landingSlot_ is 2, and two rewards are drawn until the icon arrives.
int TreasureExpressLayer::shownLoaded() const {
    if (soldTrainShown_) return kCargoSlots;
    if (spinning_) return landingSlot_;
    return ItemCount();
}

bool TreasureExpressLayer::busy() const { return spinning_ || departing_ || soldTrainShown_ || buyLocked_; }

void TreasureExpressLayer::setCellLabels() {
    for (int i = 0; i < kCellCount; ++i) setLabelText(cellLabel(i), cellCountText(cellRewardCount(i)));
}

// Rebuilds the slots from nothing, so it can be called any number of times. The icon's own count
// label is hidden because the train has a label for each slot; if no icon can be made, the label
// is still shown.
void TreasureExpressLayer::drawCargo(int loaded) {
    for (int i = 0; i < kCargoSlots; ++i) {
        engine::Node* holder = cargoHolder(i);
        engine::Text* label = cargoLabel(i);
        holder->removeAllChildren();
        if (i >= loaded) {
            label->setVisible(false);
            continue;
        }
        const int cell = cargoCell(i);
        const int count = cellRewardCount(cell);
        if (engine::Node* icon = ItemInventory::makeIcon(rewardItems[cell], count, 0, false)) {
            if (engine::Node* own = engine::Layout::findByPath(icon, "Text")) own->setVisible(false);
            icon->setScale(kIconScale);
            holder->addChild(icon);
        }
        setLabelText(label, cargoCountText(cell, count));
        label->setVisible(true);
    }
}

// Can be called at any moment, as it takes the animation flags into account. The ticket count
// comes straight from the state, so a spin's cost shows at the press, before its reward does.
void TreasureExpressLayer::refresh() {
    if (!root_) return;
    const int tickets = ticket();
    // The 10 after the slash is the cost of one spin, so 23 tickets read "23/10".
    setLabelText(ticketLabel_, row(kTicketRow) + std::to_string(tickets) + "/10");
    std::string header = "x";
    header += std::to_string(tickets);
    setLabelText(headerCount_, header);
    // During a run the marker shows the run, not the stored cell it is heading for.
    if (!spinning_) {
        marker_ = index();
        // Puts the marker back on the stored cell, whatever cell a run left it on.
        markerNode_->setPosition(cellNode(marker_)->getPosition());
    }

    const int loaded = shownLoaded();
    // A purchase on its way or a sold train waiting to depart is not counted here: buy and refresh
    // stay enabled to look at, their handlers stop at busy(), and the close button keeps working.
    const bool moving = spinning_ || departing_;
    buyButton_->setEnabled(loaded > 3 && !moving);
    refreshButton_->setEnabled(loaded > 3 && !moving);
    spinButton_->setEnabled(loaded < 4 && !moving);
    closeButton_->setEnabled(!moving);

    const int free = freeRefreshes();
    coinMark_->setVisible(free < 1);
    freeLabel_->setVisible(free > 0);
    freeCount_->setVisible(free > 0);
    setLabelText(freeCount_, std::to_string(free) + "/1");

    drawCargo(loaded);
    setCellLabels();
    setLabelText(priceLabel_, priceForRound(roundNumber()));

    // With a full train each call replays the pop of the notice, so a caller that wants it hidden
    // must not go through here.
    if (loaded < 4)
        fullNotice_->setScale(0.0f);
    else
        popNotice();
}

// Restarts from scale zero. Nothing in the sequence shrinks the notice again, so it stays at full
// size until refresh scales it to zero or departTrain hides it.
void TreasureExpressLayer::popNotice() {
    fullNotice_->stopAllActions();
    fullNotice_->setVisible(false);
    fullNotice_->setScale(0.0f);
    fullNotice_->setVisible(true);
    fullNotice_->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, 1.0f)),
        engine::DelayTime::create(kShowSeconds),
    }));
}

// Stops a toast still on screen and starts over, so quick presses don't stack. One showing lasts
// 0.33 + 1.5 + 0.33 = 2.16 seconds and ends hidden.
void TreasureExpressLayer::showToast(int textRow) {
    setLabelTextStyled(toastLabel_, row(textRow), 3);
    toast_->stopAllActions();
    toast_->setVisible(false);
    toast_->setScale(0.0f);
    toast_->setVisible(true);
    toast_->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, 1.0f)),
        engine::DelayTime::create(kShowSeconds),
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, 0.0f)),
        engine::Hide::create(),
    }));
}

// Once close has begun, further presses are dropped. Buy, refresh and close do their own checks,
// and help opens even while a spin is running.
void TreasureExpressLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case kCloseTag: close(); return;
        case kSpinTag:
            // Nothing while a spin or a departure is shown, or while the train's purchase is on its way.
            if (busy()) return;
            playSoundEffect("aad_far_if");
            // busy() was false above, so shownLoaded() is the stored count here. A full train is
            // reported before a lack of tickets.
            if (shownLoaded() >= kCargoSlots)
                showToast(kTrainFullToastRow);
            else if (ticket() >= kTicketsPerSpin)
                spin();
            else
                showToast(kTicketsShortToastRow);
            return;
        case kBuyTag: buy(); return;
        case kRefreshTag: refreshTrain(); return;
        case kHelpTag: openHelp(); return;
        default: return;
    }
}

void TreasureExpressLayer::spin() {
    // Checked again because spin is public and can be called without a button press; a second spin
    // during a run would spend tickets and replace the run on screen.
    if (!root_ || busy()) return;
    Spin decided;
    if (!decideSpin(decided)) return;
    showSpin(decided);
}

// Must follow decideSpin in the same call. spinning_ and landingSlot_ are set before refresh,
// which otherwise would move the marker to the landing cell and show the reward at once.
void TreasureExpressLayer::showSpin(const Spin& decided) {
    spinning_ = true;
    marker_ = decided.from;
    landingSlot_ = decided.slot;
    refresh();
    // stepMarker makes n + 1 steps, so offset + 24 gives the offset + 25 cells that landingCell
    // counts.
    stepMarker(decided.offset + 24);
}

// Builds the run in advance. Each step lights the marker, waits x, plays a sound, jumps to the
// next cell and waits 2x. For offset 0 that is 25 steps: 17 at x = 0.025 and eight slowing from
// 0.025 to 0.2, which makes about 3.98 seconds.
void TreasureExpressLayer::stepMarker(int n) {
    if (!root_) return;
    n = std::max(0, n);
    markerNode_->stopActionByTag(kRunTag);
    // The whole run as one sequence, so no time is lost between its steps.
    const auto advance = [this] {
        marker_ = (marker_ + 1) % kCellCount;
        if (markerTimeline_) markerTimeline_->gotoFrameAndPlay(kHighlightFrom, kHighlightTo, false);
    };
    // The first step's advance happens right away, and the loop therefore skips it for k == n.
    advance();
    std::vector<engine::FiniteTimeAction*> steps;
    // A local copy of the walk: the positions are needed now, while marker_ moves on later as the
    // callbacks run.
    int cell = marker_;
    for (int k = n; k >= 0; --k) {
        if (k < n) {
            steps.push_back(engine::CallFunc::create(advance));
            cell = (cell + 1) % kCellCount;
        }
        const float x = stepSeconds(k);
        // The last step, k = 0, has a sound of its own.
        const char* cue = k < 1 ? "aad_wor_context" : "aad_eng_pooling";
        steps.push_back(engine::DelayTime::create(x));
        steps.push_back(engine::CallFunc::create([cue] { playSoundEffect(cue); }));
        steps.push_back(engine::Place::create(cellNode(cell)->getPosition()));
        steps.push_back(engine::DelayTime::create(2 * x));
    }
    steps.push_back(engine::CallFunc::create([this] { land(); }));
    engine::Action* run = engine::Sequence::create(std::move(steps));
    run->setTag(kRunTag);
    markerNode_->runAction(run);
}

// Ends a run by sending an icon from the ring to the train. The spin stays open until arrive, so
// the slot looks empty while the icon is in flight.
void TreasureExpressLayer::land() {
    playSoundEffect("aad_dim_tomb");
    if (markerTimeline_) markerTimeline_->gotoFrameAndPlay(kHighlightFrom, kHighlightTo, false);
    // stepMarker can be called without a spin; then there is no reward to fly and a redraw is
    // enough.
    if (!spinning_) {
        refresh();
        return;
    }
    if (marker_ != index())
        TC_WARN("treasure express: the run ended on cell %d, the spin was stored on cell %d", marker_, index());
    // The stored cell decides which reward is shown, even if the run ended elsewhere.
    const int cell = index();
    engine::Node* from = cellNode(cell);
    engine::Node* space = from->getParent();
    engine::Node* target = cargoHolder(std::min(landingSlot_, kCargoSlots - 1));
    engine::Node* icon = ItemInventory::makeIcon(rewardItems[cell], cellRewardCount(cell), kFlyingLabelDy, false);
    if (!icon) {
        TC_WARN("treasure express: the icon of cell %d could not be made; it is loaded at once", cell);
        arrive();
        return;
    }
    // The icon is a child of the ring while its target sits in the train, so the target's position
    // is taken through world space into the ring's coordinates.
    const engine::Vec2 to = space->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
    icon->setPosition(from->getPosition());
    icon->setScale(kIconScale);
    space->addChild(icon);
    flyingIcon_ = icon;
    icon->runAction(engine::Sequence::create({
        engine::MoveTo::create(kFlightSeconds, to),
        engine::Hide::create(),
        engine::CallFunc::create([this] { arrive(); }),
    }));
}

// Closes the spin. spinning_ is cleared before refresh so that the new reward is counted and the
// buttons are set again.
void TreasureExpressLayer::arrive() {
    spinning_ = false;
    refresh();
    LayerGuide::tryShowTreasurePractiseGuide(train_);
    if (flyingIcon_) {
        // Taken off after this step of its own sequence has run.
        engine::Node* icon = flyingIcon_;
        // Forgotten before the removal runs, so flyingIcon() doesn't hand out a node that is about
        // to go.
        flyingIcon_ = nullptr;
        icon->runAction(engine::RemoveSelf::create());
    }
}

void TreasureExpressLayer::buy() {
    // Locked from the press until the purchase is delivered or the layer is made again.
    if (busy() || shownLoaded() < kCargoSlots) return;
    // Set before the request, so that a delivery arriving within that call can still release the
    // lock.
    buyLocked_ = true;
    playSoundEffect("aad_far_if");
    buyTrain();
}

void TreasureExpressLayer::refreshTrain() {
    if (busy() || shownLoaded() < kCargoSlots) return;
    // False means too few coins; the cargo is kept and the coin store is asked for by
    // notification.
    if (!refreshCargo()) {
        engine::NotificationCenter::instance().post("show_coins_store");
        return;
    }
    playSoundEffect("aad_fir_inspector");
    refresh();
}

void TreasureExpressLayer::openHelp() {
    playSoundEffect("aad_far_if");
    // The help page opens on the parent, beside this layer, and doesn't depend on its state.
    if (!LayerSaleTreasureExpressHelp::open(getParent()))
        TC_WARN("treasure express: the help page could not be made");
}

void TreasureExpressLayer::close() {
    // What a spin decided is stored already; the layer stays until its run has been shown.
    if (closing_ || spinning_ || departing_) return;
    // Never set back, so the layer takes no more presses between the start of the closing
    // animation and its end. A purchase on its way doesn't prevent closing, since its record is in
    // the store.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    closeChainPopupAfter(this, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

// Expects the state to be settled already. With trainEmptied the flag is set before refresh, which
// keeps the four sold rewards on screen; otherwise the stored state is drawn straight away.
void TreasureExpressLayer::onPurchaseDelivered(bool trainEmptied) {
    buyLocked_ = false;
    if (trainEmptied) soldTrainShown_ = true;
    refresh();
}

void TreasureExpressLayer::showDeliveredNow() {
    soldTrainShown_ = false;
    refresh();
}

// Plays the departure of a train whose cargo is already gone from the state. The ride takes 2 +
// 0.5 + 2 = 4.5 seconds and goes from x 318 to -300, then from 1300 back to 318.
void TreasureExpressLayer::departTrain() {
    if (!root_ || departing_) return;
    // Only a train that was sold while this layer showed it leaves; otherwise the layer just redraws.
    if (!soldTrainShown_) {
        refresh();
        return;
    }
    departing_ = true;
    // The notice and the buttons are set by hand because refresh would still see a full train here
    // and pop the notice again.
    fullNotice_->stopAllActions();
    fullNotice_->setVisible(false);
    buyButton_->setEnabled(false);
    closeButton_->setEnabled(false);
    refreshButton_->setEnabled(false);
    spinButton_->setEnabled(false);
    if (trainTimeline_) trainTimeline_->gotoFrameAndPlay(kDepartFrom, kDepartTo, true);
    playSoundEffect("aad_sur_beeper");
    const float y = train_->getPositionY();
    train_->stopActionByTag(kTrainTag);
    engine::Action* ride = engine::Sequence::create({
        engine::MoveTo::create(kTrainMoveSeconds, {kTrainLeaveX, y}),
        engine::DelayTime::create(kTrainWaitSeconds),
        engine::CallFunc::create([this] {
            // The cargo is cleared from view while the train stands at the far end of its way out,
            // so it comes back empty. departing_ is still true, so this refresh keeps the four
            // buttons disabled.
            soldTrainShown_ = false;
            refresh();
            playSoundEffect("aad_xml_authentication");
        }),
        engine::Place::create({kTrainEnterX, y}),
        engine::MoveTo::create(kTrainMoveSeconds, {kTrainHomeX, y}),
        engine::CallFunc::create([this] {
            if (trainTimeline_) trainTimeline_->gotoFrameAndPause(0);
            // Cleared before the last refresh, which then enables the spin and close buttons
            // again.
            departing_ = false;
            refresh();
        }),
    });
    ride->setTag(kTrainTag);
    train_->runAction(ride);
}
