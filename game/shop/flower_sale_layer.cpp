/*
 * Runs a timed sale of bundles whose contents the player picks. The picks, the bought counts and
 * the number of times the sale has shown itself share one stored list of integers, loaded on first
 * use and written back after each change. Buying first freezes the picks in a separate record,
 * then asks the store for payment; the delivery grants what that record holds, counts the buy and
 * deletes the record. The screen draws from the same list, locks a bundle's button while its
 * purchase is under way, and is unlocked by the delivery if it is still open.
 */
#include "game/shop/flower_sale_layer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/label_setters.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/flower_sale_popups.h"

int32_t FlowerSaleLayer::endTime = -1;

namespace {

using F = FlowerSaleLayer;

std::string name(int id) { return getNameTableString(id); }
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The list loads itself on first access, so callers need no set-up call. The index is not checked
// here: callers validate the bundle and slot first. The result is a reference into the list, and a
// write through it lasts only once saveConfig runs.
int& entry(int i) {
    if (F::configs.empty()) F::loadConfig();
    return F::configs[static_cast<std::size_t>(i)];
}

bool validBundle(int bundle) {
    if (bundle >= 0 && bundle < F::kBundleCount) return true;
    TC_WARN("flower sale: bundle %d does not exist", bundle);
    return false;
}

bool validSlot(int bundle, int slot) {
    if (!validBundle(bundle)) return false;
    if (slot >= 0 && slot < F::kItemSlots) return true;
    TC_WARN("flower sale: bundle %d has no item slot %d", bundle, slot);
    return false;
}

// Choices count from 0, so the largest valid one is one below the number offered. The last bundle
// offers one choice more than the others.
int highestChoice(int bundle) { return F::choiceCount(bundle) - 1; }

// Every entry read as stored, with a warning for each that lies outside its range.
void warnOutOfRange(const std::vector<int>& c) {
    for (int n = 0; n < F::kBundleCount; ++n) {
        for (int k = 0; k < F::kItemSlots; ++k) {
            // The picks lie bundle after bundle, kItemSlots entries each, even for bundles that
            // use fewer. With three slots, bundle 1's slot 2 is entry 1 * 3 + 2 = 5.
            const int v = c[static_cast<std::size_t>(n * F::kItemSlots + k)];
            if (v < -1 || v > highestChoice(n))
                TC_WARN("flower sale: stored choice %d of bundle %d, slot %d lies outside -1..%d; it reads as %d", v, n,
                        k, highestChoice(n), std::clamp(v, -1, highestChoice(n)));
        }
        const int bought = c[static_cast<std::size_t>(F::kFirstBoughtEntry + n)];
        if (bought < 0 || bought > F::kMaxBuys)
            TC_WARN("flower sale: stored bought count %d of bundle %d lies outside 0..%d; it reads as %d", bought, n,
                    F::kMaxBuys, std::clamp(bought, 0, F::kMaxBuys));
    }
}

// A record is the bundle's choices in decimal joined by "*", one for each of its item slots, each a
// choice its table offers; anything else is damaged.
std::optional<F::Choices> parseRecord(std::string_view text, int bundle) {
    F::Choices picked;
    picked.fill(-1);
    const int slots = F::itemSlots(bundle);
    std::size_t start = 0;
    for (int k = 0; k < slots; ++k) {
        const std::size_t end = text.find('*', start);
        const bool last = k == slots - 1;
        // The last piece must have no "*" after it and every earlier piece must have one. For a
        // bundle of two slots, "0" fails at the first piece and "0*1*2" fails at the second, so a
        // record with too few or too many choices is rejected.
        if (last != (end == std::string_view::npos)) return std::nullopt;
        const std::string_view piece = text.substr(start, last ? std::string_view::npos : end - start);
        int value = -1;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The first character must be a digit because from_chars accepts a minus sign: "-0" would
        // otherwise pass as choice 0.
        if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
        // A number too large for int sets ec, and trailing characters leave ptr short of the
        // piece's end; both make the whole record damaged.
        if (ec != std::errc() || ptr != piece.data() + piece.size()) return std::nullopt;
        if (value < 0 || value > highestChoice(bundle)) return std::nullopt;
        picked[static_cast<std::size_t>(k)] = value;
        start = end + 1;
    }
    return picked;
}

}  // namespace

// --- state

int FlowerSaleLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void FlowerSaleLayer::loadConfig() {
    configs = loadStoredIntList(kConfigKey, kEntryCount);
    // This only logs. The list keeps the damaged values as stored, and choice and boughtCount
    // clamp them each time they are read.
    warnOutOfRange(configs);
}

void FlowerSaleLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

// Puts the list in its starting state: -1 for each pick, meaning nothing is chosen, and 0 for the
// entries from kFirstBoughtEntry on. The two fills must stay in this order, since the first covers
// the whole list.
void FlowerSaleLayer::reset() {
    configs.assign(kEntryCount, 0);
    std::fill(configs.begin(), configs.begin() + kFirstBoughtEntry, -1);
    saveConfig();
}

// Only the last bundle uses all of its item slots; the others leave their final entry in the list
// unused.
int FlowerSaleLayer::itemSlots(int bundle) { return bundle == kBundleCount - 1 ? kItemSlots : kItemSlots - 1; }

int FlowerSaleLayer::choiceCount(int bundle) { return bundle == kBundleCount - 1 ? kChoiceCount : kChoiceCount - 1; }

int FlowerSaleLayer::choice(int bundle, int slot) {
    if (!validSlot(bundle, slot)) return -1;
    return std::clamp(entry(bundle * kItemSlots + slot), -1, highestChoice(bundle));
}

// The value is stored without a range check; a value outside the bundle's choices is clamped when
// choice reads it back.
void FlowerSaleLayer::setChoice(int bundle, int slot, int value) {
    if (!validSlot(bundle, slot)) return;
    entry(bundle * kItemSlots + slot) = value;
    saveConfig();
}

// Covers all kItemSlots positions whatever the bundle, so a slot the bundle lacks normally stays
// at -1. An unknown bundle yields -1 throughout.
FlowerSaleLayer::Choices FlowerSaleLayer::choices(int bundle) {
    Choices picked;
    picked.fill(-1);
    if (!validBundle(bundle)) return picked;
    for (int k = 0; k < kItemSlots; ++k) picked[static_cast<std::size_t>(k)] = choice(bundle, k);
    return picked;
}

// Looks only at the slots the bundle has. Testing all kItemSlots would keep the smaller bundles
// incomplete for good, as their last entry is normally -1.
bool FlowerSaleLayer::isComplete(int bundle) {
    if (!validBundle(bundle)) return false;
    for (int k = 0; k < itemSlots(bundle); ++k)
        if (choice(bundle, k) < 0) return false;
    return true;
}

int FlowerSaleLayer::boughtCount(int bundle) {
    if (!validBundle(bundle)) return 0;
    return std::clamp(entry(kFirstBoughtEntry + bundle), 0, kMaxBuys);
}

void FlowerSaleLayer::countBuy(int bundle) {
    if (!validBundle(bundle)) return;
    // A purchase past the second (paid before the button locked) is granted, but the count stays in
    // its range.
    entry(kFirstBoughtEntry + bundle) = std::min(boughtCount(bundle) + 1, kMaxBuys);
    saveConfig();
}

bool FlowerSaleLayer::shouldShow() {
    const int left = secondsLeft();
    // A closed sale has no hour to show in (its hour would read 0 and match after 23 shows).
    if (left < 1) return false;
    // Ties each showing to an hour of the countdown: with none shown yet it is due while 82800 to
    // 86399 seconds are left (hour 23), and after one showing during hour 22. The subtraction is
    // done in 64 bits because a damaged, very negative count would overflow an int.
    return static_cast<int64_t>(left / 3600) == 23 - static_cast<int64_t>(entry(kShownEntry));
}

void FlowerSaleLayer::markShown() {
    int& shown = entry(kShownEntry);
    // The count stops at INT_MAX, since adding one to it there would be signed overflow.
    shown = shown == INT_MAX ? INT_MAX : shown + 1;
    saveConfig();
}

std::pair<GameItem, int> FlowerSaleLayer::slotReward(int bundle, int slot) {
    if (!validBundle(bundle)) return {kItemShuffle, 0};
    return slotReward(bundle, slot, choices(bundle));
}

// Reward slots are shifted by one against choice slots: 0 is the bundle's fixed coins, and reward
// slot 1 is the pick in choice slot 0. A count of 0 means no reward, and the item returned with it
// is only a filler. The picks are passed in, so a delivery can price a recorded purchase rather
// than the current choices.
std::pair<GameItem, int> FlowerSaleLayer::slotReward(int bundle, int slot, const Choices& picked) {
    if (!validBundle(bundle)) return {kItemShuffle, 0};
    if (slot == 0) return {kItemCoins, rewardCoins[bundle]};
    if (slot < 1 || slot > kItemSlots) return {kItemShuffle, 0};
    // Only the upper end is limited here, to stay inside the reward tables; a negative pick goes
    // on to the next test and gives nothing.
    const int c = std::min(picked[static_cast<std::size_t>(slot - 1)], highestChoice(bundle));
    if (c < 0) return {kItemShuffle, 0};
    return {static_cast<GameItem>(selectItems[bundle][slot - 1][c]), selectItemsCounts[bundle][slot - 1][c]};
}

FlowerSaleLayer::Goods FlowerSaleLayer::bundleGoods(int bundle, const Choices& picked) {
    Goods goods;
    if (!validBundle(bundle)) return goods;
    // The loop runs up to and including itemSlots because slot 0 is the coins: a bundle with two
    // item slots is read at 0, 1 and 2. Slots without a pick have a count of 0 and are left out.
    for (int slot = 0; slot <= itemSlots(bundle); ++slot) {
        const auto reward = slotReward(bundle, slot, picked);
        if (reward.second > 0) goods.push_back(reward);
    }
    return goods;
}

// --- purchases

std::string FlowerSaleLayer::purchaseKey(int bundle) { return kPurchaseKeyPrefix + std::to_string(bundle); }

// Writes the format parseRecord reads: picks 1 and 0 become "1*0". An incomplete bundle is
// refused, so a -1 never gets into a record.
bool FlowerSaleLayer::recordPurchase(int bundle) {
    if (!isComplete(bundle)) return false;
    std::string text;
    for (int k = 0; k < itemSlots(bundle); ++k) {
        if (k) text += '*';
        text += std::to_string(choice(bundle, k));
    }
    store().setString(purchaseKey(bundle), text);
    return true;
}

// A missing or damaged record does not stop a delivery: the current choices stand in for it, with
// a warning. If some of those are still open, their slots simply add nothing to the goods.
FlowerSaleLayer::Choices FlowerSaleLayer::purchasedChoices(int bundle) {
    if (!validBundle(bundle)) return choices(bundle);
    const std::string key = purchaseKey(bundle);
    if (!store().has(key)) {
        TC_WARN("flower sale: bundle %d was bought without a record of its choices; the current ones are granted",
                bundle);
        return choices(bundle);
    }
    const std::string text = store().getString(key, "");
    if (const auto picked = parseRecord(text, bundle)) return *picked;
    TC_WARN("flower sale: the record \"%s\" of bundle %d's choices is damaged; the current ones are granted",
            engine::printable(text).c_str(), bundle);
    return choices(bundle);
}

// Grants the goods, counts the buy and drops the record, in that order. The picks are read before
// the record goes and are returned, so that the thanks popup and the log can describe what was
// granted even if the player has since picked something else.
FlowerSaleLayer::Choices FlowerSaleLayer::deliverPurchase(int bundle) {
    const Choices picked = purchasedChoices(bundle);
    // An unknown bundle was already warned about above; its picks are all -1, and nothing is
    // granted, counted or removed.
    if (!validBundle(bundle)) return picked;
    for (const auto& [item, count] : bundleGoods(bundle, picked)) ItemInventory::changeCount(item, count);
    countBuy(bundle);
    // Delivered once: a later purchase records its own choices.
    store().remove(purchaseKey(bundle));
    return picked;
}

// --- the screen

namespace {

// Name ids of the sale's layout.
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseButtonId = 5;
constexpr int kTitlePictureId = 8;
constexpr int kTitleTextId = 221;
constexpr int kBuyButtonId = 276;
constexpr int kPanelLabelId = 2874;
constexpr int kBundlePrefixId = 2875;
constexpr int kBundleTitleId = 2876;
constexpr int kBundleNoteId = 2877;
constexpr int kBoughtLabelId = 2878;
constexpr int kItemSlotPrefixId = 2879;
constexpr int kSelectButtonId = 2880;
// Rows of the sale's text table.
constexpr int kTitleRow = 0;
constexpr int kBundleTitleRow = 1;
constexpr int kBundleNoteRow = 2;
constexpr int kPanelLabelRow = 5;
// The layer's timeline.
constexpr int kOpenTo = 50;

constexpr const char* kTickName = "flower_sale_tick";

}  // namespace

// Loads the layout and checks it for its required children before opening it, so a broken layout
// makes creation fail before any button is bound or timer started.
bool FlowerSaleLayer::init() {
    if (!Layer::init()) return false;
    what_ = "flower sale";
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), what_.c_str(), layout)) return false;
    root_ = layout.root;
    timeline_ = layout.timeline;
    engine::Node* content = engine::Layout::child(root_, name(kContentId));
    panel_ = content ? engine::Layout::child(content, name(kPanelId)) : nullptr;
    if (!findChildren()) {
        TC_ERROR("flower sale: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        // The layout has not been opened at this point, so the pointers into it are cleared rather
        // than kept on a layer that failed to start.
        root_ = nullptr;
        panel_ = nullptr;
        timeline_ = nullptr;
        return false;
    }
    openPopupLayout(this, layout, 200, 0, kOpenTo);

    // The first language uses a title drawn as a picture; the others hide it and show the
    // translated text instead.
    const bool first = currentLanguageIndex() == 0;
    titlePicture_->setVisible(first);
    titleText_->setVisible(!first);
    setLabelText(titleText_, TextFormatter::getCsvString(kTextTable, kTitleRow));
    setLabelText(panelLabel_, TextFormatter::getCsvString(kTextTable, kPanelLabelRow));

    const auto handler = static_cast<Handler>(&FlowerSaleLayer::onButtonTouch);
    bindButton(closeButton_, kCloseTag, handler);
    for (int m = 0; m < kBundleCount; ++m) {
        Bundle& b = bundles_[static_cast<std::size_t>(m)];
        setLabelText(b.title, TextFormatter::getCsvString(kTextTable, kBundleTitleRow));
        setLabelText(b.note, TextFormatter::getCsvString(kTextTable, kBundleNoteRow));
        bindButton(b.buy, kFirstBuyTag + m, handler);
        for (int i = 0; i < kItemSlots; ++i)
            if (engine::Button* select = b.slots[static_cast<std::size_t>(i)].select)
                bindButton(select, kFirstSelectTag + kItemSlots * m + i, handler);
    }

    countdown_ = NodeTournamentCountdown::create();
    if (countdown_) countdown_->bind(countdownHolder_, this, kCountdownLayout);
    // Called once directly so the countdown is right from the start; the timer's first call comes
    // only after its interval.
    tick();
    schedule([this](float) { tick(); }, 1.0f, kTickName);

    refresh();
    promptFirstChoice();
    return true;
}

// The timer's function captures this layer, so it must be removed before the layer is gone.
FlowerSaleLayer::~FlowerSaleLayer() { unschedule(kTickName); }

// Gathers the pointers the other methods use and reports whether all required ones exist. It goes
// on after a miss, so a bundle without its node only marks the result as failed.
bool FlowerSaleLayer::findChildren() {
    engine::Node* p = panel_;
    if (!p) return false;
    auto text = [](engine::Node* parent, int id) { return engine::Layout::child<engine::Text>(parent, name(id)); };
    closeButton_ = engine::Layout::child<engine::Button>(p, name(kCloseButtonId));
    titlePicture_ = engine::Layout::child(p, name(kTitlePictureId));
    titleText_ = text(p, kTitleTextId);
    panelLabel_ = text(p, kPanelLabelId);
    countdownHolder_ = engine::Layout::child(p, name(NodeTournamentCountdown::kNodeNameId));
    bool found = closeButton_ && titlePicture_ && titleText_ && panelLabel_ && countdownHolder_;
    for (int m = 0; m < kBundleCount; ++m) {
        Bundle& b = bundles_[static_cast<std::size_t>(m)];
        b.node = engine::Layout::child(p, name(kBundlePrefixId) + std::to_string(m));
        if (!b.node) {
            found = false;
            continue;
        }
        b.title = text(b.node, kBundleTitleId);
        b.note = text(b.node, kBundleNoteId);
        b.buy = engine::Layout::child<engine::Button>(b.node, name(kBuyButtonId));
        b.bought = text(b.node, kBoughtLabelId);
        found = found && b.title && b.note && b.buy && b.bought;
        // Bundles 0 and 1 have no third slot; a slot the layout has needs its select button.
        for (int i = 0; i < kItemSlots; ++i) {
            Slot& s = b.slots[static_cast<std::size_t>(i)];
            // Slots are looked up by the prefix name followed by their index. A missing one is
            // passed over here; the first two are required for each bundle further down.
            s.node = engine::Layout::findByPath(b.node, name(kItemSlotPrefixId) + std::to_string(i));
            if (!s.node) continue;
            s.select = engine::Layout::child<engine::Button>(s.node, name(kSelectButtonId));
            found = found && s.select;
        }
        found = found && b.slots[0].node && b.slots[1].node;
    }
    return found;
}

bool FlowerSaleLayer::isBuyLocked(int bundle) const {
    return bundle >= 0 && bundle < kBundleCount && locked_[static_cast<std::size_t>(bundle)];
}

// Redraws all bundles from the stored list and the purchase locks, so it has to be called after
// either changes. It does nothing until the children have been found.
void FlowerSaleLayer::refresh() {
    if (!closeButton_) return;
    for (int n = 0; n < kBundleCount; ++n) {
        Bundle& b = bundles_[static_cast<std::size_t>(n)];
        // Reads the raw entry, which agrees with the clamped count: a damaged negative value still
        // allows buying and shows as 0, while one above the limit disables the button and shows as
        // the limit.
        const bool buyable = entry(kFirstBoughtEntry + n) < kMaxBuys && !isBuyLocked(n);
        b.buy->setEnabled(buyable);
        b.buy->setBright(buyable);
        for (int k = 0; k < kItemSlots; ++k) showPicked(n, k);
        setLabelText(b.bought, std::to_string(boughtCount(n)) + "/" + std::to_string(kMaxBuys));
    }
}

void FlowerSaleLayer::showPicked(int bundle, int slot) {
    engine::Node* node = slotNode(bundle, slot);
    if (!node) return;
    // The icon is found again by its fixed child name, so the old one is removed first; otherwise
    // each redraw would add another on top. With no pick, the slot is left empty.
    if (engine::Node* old = node->getChildByName(kContentName)) old->removeFromParent();
    const int c = choice(bundle, slot);
    if (c < 0) return;
    engine::Node* icon =
        ItemInventory::makeIcon(selectItems[bundle][slot][c], selectItemsCounts[bundle][slot][c], kIconLabelDy, true);
    if (!icon) return;
    const engine::Size size = node->getContentSize();
    icon->setPosition({size.width / 2, size.height / 2});
    icon->setScale(kIconScale);
    node->addChild(icon, 0, kContentName);
}

// Opens the very first choice for a player who has picked nothing in any bundle; a single pick
// anywhere is enough to skip it. The wait matters because init runs before the layer has a parent,
// and openSelect adds its popup to that parent.
void FlowerSaleLayer::promptFirstChoice() {
    if (!closeButton_) return;
    for (int n = 0; n < kBundleCount; ++n)
        for (int k = 0; k < kItemSlots; ++k)
            if (choice(n, k) >= 0) return;
    runAfterDelay(
        this,
        [this] {
            // The player may have started closing the sale during the delay, so this is tested
            // when the call runs, not when it is planned.
            if (!closing_) openSelect(slotNode(0, 0), 0, 0);
        },
        kPromptDelaySeconds);
}

void FlowerSaleLayer::openSelect(engine::Node* anchor, int bundle, int slot) {
    engine::Node* parent = getParent();
    if (!anchor || !parent || !validSlot(bundle, slot)) {
        TC_WARN("flower sale: the choice of bundle %d, slot %d has nowhere to open", bundle, slot);
        return;
    }
    // One choice at a time.
    if (parent->getChildByName(kSelectNodeName)) return;
    // The popup is told its bundle, slot and position through these statics, so they must be set
    // before it is created. They are set only after the test for an open popup, which keeps the
    // values of one already showing.
    LayerFlowerSaleSelect::index = bundle;
    LayerFlowerSaleSelect::subIndex = slot;
    LayerFlowerSaleSelect::pos = anchor->worldPosition();
    if (LayerFlowerSaleSelect* popup = LayerFlowerSaleSelect::create()) parent->addChild(popup, 0, kSelectNodeName);
}

// Callers must pass an existing bundle, as onButtonTouch does through its tag range. A tap on an
// incomplete bundle starts no purchase: it opens the choice of the first slot still empty, so
// repeated taps lead the player through the missing picks.
void FlowerSaleLayer::buy(int bundle) {
    if (isBuyLocked(bundle) || entry(kFirstBoughtEntry + bundle) >= kMaxBuys) return;
    if (!isComplete(bundle)) {
        for (int k = 0; k < itemSlots(bundle); ++k) {
            if (choice(bundle, k) >= 0) continue;
            openSelect(slotNode(bundle, k), bundle, k);
            return;
        }
        return;
    }
    // What is on offer now is what the delivery grants, whatever is picked meanwhile.
    if (!recordPurchase(bundle)) return;
    // The lock and the redraw come before the request, so a second tap cannot start another
    // purchase. If the delivery arrived during the request itself, its unlock would still come
    // last.
    locked_[static_cast<std::size_t>(bundle)] = true;
    refresh();
    CoinStore::requestPurchase(kFirstStoreSlot + bundle);
}

void FlowerSaleLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // Touches are ignored once closing has begun, so a late tap can neither buy nor open a choice.
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    if (tag == kCloseTag) {
        closePopup();
        playSoundEffect("aad_abs_ghost");
        return;
    }
    if (tag >= kFirstBuyTag && tag < kFirstBuyTag + kBundleCount) {
        playSoundEffect("aad_far_if");
        buy(tag - kFirstBuyTag);
        return;
    }
    if (tag >= kFirstSelectTag && tag < kFirstSelectTag + kBundleCount * kItemSlots) {
        playSoundEffect("aad_far_if");
        // Undoes the packing from init: with three slots, 7 gives bundle 7 / 3 = 2 and slot 7 % 3
        // = 1.
        const int l = tag - kFirstSelectTag;
        openSelect(slotNode(l / kItemSlots, l % kItemSlots), l / kItemSlots, l % kItemSlots);
    }
}

// Releases the lock set by buy. The button becomes usable again only if the count, already raised
// by the delivery, is still below the limit.
void FlowerSaleLayer::onPurchaseDelivered(int bundle) {
    if (bundle >= 0 && bundle < kBundleCount) locked_[static_cast<std::size_t>(bundle)] = false;
    refresh();
}

void FlowerSaleLayer::tick() {
    // After the sale's end the countdown stands at zero.
    if (countdown_) countdown_->setSeconds(std::max(0, secondsLeft()));
}

// --- the entries

namespace {

// Builds the delivery's summary from the same goods list that was granted, so coins and items
// appear in the order they were given and empty slots do not appear.
std::string describe(int bundle, const F::Choices& picked) {
    std::string text;
    for (const auto& [item, count] : F::bundleGoods(bundle, picked)) {
        std::string part = std::to_string(count);
        part += item == kItemCoins ? " coins" : " x item " + std::to_string(static_cast<int>(item));
        text = delivery::joined(text, part);
    }
    return text;
}

// Store slots follow the bundles in order, so the bundle is the distance from the first slot. The
// goods are granted before any popup or screen is touched, so the purchase counts even when the
// sale's screen is closed.
std::string deliverBundle(engine::Scene& scene, int slot) {
    const int bundle = slot - F::kFirstStoreSlot;
    const F::Choices granted = F::deliverPurchase(bundle);
    LayerFlowerSaleComplete::buyIndex = bundle;
    // The thanks show once, however many bundles arrive while they are open.
    if (scene.getChildByName(LayerFlowerSaleComplete::kNodeName))
        TC_INFO("purchase: slot %d: the flower sale's thanks are open already", slot);
    else
        delivery::showPopup(scene, LayerFlowerSaleComplete::create(granted), 0, LayerFlowerSaleComplete::kNodeName,
                            slot, "flower sale purchase-complete popup");
    // The cast gives null when the screen is not open or is something else, and the update is then
    // skipped. It must follow deliverPurchase, because the redraw reads the new bought count.
    if (auto* layer = dynamic_cast<F*>(delivery::openScreen(scene, F::kNameId))) layer->onPurchaseDelivered(bundle);
    return describe(bundle, granted);
}

constexpr int kChainStep = 3;

}  // namespace

void registerFlowerSaleDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::FlowerSale;
    // One store slot per bundle is registered, in bundle order; buy and deliverBundle both rely on
    // that spacing.
    for (int n = 0; n < F::kBundleCount; ++n) entry.slots.push_back(F::kFirstStoreSlot + n);
    entry.deliver = deliverBundle;
    addPurchaseDelivery(entry);
}

void registerFlowerSaleLayer() {
    addMapLayer({.layer = kLayerFlowerSale,
                 .nodeNameId = F::kNameId,
                 .create = []() -> engine::Node* { return F::create(); }});
}

void registerFlowerSaleChainStep() {
    addPopupChainStep({.order = kChainStep,
                       .due = [] { return F::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           if (!showChainLayer(map, [] { return F::create(); }, name(F::kNameId), "flower sale"))
                               return false;
                           // Counted only once the layer has really been shown: a failed attempt
                           // leaves the count alone, so the sale stays due for the rest of that
                           // hour.
                           F::markShown();
                           return true;
                       }});
}
